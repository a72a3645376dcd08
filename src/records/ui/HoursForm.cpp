/*
 * Lists the recorded entries that fit a TimesSelection as lines of date, hours and client, and
 * lets the user view, total, delete, edit and add entries or open a report on them. Buttons, menu
 * items, double clicks, Enter and Alt-click lead to the same few command methods; details,
 * deleting and editing act on the current line, the total on the selected lines. The lines are a
 * snapshot, so those commands go back to the database by entry ID, and an entry found missing
 * brings a message and a fresh read of the list. A row number taken before such a read must not be
 * used after it. The editor reports its result through a callback, which either rewrites one line
 * or refills the list.
 */
#include "records/ui/HoursForm.h"

#include "common/Formats.h"
#include "data/EmployeesTable.h"
#include "data/HoursQuery.h"
#include "data/TimesTable.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Window.h"
#include "records/HoursLines.h"
#include "records/HoursListModel.h"
#include "records/ui/EditForm.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

namespace tempolog {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::placeTwips;

namespace {

constexpr int kWindowWidthTwips = 5310;
constexpr int kWindowHeightTwips = 4500;
// The list's left edge and the Client heading's are shared by the layout and clientColumnPixels(),
// so moving either one moves the client names along with it.
constexpr int kListLeftTwips = 240;
constexpr int kClientHeadingLeftTwips = 1980;
const QColor kTeal(0, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QString kDetailTitle = QStringLiteral("Detail");
const QString kTotalTitle = QStringLiteral("Total Hours");

// Draws a line's text up to its tab, then the rest from a fixed tab stop, so
// the client names stand in one column under their heading.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(int tabStopPixels, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_tabStop(tabStopPixels)
    {
    }

    // The style first draws the line with its text emptied, which gives the background, selection
    // and focus; the text is then painted over it in two parts.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        // Left in place, the text would be drawn by the style as well, under the two parts painted
        // below.
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        QRect clientRect = textRect;
        // The stop counts from the line's own left edge, not from the text's, which the style
        // insets by a margin.
        clientRect.setLeft(option.rect.left() + m_tabStop);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        // Without a tab, indexOf gives -1 and left(-1) is the whole text, so such a line is drawn
        // complete and has no second part.
        painter->drawText(textRect, flags, text.left(tab));
        if (tab >= 0)
            painter->drawText(clientRect, flags, text.mid(tab + 1));
        painter->restore();
    }

private:
    // In pixels from the left edge of the line.
    int m_tabStop;
};

} // namespace

HoursForm::HoursForm(
    AppContext &context, const TimesSelection &selection, OpenReport openReport, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_selection(selection)
    , m_openReport(std::move(openReport))
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
{
    setObjectName(QStringLiteral("HoursForm"));
    setWindowTitle(tr("Hours"));
    setModal(true);
    // Set before buildControls(), which derives the underlined heading font from the window's
    // font.
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    // The order matters from here: the menus must exist before the height is computed from the
    // menu bar, and the list and its model before the list is filled.
    buildControls();
    buildMenus();
    giveMenuShortcutsPrecedence(this);
    // The designed height is the surface's: the buttons stand at its foot, under the menu bar.
    setFixedSize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips)
        + QSize(0, layout()->menuBar()->sizeHint().height()));
    platform::centerForm(this);
    fillHoursList();
    platform::makeAccessible(this);
}

HoursForm::~HoursForm() = default;

