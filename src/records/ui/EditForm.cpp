/*
 * Edits a recorded or a new row of the Times table in a modal dialog. The constructors for the two
 * cases share a third, which builds the controls and binds them to a BoundDataView. m_start and
 * m_end hold the moments; spin buttons, keys and typed text change them through moveTo, which
 * refuses a start after its end, and setMoment passes the result to the view and the boxes.
 * Closing the window saves: done() takes typed text, checks a new entry's names, writes the row
 * and reports it through m_lineWritten. Escape sets m_discarded first, and then done() writes
 * nothing.
 */
#include "records/ui/EditForm.h"

#include "common/Formats.h"
#include "data/ClientsTable.h"
#include "data/EmployeesTable.h"
#include "data/HoursQuery.h"
#include "data/StoredForms.h"
#include "data/TimesTable.h"
#include "data/ui/BoundDataView.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/Window.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace tempolog {

using platform::placeTwips;

namespace {

constexpr int kWindowWidthTwips = 6270;
constexpr int kWindowHeightTwips = 3195;
constexpr int kLabelHeightTwips = 255;
constexpr int kBoxHeightTwips = 315;
constexpr int kWideBoxTwips = 2880;
constexpr int kGroupWidthTwips = 1515;
constexpr int kSpinWidthTwips = 240;
const QColor kGrey(128, 128, 128);
const QColor kHoursGrey(224, 224, 224);

const QString kRecordSource = QStringLiteral("SELECT * FROM Times WHERE ID = ?");
const QString kNewRecordSource = QStringLiteral("SELECT * FROM Times WHERE TaskKey = ?");
const QString kEmployeeField = QStringLiteral("EmployeeID");
const QString kClientField = QStringLiteral("Client");
const QString kBillableField = QStringLiteral("Billable");
const QString kTaskKeyField = QStringLiteral("TaskKey");
const QString kStartField = QStringLiteral("Start Time");
const QString kEndField = QStringLiteral("End Time");
const QString kDateField = QStringLiteral("DateToday");
const QString kHoursField = QStringLiteral("Hours");

// The four spin groups, left to right: which moment each moves, and by what
// its left (index 0) and right (index 1) spin button steps.
struct SpinGroup {
    const char *caption;
    bool movesStart;
    StepUnit left, right;
};
// The order is shared: buildControls pairs group g with kSpinBoxNames[g] and with its own list of
// the four boxes, so a group moved here must be moved in those two as well.
const SpinGroup kSpinGroups[4] = {
    { "Start Date", true, StepUnit::Month, StepUnit::Day },
    { "Start Time", true, StepUnit::Hour, StepUnit::Minute },
    { "End Date", false, StepUnit::Month, StepUnit::Day },
    { "End Time", false, StepUnit::Hour, StepUnit::Minute },
};
// The boxes the groups show: Text1(2), Text2(0), Text2(1), Text2(2).
const char *const kSpinBoxNames[4] = { "Text1_2", "Text2_0", "Text2_1", "Text2_2" };
QString unitName(StepUnit unit)
{
    switch (unit) {
    case StepUnit::Month:
        return QObject::tr("month");
    case StepUnit::Day:
        return QObject::tr("day");
    case StepUnit::Hour:
        return QObject::tr("hour");
    case StepUnit::Minute:
        return QObject::tr("minute");
    }
    // Reached only by a value outside the enum. With no default case above, the compiler can warn
    // when a new unit is left out.
    return {};
}

// What a spin button steps, for a screen reader: "Start month", "End minute".
QString spokenSteps(const SpinGroup &group, StepUnit unit)
{
    return QObject::tr("%1 %2").arg(
        group.movesStart ? QObject::tr("Start") : QObject::tr("End"), unitName(unit));
}

} // namespace

