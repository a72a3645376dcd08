/*
 * Shows the rows of the Employees table in a modal window, one record at a time. A table of fields
 * drives the building of labels and boxes, and each box is bound to a BoundDataView, which holds
 * the current record and does the moving, adding, deleting and searching that the commands ask
 * for. The view therefore has to exist before the controls, and the controls before the status
 * hints that point at them. The view's validating signal lets the name rule stop a write, and
 * done() closes the view before the main window's list is refilled.
 */
#include "reference/ui/EmployeeForm.h"

#include "common/Formats.h"
#include "data/FindPattern.h"
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tempolog {

using platform::placeTwips;

namespace {

// Wider than designed by 300 twips: at the fonts here the telephone, a
// birthdate with its whole year, the social security number and the pay rate
// need more than the designed row.
constexpr int kWindowWidthTwips = 5250;
constexpr int kWindowHeightTwips = 4935;
// A box starts where its label ends, so a plain box reaches 255 + 315 = 570 twips below the
// label's top, and the field rows stand 660 apart. The notes box ends at 2760 + 255 + 720 = 3735,
// just above the buttons at 3840.
constexpr int kLabelHeightTwips = 255;
constexpr int kBoxHeightTwips = 315;
constexpr int kNotesHeightTwips = 720;

const QString kRecordSource = QStringLiteral("Employees");
const QString kFindTitle = QStringLiteral("Find");

// Every field of the window: its box and the label above it (`top` is the
// label's). A masked box takes the field's mask; a text box shows the field
// as its kind says.
enum class BoxKind { Text, HireDate, BirthDate, Number, Notes, Masked };
// Positions and widths are in twips. `mask` is read for BoxKind::Masked alone and is null for the
// other kinds.
struct Field {
    const char *boxName;
    const char *labelName;
    const char *field;
    const char *caption;
    int left, top, width;
    BoxKind kind;
    const char *mask;
};
// The order counts: find() takes an index found in m_fields and reads the field's name here, so
// both lists must run alike.
const Field kFields[] = {
    { "Text1_0", "Label1_0", "LastName", "Last", 120, 120, 1860, BoxKind::Text, nullptr },
    { "Text1_1", "Label1_1", "FirstName", "First", 2100, 120, 1620, BoxKind::Text, nullptr },
    { "Text1_2", "Label1_2", "HireDate", "Hire Date", 3840, 120, 1260, BoxKind::HireDate, nullptr },
    { "Text1_3", "Label1_3", "Street", "Street", 120, 780, 4980, BoxKind::Text, nullptr },
    { "Text1_4", "Label1_4", "City", "City", 120, 1440, 2400, BoxKind::Text, nullptr },
    { "Text1_5", "Label1_5", "State", "State", 2640, 1440, 600, BoxKind::Text, nullptr },
    { "MaskEdBox1_0", "Label1_6", "ZIP", "Zip", 3360, 1440, 1740, BoxKind::Masked, "#####-####" },
    { "MaskEdBox1_1", "Label1_7", "Phone", "Telephone", 120, 2100, 1560, BoxKind::Masked,
        "(###) ###-####" },
    // The number box widens to its whole mask.
    { "Text1_8", "Label1_8", "Birthdate", "Birthdate", 1770, 2100, 1140, BoxKind::BirthDate,
        nullptr },
    { "MaskEdBox1_2", "Label1_9", "Social Security", "Soc. Sec. #", 3000, 2100, 1140,
        BoxKind::Masked, "###-##-####" },
    { "Text1_10", "Label1_10", "PayRate", "Pay Rate", 4410, 2100, 690, BoxKind::Number, nullptr },
    { "Text1_11", "Label1_11", "Notes", "Notes", 120, 2760, 4980, BoxKind::Notes, nullptr },
};
// These must match the spelling in kFields. Otherwise m_lastNameBox or m_firstNameBox stays null,
// and validateRecord() reads both without a check.
const QString kLastNameField = QStringLiteral("LastName");
const QString kFirstNameField = QStringLiteral("FirstName");
const QString kTelephoneField = QStringLiteral("Phone");
// Must stay the place of "LastName" in kFields, since focusedField() falls back on it.
constexpr int kLastNameIndex = 0;
constexpr int kButtonsTopTwips = 3840;
constexpr int kButtonSideTwips = 360;

// Notes and masked boxes are bound without a format and do not come here, so the default serves
// the plain text boxes.
FieldFormat formatOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::HireDate:
        return FieldFormat::date(formats::TwoDigitYear::WithinAYear);
    case BoxKind::BirthDate:
        return FieldFormat::date(formats::TwoDigitYear::NotAfterToday);
    case BoxKind::Number:
        return FieldFormat::number();
    default:
        return FieldFormat::text();
    }
}

// A name made of blanks counts as empty.
bool isEmptyName(const QLineEdit *box)
{
    return box->text().trimmed().isEmpty();
}