void HoursForm::buildControls()
{
    QWidget *surface = addSurface(this);
    platform::paintColour(surface, kTeal);

    auto *hint = new QLabel(tr("To get a total of hours spent, select all of the entries to be "
                               "included and then click on 'Total'."),
        surface);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    placeTwips(hint, 240, 240, 4935, 375);
    // Its two lines whole at the desktop's font, which may be taller than designed.
    hint->resize(hint->width(), std::max(hint->height(), hint->heightForWidth(hint->width())));

    QFont headingFont = font();
    headingFont.setUnderline(true);
    struct Heading {
        const char *name, *caption;
        int left;
    };
    const Heading headings[3] = { { "Label2", "Date", 420 }, { "Label3", "Hours", 1200 },
        { "Label4", "Client", kClientHeadingLeftTwips } };
    for (const Heading &h : headings) {
        auto *label = new QLabel(tr(h.caption), surface);
        label->setObjectName(QString::fromLatin1(h.name));
        label->setFont(headingFont);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        placeTwips(label, h.left, 840, 615, 255);
    }

    m_lines = new HoursListModel(this);
    m_timeList = new QListView(surface);
    m_timeList->setObjectName(QStringLiteral("TimeList"));
    m_timeList->setAccessibleName(tr("Tasks")); // the headings above it are no labels of it
    m_timeList->setModel(m_lines);
    // Several lines can be selected for a total, while one line at most is current; currentLine()
    // reads only that one.
    m_timeList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_timeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_timeList->setUniformItemSizes(true); // years of lines: no measuring of each
    platform::paintColour(m_timeList, kLightGrey, QPalette::Base);
    placeTwips(m_timeList, kListLeftTwips, 1080, 4800, 2205);
    // setItemDelegate() takes no ownership, so the list is made the delegate's parent. The tab
    // stop needs the list's frame width, so the list has to exist by now.
    m_timeList->setItemDelegate(new TabStopDelegate(clientColumnPixels(), m_timeList));
    m_timeList->installEventFilter(this); // Enter: the details
    // Mouse presses arrive at the viewport and key presses at the list itself, so eventFilter()
    // has to watch both.
    m_timeList->viewport()->installEventFilter(this);
    // Queued, because position() may find the entry gone and refill the model, which must not
    // happen while the selection model is still in the middle of its change. The connection also
    // has to follow setModel(), which gives the view a new selection model.
    connect(m_timeList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &HoursForm::position, Qt::QueuedConnection);
    connect(m_timeList, &QListView::doubleClicked, this, &HoursForm::showDetails);

    const char *const notes[2] = { "Double Click on an entry to view its details.",
        "Alt-Click or Ctrl+K on an entry to edit." };
    for (int i = 0; i < 2; ++i) {
        auto *note = new QLabel(tr(notes[i]), surface);
        note->setObjectName(QStringLiteral("Label5_%1").arg(i));
        placeTwips(note, 240, 3360 + 240 * i, 3735, 255);
    }

    struct ButtonPlace {
        const char *caption;
        int left;
        QPushButton *HoursForm::*member;
        void (HoursForm::*command)();
    };
    // Each row ties a caption to the member that keeps the button and the method it runs, so the
    // loop can fill both through member pointers.
    const ButtonPlace buttons[3]
        = { { "&Report", 240, &HoursForm::m_reportButton, &HoursForm::openReport },
              { "&Total", 2040, &HoursForm::m_totalButton, &HoursForm::showTotal },
              { "&Close", 3900, &HoursForm::m_closeButton, &HoursForm::closeWindow } };
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(tr(buttons[i].caption), surface);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        // Push buttons in a QDialog are auto-default otherwise, and Enter would press one of them.
        button->setAutoDefault(false);
        placeTwips(button, buttons[i].left, 3960, 1155, 375);
        connect(button, &QPushButton::clicked, this, buttons[i].command);
        this->*buttons[i].member = button;
    }
    // Beside the notes, which leave the list's right end free.
    m_newEntryButton = new QPushButton(tr("&New Entry"), surface);
    m_newEntryButton->setObjectName(QStringLiteral("NewEntryButton"));
    m_newEntryButton->setAutoDefault(false);
    // Fits between the list, which ends at 1080 + 2205 = 3285, and the lower buttons, which start
    // at 3960: this one ends at 3400 + 375 = 3775. Its left edge and width are those of Close.
    placeTwips(m_newEntryButton, 3900, 3400, 1155, 375);
    connect(m_newEntryButton, &QPushButton::clicked, this, &HoursForm::newEntry);
}