// The part common to the two constructors below; source is a query with one placeholder, which key
// fills. The controls must exist before bindFields() binds them, and refresh() comes last so that
// the fields are bound when the row is read. m_services is made from m_boxes, so m_boxes has to be
// declared before it in the class.
EditForm::EditForm(AppContext &context, const QString &source, const QVariant &key,
    LineWritten lineWritten, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_sourceKey(key)
    , m_lineWritten(std::move(lineWritten))
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_services(context.services.withDialogs(m_boxes))
{
    setObjectName(QStringLiteral("EditForm"));
    setModal(true);
    m_view = new BoundDataView(context.db(), m_services, this);
    m_view->setObjectName(QStringLiteral("Data1"));
    m_view->setRecordSource(source, { key });
    buildControls();
    buildMenus();
    giveMenuShortcutsPrecedence(this);
    setFixedSize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips));
    // After the size is fixed, because the centred position depends on it.
    platform::centerForm(this);
    bindFields();
    m_view->refresh();
}

EditForm::EditForm(AppContext &context, qint64 entryId, LineWritten lineWritten, QWidget *parent)
    : EditForm(context, kRecordSource, entryId, std::move(lineWritten), parent)
{
    setWindowTitle(tr("Edit Form"));
    // The row may have gone since its line was made. The shared constructor has finished by now,
    // so the throw still runs the destructor.
    if (!m_view->hasStoredRow())
        throw AppError(ErrorCode::NoCurrentRecord);
    // Set directly and not through setMoment, which would record edits and write the entry's day
    // anew although the user has changed nothing.
    m_start = stored::toDateTime(m_view->value(kStartField));
    m_end = stored::toDateTime(m_view->value(kEndField));
    showStart();
    showEnd();
    showHours();
    platform::makeAccessible(this);
}

EditForm::EditForm(
    AppContext &context, const NewEntry &entry, LineWritten lineWritten, QWidget *parent)
    // The source holds the row once it is written, found by its new task key.
    : EditForm(context, kNewRecordSource, TimesTable::newTaskKey(), std::move(lineWritten), parent)
{
    setWindowTitle(tr("New Entry"));
    // Holds just what is known. An employee or client left out here stays blank, and
    // hasEmployeeAndClient() asks for it on closing.
    QVariantMap typed { { kTaskKeyField, m_sourceKey } };
    if (entry.employeeId)
        typed.insert(kEmployeeField, *entry.employeeId);
    if (!entry.client.isEmpty())
        typed.insert(kClientField, entry.client);
    if (entry.billable)
        typed.insert(kBillableField, true);
    m_view->addNew(typed);
    const QDateTime now = m_context.services.clock.now();
    // Cut to the whole minute: opened at 9:05:42, the entry starts and ends at 9:05:00. Equal
    // moments are allowed.
    const QDateTime minute
        = stored::wallMoment(now.date(), QTime(now.time().hour(), now.time().minute()));
    // Not through moveTo, which compares the start with an end that is not set yet.
    setMoment(Moment::Start, minute);
    setMoment(Moment::End, minute);
    // From here a move of the start takes the end along, until the end is moved by itself:
    // stepping the start from 9:05 to 8:05 puts both at 8:05.
    m_endFollowsStart = true;
    // What the form filled in by itself. discardChanges() compares with it, so an untouched new
    // entry closes without a question; this must stay after the last value set above.
    m_proposed = m_view->edits();
    // A typed date or time is taken when its box is left or Enter is pressed.
    for (int i = 0; i < m_steppedBoxes.size(); ++i) {
        // Typing is opened for a new entry only; a recorded entry's boxes stay read-only, as
        // addShownBox makes them, and are changed by stepping.
        m_steppedBoxes[i].box->setReadOnly(false);
        connect(m_steppedBoxes[i].box, &QLineEdit::editingFinished, this,
            [this, i] { takeTyped(m_steppedBoxes[i]); });
    }
    platform::makeAccessible(this);
    // The first thing to choose or type.
    if (!entry.employeeId)
        m_employeeCombo->setFocus();
    else if (entry.client.isEmpty())
        m_clientCombo->setFocus();
    else
        m_projectBox->setFocus();
}