// The box of one field, bound to it.
QWidget *addFieldBox(QWidget *surface, BoundDataView &view, const Field &place)
{
    const QString field = QString::fromLatin1(place.field);
    if (place.kind == BoxKind::Masked) {
        auto *masked = new MaskedEdit(QString::fromLatin1(place.mask), surface);
        // Tabbing into an empty telephone box puts the caret after "(".
        masked->setStepsPastOpeningLiteral(field == kTelephoneField);
        view.bind(masked, field);
        return masked;
    }
    if (place.kind == BoxKind::Notes) {
        auto *notes = new QPlainTextEdit(surface);
        notes->setTabChangesFocus(true); // Tab moves on, as from every other box
        view.bind(notes, field);
        return notes;
    }
    auto *box = new QLineEdit(surface);
    view.bind(box, field, formatOf(place.kind));
    return box;
}

QPushButton *addButton(QWidget *surface, const char *icon, const char *name, int left)
{
    auto *button = new QPushButton(surface);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(platform::twipsSize(240, 240));
    // A dialog's push buttons are auto-default unless told otherwise, and Enter in a text box
    // would then click one of them.
    button->setAutoDefault(false);
    placeTwips(button, left, kButtonsTopTwips, kButtonSideTwips, kButtonSideTwips);
    return button;
}

} // namespace

// The activation callback uses m_view and m_lastNameBox, which are null until the body has set
// them, so it must not run during construction.
EmployeeForm::EmployeeForm(AppContext &context, MainWindowLink &link, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_link(link)
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_services(context.services.withDialogs(m_boxes))
    , m_activation(m_boxes, *this, [this] { onActivated(); })
{
    m_view = new BoundDataView(context.db(), m_services, this);
    m_view->setRecordSource(kRecordSource);
    setObjectName(QStringLiteral("EmployeeForm"));
    setWindowTitle(tr("Employees"));
    setModal(true);
    buildControls();
    buildMenus();
    buildStatusBar();
    giveMenuShortcutsPrecedence(this);
    setFixedSize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips));
    platform::setTopmost(this, true);

    // Connected before refresh(), so that no signal of the first load is missed.
    connect(m_view, &DataView::validating, this, &EmployeeForm::validateRecord);
    connect(m_view, &DataView::repositioned, this, &EmployeeForm::showPosition);
    // Not wrapped in platform::reportingErrors(), unlike the moves in onActivated(): an error here
    // leaves the constructor and reaches the caller.
    m_view->refresh();
    platform::makeAccessible(this);
}

EmployeeForm::~EmployeeForm() = default;

void EmployeeForm::buildControls()
{
    m_surface = addSurface(this);

    const QFont labelFont = platform::designFont(platform::FontFace::SansSerif, 8.25, true);
    for (const Field &place : kFields) {
        auto *label = new QLabel(tr(place.caption), m_surface);
        label->setObjectName(QString::fromLatin1(place.labelName));
        label->setFont(labelFont);
        placeTwips(label, place.left, place.top, place.width, kLabelHeightTwips);

        QWidget *box = addFieldBox(m_surface, *m_view, place);
        box->setObjectName(QString::fromLatin1(place.boxName));
        // The constant is a QString, so this compares the texts and not two pointers.
        if (place.field == kLastNameField)
            m_lastNameBox = qobject_cast<QLineEdit *>(box);
        else if (place.field == kFirstNameField)
            m_firstNameBox = qobject_cast<QLineEdit *>(box);
        const int height = place.kind == BoxKind::Notes ? kNotesHeightTwips : kBoxHeightTwips;
        placeTwips(box, place.left, place.top + kLabelHeightTwips, place.width, height);
        // Has to follow placeTwips(), which sets the designed width and would undo the widening.
        if (auto *masked = qobject_cast<MaskedEdit *>(box))
            masked->widenToMask(); // "123-45-6789" shows whole
        m_fields.append({ label, box });
    }

    // The close button starts at 5250 - 150 - 360 = 4740 and ends at 5100, in line with the right
    // edge of the boxes. The navigator fills the space between the buttons with gaps of 120: it
    // starts at 600 and is 4740 - 120 - 600 = 4020 wide.
    const int closeLeft = kWindowWidthTwips - 150 - kButtonSideTwips;
    m_newButton = addButton(m_surface, ":/icons/new.svg", "SSCommand1_0", 120);
    m_closeButton = addButton(m_surface, ":/icons/close.svg", "SSCommand1_1", closeLeft);
    connect(m_newButton, &QPushButton::clicked, this, &EmployeeForm::newRecord);
    // QDialog turns close() into reject(), which calls done(), so this button and File > Close go
    // through the same write-back.
    connect(m_closeButton, &QPushButton::clicked, this, &EmployeeForm::close); // unloads

    m_navigator = new DataNavigator(*m_view, m_surface);
    const int navigatorLeft = 120 + kButtonSideTwips + 120;
    placeTwips(m_navigator, navigatorLeft, kButtonsTopTwips, closeLeft - 120 - navigatorLeft,
        kButtonSideTwips);
}