void HoursForm::buildMenus()
{
    using platform::addMenu;
    using platform::addMenuItem;
    QMenuBar *bar = addMenuBar(this);
    QMenu *file = addMenu(bar, tr("&File"), "FileMenu");
    addMenuItem(file, tr("&Close"), "CloseMenuItem", QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] { closeWindow(); });
    QMenu *edit = addMenu(bar, tr("&Edit"), "EditMenu");
    addMenuItem(edit, tr("&Delete"), "DeleteMenuItem", QKeySequence(Qt::CTRL | Qt::Key_D),
        [this] { deleteEntry(); });
    edit->addSeparator();
    // Ctrl+K is also named in the second note under the list; change the two together.
    addMenuItem(edit, tr("&Task"), "TaskEditMenuItem", QKeySequence(Qt::CTRL | Qt::Key_K),
        [this] { editEntry(); });
    addMenuItem(edit, tr("&New Entry"), "NewEntryMenuItem", QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { newEntry(); });
    QMenu *view = addMenu(bar, tr("&View"), "ViewMenu");
    addMenuItem(view, tr("&Report"), "ViewMenuItem_0", QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { openReport(); });
    addMenuItem(view, tr("&Total"), "ViewMenuItem_1", QKeySequence(Qt::CTRL | Qt::Key_T),
        [this] { showTotal(); });
    addHelpMenu(bar, this, m_context, "hours");
}

// The client column's distance from the left edge of a line. Lines begin inside the list's frame,
// hence the frame width taken off. At 15 twips to the pixel this is 132 - 16 = 116, less the
// frame.
int HoursForm::clientColumnPixels() const
{
    return platform::twipsToPixelsX(kClientHeadingLeftTwips)
        - platform::twipsToPixelsX(kListLeftTwips) - m_timeList->frameWidth();
}

// ---- The lines ---------------------------------------------------------------

void HoursForm::fillHoursList()
{
    platform::reportingErrors(
        m_boxes, [this] { m_lines->setEntries(readHoursEntries(m_context.db(), m_selection)); });
}

void HoursForm::refill()
{
    // Emptied first, so that a read that fails leaves no outdated lines standing: setEntries() in
    // fillHoursList() is not reached when the read throws.
    m_lines->setEntries({});
    fillHoursList();
}