// The boxes are child widgets, destroyed after this class's own members, so a late editingFinished
// would reach takeTyped when m_start and m_end are already gone.
EditForm::~EditForm()
{
    // Hiding the window takes the focus from a box: nothing is read any more.
    for (const SteppedBox &typed : std::as_const(m_steppedBoxes))
        typed.box->disconnect(this);
}

QLineEdit *EditForm::addShownBox(const QString &name, int left, int top, int width)
{
    auto *box = new QLineEdit(m_surface);
    box->setObjectName(name);
    box->setReadOnly(true);
    placeTwips(box, left, top, width, kBoxHeightTwips);
    return box;
}

void EditForm::buildControls()
{
    m_surface = addSurface(this);
    platform::paintColour(m_surface, kGrey);
    const QFont labelFont = platform::designFont(platform::FontFace::SansSerif, 8.25, true);
    auto label = [this, &labelFont](const char *caption, int left, int top, int width,
                     Qt::Alignment alignment = Qt::AlignLeft) {
        auto *l = new QLabel(tr(caption), m_surface);
        l->setFont(labelFont);
        l->setAlignment(alignment | Qt::AlignBottom);
        placeTwips(l, left, top, width, kLabelHeightTwips);
    };
    // The two upper rows: a caption above each box, the left one and the right one.
    auto labelled
        = [this, &label](auto *box, const char *caption, const char *name, int left, int top) {
              label(caption, left, top, kWideBoxTwips);
              box->setObjectName(QString::fromLatin1(name));
              // The box starts where its caption ends: a caption at 60 twips, 255 high, puts the
              // box at 315.
              placeTwips(box, left, top + kLabelHeightTwips, kWideBoxTwips, kBoxHeightTwips);
              return box;
          };
    m_employeeCombo = labelled(new QComboBox(m_surface), "Employee", "DBCombo1", 120, 60);
    m_clientCombo = labelled(new QComboBox(m_surface), "Client", "DBCombo2", 3180, 60);
    m_projectBox = labelled(new QLineEdit(m_surface), "Project", "Text1_0", 120, 690);
    m_taskBox = labelled(new QLineEdit(m_surface), "Task", "Text1_1", 3180, 690);
    m_projectBox->installEventFilter(this);
    m_taskBox->installEventFilter(this);

    QLineEdit **shown[4] = { &m_startDateBox, &m_startTimeBox, &m_endDateBox, &m_endTimeBox };
    for (int g = 0; g < 4; ++g) {
        const SpinGroup &group = kSpinGroups[g];
        const int left = 120 + g * kGroupWidthTwips;
        // A group of 1515 twips is a spin button of 240, a box of 1515 - 480 - 75 = 960, another
        // button of 240, and a gap of 75 before the next group.
        const int boxWidth = kGroupWidthTwips - 2 * kSpinWidthTwips - 75;
        label(group.caption, left, 1320, kGroupWidthTwips - 75, Qt::AlignHCenter);
        *shown[g] = addShownBox(
            QString::fromLatin1(kSpinBoxNames[g]), left + kSpinWidthTwips, 1575, boxWidth);
        // Taken by Tab and read with its value; stepped by keys (stepByKey).
        (*shown[g])->installEventFilter(this);
        // The left button's unit is the larger step and the right one's the smaller, as stepByKey
        // uses them. The last value marks a date box, known by its left button stepping months;
        // takeTyped chooses how to read the text by it.
        m_steppedBoxes.append({ *shown[g], group.movesStart ? Moment::Start : Moment::End,
            group.left, group.right, group.left == StepUnit::Month });
        const StepUnit units[2] = { group.left, group.right };
        const int spinLefts[2] = { left, left + kSpinWidthTwips + boxWidth };
        for (int i = 0; i < 2; ++i) {
            const StepUnit unit = units[i];
            auto *spin = new platform::SpinButton(spokenSteps(group, unit), m_surface);
            spin->setObjectName(QStringLiteral("SpinButton%1_%2").arg(g).arg(i));
            placeTwips(spin, spinLefts[i], 1575, kSpinWidthTwips, kBoxHeightTwips);
            // Captured by value together with unit, since these locals are gone by the time a
            // button is pressed.
            const Moment moment = group.movesStart ? Moment::Start : Moment::End;
            connect(spin, &platform::SpinButton::stepped, this,
                [this, moment, unit](int direction) { step(moment, unit, direction); });
        }
    }

    m_billableBox = new QCheckBox(tr("Billable"), m_surface);
    m_billableBox->setObjectName(QStringLiteral("Check1"));
    m_billableBox->setFont(labelFont);
    placeTwips(m_billableBox, 120, 2220, 1200, kBoxHeightTwips);
    label("Hours", 2400, 2000, 960, Qt::AlignHCenter);
    m_hoursBox = addShownBox(QStringLiteral("Hours"), 2400, 2255, 960);
    m_hoursBox->setEnabled(false); // follows the start and the end
    m_hoursBox->setFont(labelFont);
    m_hoursBox->setAlignment(Qt::AlignRight);
    platform::paintColour(m_hoursBox, kHoursGrey, QPalette::Base);

    m_closeButton = new QPushButton(m_surface);
    m_closeButton->setObjectName(QStringLiteral("SSCommand1"));
    m_closeButton->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
    m_closeButton->setIconSize(platform::twipsSize(300, 300));
    // A push button in a QDialog is otherwise an automatic default: Enter after a typed date would
    // press it and close the window, not just take the date.
    m_closeButton->setAutoDefault(false);
    m_closeButton->setToolTip(tr("Close"));
    placeTwips(m_closeButton, 5580, 2040, 480, 480);
    // reject() saves here in spite of its name: it leads to done(), which writes the row unless
    // m_discarded is set.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void EditForm::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *fileMenu = nullptr;
    QAction *fileClose = nullptr;
    addFileMenu(bar, fileMenu, fileClose, [this] { reject(); });
    addHelpMenu(bar, this, m_context, "editor");
}