void EmployeeForm::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *fileMenu = platform::addMenu(bar, tr("&File"), "FileMenu");
    platform::addMenuItem(fileMenu, tr("&New"), "FileNew", QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { newRecord(); });
    platform::addMenuItem(fileMenu, tr("&Close"), "FileClose", QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] { close(); });
    QMenu *editMenu = nullptr;
    QAction *deleteItem = nullptr;
    QAction *findItem = nullptr;
    addEditMenu(
        bar, editMenu, deleteItem, findItem, [this] { deleteRecord(); }, [this] { find(); });
    addHelpMenu(bar, this, m_context, "employees");
}

void EmployeeForm::buildStatusBar()
{
    auto *statusBar
        = platform::PanelStatusBar::withHintsTimeAndDate(m_context.services.clock, this);
    // Nothing here makes a layout, so the dialog must have one before this call.
    layout()->addWidget(statusBar);

    auto *hints = new platform::StatusHints(statusBar, m_surface);
    hints->show(m_newButton, tr("Add new employee"));
    hints->show(m_closeButton, tr("Close"));
    hints->show(m_navigator, tr("Browse employee records"));
    hints->show(statusBar, QString());
    // An empty table takes no typing: say how to start.
    connect(m_view, &DataView::currentChanged, hints, [this, hints] {
        // Worked out anew at each change, so the hint goes as soon as the view no longer shows an
        // empty source.
        hints->setStanding(m_view->showsEmptySource() ? kFirstEmployeeHint : QString());
    });
}

void EmployeeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::centerForm(this);
}

// ---- The navigator's events -------------------------------------------------

void EmployeeForm::validateRecord(ValidateEvent &event)
{
    // A deleted record needs no names.
    if (event.action == DataAction::Delete)
        return;
    // Equal answers pass: both names filled, or both empty. With "Smith" and no first name, false
    // meets true, so the message appears and the action is cancelled.
    if (isEmptyName(m_lastNameBox) == isEmptyName(m_firstNameBox))
        return;
    m_boxes.message({ kNameRule, platform::kProgramTitle, platform::Icon::Information,
        platform::Buttons::Ok, platform::Answer::Ok });
    event.cancelAction = true;
}

void EmployeeForm::showPosition()
{
    m_navigator->showPosition(*m_view);
}

// When both moves succeed the window stands on the first record, whichever was shown before. An
// empty table makes no move, and if moveLast() fails, moveFirst() is not tried.
void EmployeeForm::onActivated()
{
    platform::reportingErrors(m_boxes, [this] {
        // Moving to the last row and back makes the number of rows known.
        if (m_view->count() > 0 && m_view->moveLast())
            m_view->moveFirst();
    });
    // Outside the guarded step, so the box gets the focus also after a reported error.
    m_lastNameBox->setFocus();
}

// ---- Commands ----------------------------------------------------------------

void EmployeeForm::newRecord()
{
    // When the view cannot start a new record, the position shown and the focus stay as they are.
    if (!m_view->addNew())
        return;
    showPosition();
    m_lastNameBox->setFocus();
}

void EmployeeForm::deleteRecord()
{
    const platform::Answer answer = m_boxes.message({ kDeleteQuestion, platform::kProgramTitle,
        platform::Icon::Exclamation, platform::Buttons::YesNo, platform::Answer::No });
    if (answer == platform::Answer::No)
        return;
    // The store deletes the employee's Times and ALARMS rows with the employee.
    platform::reportingErrors(m_boxes, [this] {
        // A failed delete makes no move, and neither does a delete that empties the table, as
        // there is no row left to go to.
        if (m_view->deleteCurrent() && m_view->count() > 0)
            m_view->moveFirst();
    });
}

// The result is an index into both m_fields and kFields. With a button focused, or nothing at all,
// it is 0, so a search then goes by last name.
int EmployeeForm::focusedField() const
{
    const QWidget *focused = QApplication::focusWidget();
    for (int i = 0; i < m_fields.size(); ++i)
        if (focused && focused == m_fields[i].box)
            return i;
    return kLastNameIndex;
}

void EmployeeForm::find()
{
    // Taken before the input box opens, because that box takes the focus away from the field.
    const int index = focusedField();
    const std::optional<QString> text
        = m_boxes.input({ tr("Enter all or part of %1.").arg(m_fields[index].label->text()),
            kFindTitle, QString() });
    // No answer and an empty answer both leave the current record in place.
    if (!text || text->isEmpty())
        return;
    m_view->findFirst(QString::fromLatin1(kFields[index].field), FindPattern(*text));
}

// ---- Closing -------------------------------------------------------------------

void EmployeeForm::done(int result)
{
    // The view is closed and the list refilled once, even if done() is called again.
    if (!m_unloaded) {
        // A record the name rule refuses, or a write the database refuses,
        // keeps the window open with the typed text in place.
        if (!m_view->close())
            return;
        // Set before the refill, so a refill that fails does not lead to closing the view a second
        // time.
        m_unloaded = true;
        // The window closes all the same.
        platform::reportingErrors(m_boxes, [this] { m_link.refillEmployeesKeepingChoice(); });
    }
    // Not reached when the view refuses to close: the dialog then stays visible and a running
    // exec() goes on.
    QDialog::done(result);
}

} // namespace tempolog