// The row of the current line, or -1 when there is none; the callers test for that before using it
// as an index.
int HoursForm::currentLine() const
{
    const QModelIndex current = m_timeList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Reads the current line's entry afresh from the table. No value means either that no line is
// current, which passes silently, or that the entry is gone; in the second case the user has been
// told and the list refilled, so the caller has only to stop.
std::optional<TimeEntry> HoursForm::currentEntry()
{
    const int line = currentLine();
    if (line < 0)
        return std::nullopt;
    std::optional<TimeEntry> entry = TimesTable(m_context.db()).byId(m_lines->entries().idAt(line));
    if (!entry)
        entryGone();
    return entry;
}

void HoursForm::entryGone()
{
    information(kEntryGone);
    refill();
}

// Receives the editor's result for the line it was opened on; no value means the entry was deleted
// meanwhile. Only this line is replaced and m_selection is not applied again, so an entry edited
// to another client keeps its place until the next refill.
void HoursForm::rewriteLine(int line, const std::optional<HoursEntry> &entry)
{
    if (!entry) {
        entryGone();
        return;
    }
    m_lines->replaceEntry(line, *entry);
    m_timeList->setCurrentIndex(m_lines->index(line));
}

// ---- Commands ----------------------------------------------------------------

void HoursForm::position()
{
    platform::reportingErrors(m_boxes, [this] { currentEntry(); });
}

void HoursForm::showDetails()
{
    platform::reportingErrors(m_boxes, [this] {
        const std::optional<TimeEntry> entry = currentEntry();
        if (!entry)
            return;
        // An entry without an employee, or with one whose name is not found, shows an empty name.
        const QString employee = entry->employeeId
            ? EmployeesTable(m_context.db()).nameOf(*entry->employeeId).value_or(QString())
            : QString();
        m_boxes.message(
            { detailsText(*entry, employee), kDetailTitle, Icon::None, Buttons::Ok, Answer::Ok });
    });
}

void HoursForm::showTotal()
{
    if (m_lines->entries().isEmpty())
        return;
    // By the selection's ranges: a run of 100,000 selected lines is one range.
    QVector<int> rows;
    // Ranges 2 to 4 and 7 to 7 give the rows 2, 3, 4 and 7, in whatever order the selection holds
    // its ranges.
    for (const QItemSelectionRange &range : m_timeList->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    m_boxes.message({ formats::hours(totalHours(m_lines->entries(), rows)), kTotalTitle, Icon::None,
        Buttons::Ok, Answer::Ok });
    // Also moves the focus here when the total was asked for from the menu.
    m_totalButton->setFocus();
}

void HoursForm::closeWindow()
{
    reject();
}

// Deletes the current line's entry only, even when several lines are selected, and asks first.
void HoursForm::deleteEntry()
{
    platform::reportingErrors(m_boxes, [this] {
        if (m_lines->entries().isEmpty()) {
            information(kNoTasksToDelete);
            return;
        }
        const int line = currentLine();
        if (line < 0)
            return; // lines, but none current: nothing to delete
        if (m_boxes.message({ kDeleteQuestion, platform::kProgramTitle, Icon::Question,
                Buttons::YesNo, Answer::No })
            != Answer::Yes)
            return;
        // A false result is taken to mean that the entry was already gone; either way the list is
        // read again.
        if (TimesTable::remove(m_context.db(), m_lines->entries().idAt(line)))
            refill();
        else
            entryGone();
    });
}

void HoursForm::editEntry()
{
    platform::reportingErrors(m_boxes, [this] {
        if (m_lines->entries().isEmpty()) {
            information(kNoTasksToEdit);
            return;
        }
        const int line = currentLine();
        // The row is taken before the check. If currentEntry() finds the entry gone it has
        // refilled the list, and the row no longer stands for anything, so the editor is not
        // opened.
        if (line < 0 || !currentEntry())
            return;
        // The callback may capture the row and this window because exec() returns only once the
        // editor has closed, and the editor itself ends with this block.
        EditForm editor(
            m_context, m_lines->entries().idAt(line),
            [this, line](const std::optional<HoursEntry> &entry) { rewriteLine(line, entry); },
            this);
        editor.exec();
    });
}

void HoursForm::newEntry()
{
    platform::reportingErrors(m_boxes, [this] {
        // The list's own choices become the new entry's first values: a list limited to billable
        // hours proposes a billable entry.
        EditForm editor(
            m_context,
            EditForm::NewEntry {
                m_selection.employeeId, m_selection.client, m_selection.billableOnly },
            [this](const std::optional<HoursEntry> &entry) { showNewEntry(entry); }, this);
        editor.exec();
    });
}

// The whole list is read again because the new entry need not belong in it: the user may have
// chosen another client in the editor. It becomes the current line only if it is found last; for
// an empty list, last is -1 and nothing is looked up.
void HoursForm::showNewEntry(const std::optional<HoursEntry> &entry)
{
    refill();
    const HoursEntries &entries = m_lines->entries();
    // Listed in the order of recording, the newest last.
    const int last = entries.size() - 1;
    if (entry && last >= 0 && entries.idAt(last) == entry->id)
        m_timeList->setCurrentIndex(m_lines->index(last));
}

void HoursForm::openReport()
{
    platform::reportingErrors(m_boxes, [this] {
        // Lives until the block ends, so it is undone whether the report opens or throws.
        platform::BusyPointer busy;
        m_openReport(this);
    });
}

// Returning true keeps the event from the list; whatever is not handled here goes on to QDialog.
bool HoursForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_timeList && event->type() == QEvent::KeyPress) {
        // The Enter of the number pad carries KeypadModifier, so that one is allowed. With Ctrl,
        // Shift or Alt the key goes on to the list. A plain Enter is used up even when no line is
        // current.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on a line shows its details, as a double click does.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (currentLine() >= 0)
                showDetails();
            return true;
        }
    }
    if (watched == m_timeList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        // The Alt key alone: with Shift or Ctrl the click only selects.
        if (press->button() == Qt::LeftButton && press->modifiers() == Qt::AltModifier) {
            // The press is withheld from the list, which would otherwise have moved the current
            // line itself. It has to be moved before editEntry(), which works on the current line
            // and not on the point clicked.
            const QModelIndex line = m_timeList->indexAt(press->position().toPoint());
            if (line.isValid())
                m_timeList->selectionModel()->setCurrentIndex(
                    line, QItemSelectionModel::ClearAndSelect);
            editEntry();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HoursForm::information(const QString &text)
{
    m_boxes.message({ text, platform::kProgramTitle, Icon::Information, Buttons::Ok, Answer::Ok });
}

} // namespace tempolog