void EditForm::bindFields()
{
    // Text typed into the drop-downs could name nobody: they offer their lists only.
    m_view->bind(m_employeeCombo, kEmployeeField,
        ListSource { EmployeesTable::namesQuery(), {}, QStringLiteral("EmployeeName"),
            QStringLiteral("EmployeeID") });
    // The client is stored by name, so the same column is shown and stored, while the employee
    // above is shown by name and stored by ID.
    m_view->bind(m_clientCombo, kClientField,
        ListSource { ClientsTable::namesByNameQuery(), {}, QStringLiteral("ClientName"),
            QStringLiteral("ClientName") },
        BoundDataView::Match::ClientName);
    m_view->bind(m_projectBox, QStringLiteral("Project"));
    m_view->bind(m_taskBox, QStringLiteral("Task"));
    m_view->bind(m_billableBox, kBillableField);
    // The moments, the day and the hours are written as they are stored.
    for (const QString &field : { kStartField, kEndField, kDateField, kHoursField })
        m_view->setFieldFormat(field, FieldFormat::value());
}

// ---- Start, end and hours ----------------------------------------------------

void EditForm::step(Moment which, StepUnit unit, int direction)
{
    // A recorded entry may lack its start or its end. There is then nothing to step from, and
    // moveTo needs both.
    if (!m_start || !m_end)
        return;
    moveTo(which, steppedMoment(which == Moment::Start ? *m_start : *m_end, unit, direction));
}

// Returns false for a refused move, after the message; the moments then stay as they were, and the
// boxes show them again.
bool EditForm::moveTo(Moment which, const QDateTime &moved)
{
    // Goes before the comparison, which then sees two equal moments and passes. Otherwise a start
    // stepped from 9:00 to 9:01 would lie after an end still at 9:00 and be refused.
    if (which == Moment::Start && m_endFollowsStart)
        setMoment(Moment::End, moved);
    const bool allowed = which == Moment::Start ? startNotAfterEnd(moved, *m_end)
                                                : startNotAfterEnd(*m_start, moved);
    if (!allowed) {
        refuse(kStartAfterEnd, platform::Icon::Critical);
        return false;
    }
    // Placed after the check, so a refused move of the end leaves it following the start.
    if (which == Moment::End)
        m_endFollowsStart = false;
    setMoment(which, moved);
    return true;
}

bool EditForm::takeTyped(const SteppedBox &typed)
{
    // isModified() is true only after typing, and setText() clears it. Text already taken, or
    // refused and put back, is therefore not read again when done() goes through the boxes.
    if (!typed.box->isModified() || !m_start || !m_end)
        return true;
    const QString text = typed.box->text().trimmed();
    const QDateTime &moment = typed.moment == Moment::Start ? *m_start : *m_end;
    const std::optional<QDateTime> read = typed.showsDate
        ? typedDay(moment, text, m_context.services.clock.today())
        : typedTime(moment, text);
    if (!read) {
        refuse((typed.showsDate ? kNotADate : kNotATime).arg(text), platform::Icon::Exclamation);
        return false;
    }
    return moveTo(typed.moment, *read);
}

// Stops at the first refusal with the focus in that box. done() needs this besides
// editingFinished, because closing the window from its frame need not take the focus from a box,
// and its text would be lost.
bool EditForm::takeEveryTyped()
{
    for (const SteppedBox &typed : std::as_const(m_steppedBoxes))
        if (!takeTyped(typed)) {
            typed.box->setFocus();
            return false;
        }
    return true;
}

// Putting the old texts back also clears the boxes' modified mark. The editingFinished that fires
// when the message takes the focus then finds nothing to take, and the user sees one message, not
// two.
void EditForm::refuse(const QString &text, platform::Icon icon)
{
    // The boxes as they were, before the box takes the focus from any of them.
    showStart();
    showEnd();
    m_boxes.message(
        { text, platform::kProgramTitle, icon, platform::Buttons::Ok, platform::Answer::Ok });
}

// Keeps the member, the view's edit and the shown text in step; a moment changed in the member
// alone would not be saved. The order of start and end is not checked here: moveTo does that
// first.
void EditForm::setMoment(Moment which, const QDateTime &moment)
{
    if (which == Moment::Start) {
        m_start = moment;
        m_view->edit(kStartField, stored::fromDateTime(moment));
        // The entry's day always follows its start.
        m_view->edit(kDateField, stored::fromDate(moment.date()));
        showStart();
    } else {
        m_end = moment;
        m_view->edit(kEndField, stored::fromDateTime(moment));
        showEnd();
    }
    showHours(); // written as shown when the window closes
}

// True means that the key is used up, even if the step was refused, and eventFilter then keeps it
// from the box.
bool EditForm::stepByKey(QObject *watched, const QKeyEvent &key)
{
    // With Ctrl, Shift or Alt the key is left to the box. Arrows on the numeric keypad carry
    // KeypadModifier, which must not count as one of these.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    for (const SteppedBox &stepped : std::as_const(m_steppedBoxes)) {
        if (stepped.box != watched)
            continue;
        // Up and Down as the box's right arrows, the page keys as its left ones.
        switch (key.key()) {
        case Qt::Key_Up:
            step(stepped.moment, stepped.smaller, 1);
            return true;
        case Qt::Key_Down:
            step(stepped.moment, stepped.smaller, -1);
            return true;
        case Qt::Key_PageUp:
            step(stepped.moment, stepped.larger, 1);
            return true;
        case Qt::Key_PageDown:
            step(stepped.moment, stepped.larger, -1);
            return true;
        default:
            return false;
        }
    }
    return false;
}

void EditForm::showStart()
{
    // Without a start the entry's own day is still shown, and the time box stays empty.
    if (!m_start) {
        if (const auto day = stored::toDate(m_view->value(kDateField)))
            m_startDateBox->setText(formats::shownDate(*day));
        return;
    }
    m_startDateBox->setText(formats::shownDate(m_start->date()));
    m_startTimeBox->setText(formats::timeAmPm(m_start->time()));
}

void EditForm::showEnd()
{
    if (!m_end)
        return;
    m_endDateBox->setText(formats::shownDate(m_end->date()));
    m_endTimeBox->setText(formats::timeAmPm(m_end->time()));
}

void EditForm::showHours()
{
    // With a moment missing the box stays empty, and done() likewise leaves the stored hours
    // alone.
    if (m_start && m_end)
        m_hoursBox->setText(entryHoursText(*m_start, *m_end));
}

// ---- Focus and closing -------------------------------------------------------

bool EditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_projectBox || watched == m_taskBox)) {
        // After the click that brought the focus has placed the caret.
        auto *box = static_cast<QLineEdit *>(watched);
        // The box is the timer's context, so the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // The project and task boxes pass through here too; stepByKey finds them in no group and lets
    // their keys go on.
    if (event->type() == QEvent::KeyPress && stepByKey(watched, *static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void EditForm::keyPressEvent(QKeyEvent *event)
{
    // Must be caught before QDialog sees it: its answer to Escape is reject(), which would save
    // the changes.
    if (event->matches(QKeySequence::Cancel)) {
        discardChanges();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditForm::discardChanges()
{
    // For a recorded entry m_proposed was never filled, so any edit at all brings up the question;
    // for a new one, only edits beyond the proposed values do.
    if (m_view->edits() != m_proposed
        && m_boxes.message({ kDiscardQuestion, platform::kProgramTitle, platform::Icon::Question,
               platform::Buttons::YesNo, platform::Answer::No })
            != platform::Answer::Yes)
        return;
    // Set before reject(), because done() reads it during that call and would otherwise save.
    m_discarded = true;
    reject();
    // Just after the question's box the window manager has not yet given the
    // editor its activation back, so closing hands it to no window: the list
    // beneath takes it, as after any other close, and the keys go on there.
    if (parentWidget() && !QApplication::activeWindow())
        parentWidget()->window()->activateWindow();
}

bool EditForm::hasEmployeeAndClient()
{
    // A recorded entry keeps whatever it holds; a new one names both.
    if (!m_view->isNewRecord())
        return true;
    if (m_view->shownValue(kEmployeeField).isNull()) {
        refuse(kChooseEmployee, platform::Icon::Exclamation);
        // After refuse() has returned, so the message box is gone and the focus stays on the list
        // that needs a choice.
        m_employeeCombo->setFocus();
        return false;
    }
    if (m_view->shownValue(kClientField).toString().isEmpty()) {
        refuse(kChooseClient, platform::Icon::Exclamation);
        m_clientCombo->setFocus();
        return false;
    }
    return true;
}

// Closing ends here whether by button, menu or window frame, so the saving is done here. A return
// without QDialog::done() keeps the window open with its values.
void EditForm::done(int result)
{
    // Skips the checks as well, or a new entry without an employee could not be given up.
    if (m_discarded) {
        QDialog::done(result);
        return;
    }
    // Typed text is taken first, since it can still change the start and end from which the hours
    // below are computed.
    if (!takeEveryTyped() || !hasEmployeeAndClient())
        return;
    // Hours recomputed from start and end (a stored 0.01 shown as 0.02) are
    // saved as the box shows them.
    if (m_start && m_end)
        m_view->edit(kHoursField, formats::hoursAsShown(*m_start, *m_end));
    if (!m_view->close())
        return; // the refusal is reported; the values stay for another try
    // An error here: written, but the line stays as it was.
    platform::reportingErrors(m_boxes, [this] {
        // The row the view stands on once written: a new entry's new ID.
        const qint64 id = m_view->hasStoredRow() ? m_view->value(QStringLiteral("ID")).toLongLong()
                                                 : m_sourceKey.toLongLong();
        // Read back from the table, so that the list shows what was stored. If no row has the ID,
        // m_lineWritten is called without a value.
        const std::optional<TimeEntry> written = TimesTable(m_context.db()).byId(id);
        m_lineWritten(written ? std::optional<HoursEntry>(
                          { written->id, written->dateToday, written->hours, written->client })
                              : std::nullopt);
    });
    // The row is written by now, so the window closes even if reading it back failed.
    QDialog::done(result);
}

} // namespace tempolog
