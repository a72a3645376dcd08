#include "reference/ui/EmployeeForm.h"

#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"
#include "data/FindPattern.h"
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace tempolog {

using platform::placeTwips;

namespace {

constexpr int kWindowWidthTwips = 4950;
constexpr int kWindowHeightTwips = 4935;
constexpr int kLabelHeightTwips = 255;
constexpr int kBoxHeightTwips = 315;
constexpr int kNotesHeightTwips = 720;

const QString kRecordSource = QStringLiteral("Employees");
const QString kFindTitle = QStringLiteral("Find");

// Every box by the index it shares with its label; the masked ones stand at
// the label's index and are MaskEdBox1(maskIndex).
struct BoxPlace {
    const char *field;
    const char *caption;
    int left, top, width;
    FieldFormat (*format)(); // how a text box shows its field
    int maskIndex;           // -1 for a text box
    const char *mask;
};
const BoxPlace kBoxes[12] = {
    {"LastName", "Last", 120, 120, 1800, &FieldFormat::text, -1, nullptr},
    {"FirstName", "First", 2040, 120, 1560, &FieldFormat::text, -1, nullptr},
    {"HireDate", "Hire Date", 3720, 120, 1080, &FieldFormat::date, -1, nullptr},
    {"Street", "Street", 120, 780, 4680, &FieldFormat::text, -1, nullptr},
    {"City", "City", 120, 1440, 2280, &FieldFormat::text, -1, nullptr},
    {"State", "State", 2520, 1440, 600, &FieldFormat::text, -1, nullptr},
    {"ZIP", "Zip", 3240, 1440, 1560, nullptr, 0, "#####-####"},
    {"Phone", "Telephone", 120, 2100, 1560, nullptr, 1, "(###) ###-####"},
    {"Birthdate", "Birthdate", 1770, 2100, 1080, &FieldFormat::date, -1, nullptr},
    {"Social Security", "Soc. Sec. #", 2940, 2100, 1140, nullptr, 2, "###-##-####"},
    {"PayRate", "Pay Rate", 4170, 2100, 690, &FieldFormat::number, -1, nullptr},
    {"Notes", "Notes", 120, 2760, 4680, &FieldFormat::text, -1, nullptr},
};
constexpr int kNotesIndex = 11;
constexpr int kTelephoneBox = 1; // MaskEdBox1(1)
constexpr int kButtonsTopTwips = 3840;
constexpr int kButtonSideTwips = 360;

bool isEmptyName(const QWidget *box)
{
    return static_cast<const QLineEdit *>(box)->text().trimmed().isEmpty();
}

} // namespace

EmployeeForm::EmployeeForm(AppContext &context, MainWindowLink &link, QWidget *parent)
    : QDialog(parent, kDialogFlags),
      m_context(context), m_link(link),
      m_boxes(context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this),
      m_services{context.services.clock, m_boxes, context.services.sound,
                 context.services.processes}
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

    connect(m_view, &DataView::validating, this, &EmployeeForm::Data1_Validate);
    connect(m_view, &DataView::repositioned, this, &EmployeeForm::Data1_Reposition);
    bindFields();
    m_view->refresh();
}

EmployeeForm::~EmployeeForm() = default;

void EmployeeForm::buildControls()
{
    m_surface = addSurface(this);

    const QFont labelFont = platform::designFont(platform::FontFace::SansSerif, 8.25, true);
    for (int i = 0; i < 12; ++i) {
        const BoxPlace &place = kBoxes[i];
        Label1[i] = new QLabel(tr(place.caption), m_surface);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setFont(labelFont);
        placeTwips(Label1[i], place.left, place.top, place.width, kLabelHeightTwips);

        QWidget *box = nullptr;
        int height = kBoxHeightTwips;
        if (place.maskIndex >= 0) {
            auto *masked = new MaskedEdit(QString::fromLatin1(place.mask), m_surface);
            masked->setObjectName(QStringLiteral("MaskEdBox1_%1").arg(place.maskIndex));
            MaskEdBox1[place.maskIndex] = masked;
            box = masked;
        } else if (i == kNotesIndex) {
            box = new QPlainTextEdit(m_surface);
            height = kNotesHeightTwips;
        } else {
            box = new QLineEdit(m_surface);
        }
        if (place.maskIndex < 0) {
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            Text1[i] = box;
        }
        placeTwips(box, place.left, place.top + kLabelHeightTwips, place.width, height);
    }
    // Tabbing into an empty telephone box puts the caret after "(".
    MaskEdBox1[kTelephoneBox]->setStepsPastOpeningLiteral(true);

    const char *const pictures[2] = {":/icons/new.svg", ":/icons/close.svg"};
    const int lefts[2] = {120, kWindowWidthTwips - 150 - kButtonSideTwips};
    for (int i = 0; i < 2; ++i) {
        SSCommand1[i] = new QPushButton(m_surface);
        SSCommand1[i]->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        SSCommand1[i]->setIcon(QIcon(QString::fromLatin1(pictures[i])));
        SSCommand1[i]->setIconSize(platform::twipsSize(240, 240));
        SSCommand1[i]->setAutoDefault(false);
        placeTwips(SSCommand1[i], lefts[i], kButtonsTopTwips, kButtonSideTwips, kButtonSideTwips);
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    }

    Data1 = new DataNavigator(*m_view, m_surface);
    const int navigatorLeft = 120 + kButtonSideTwips + 120;
    placeTwips(Data1, navigatorLeft, kButtonsTopTwips,
               lefts[1] - 120 - navigatorLeft, kButtonSideTwips);
}

void EmployeeForm::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    FileMenu = platform::addMenu(bar, tr("&File"), "FileMenu");
    FileNew = platform::addMenuItem(FileMenu, tr("&New"), "FileNew", QKeySequence(Qt::CTRL | Qt::Key_N),
                          [this] { SSCommand1_Click(0); });
    FileClose = platform::addMenuItem(FileMenu, tr("&Close"), "FileClose",
                            QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { SSCommand1_Click(1); });
    addEditMenu(bar, EditMenu, EditDelete, EditFind, [this] { EditDelete_Click(); },
                [this] { EditFind_Click(); });
    addHelpMenu(bar, this, "employees");
}

void EmployeeForm::buildStatusBar()
{
    StatusBar1 = platform::PanelStatusBar::withHintsTimeAndDate(m_context.services.clock, this);
    layout()->addWidget(StatusBar1);

    auto *hints = new platform::StatusHints(StatusBar1, m_surface);
    hints->show(SSCommand1[0], tr("Add new employee"));
    hints->show(SSCommand1[1], tr("Close"));
    hints->show(Data1, tr("Browse employee records"));
    hints->show(StatusBar1, QString());
}

void EmployeeForm::bindFields()
{
    for (int i = 0; i < 12; ++i) {
        const BoxPlace &place = kBoxes[i];
        const QString field = QString::fromLatin1(place.field);
        if (place.maskIndex >= 0)
            m_view->bind(MaskEdBox1[place.maskIndex], field);
        else if (auto *notes = qobject_cast<QPlainTextEdit *>(Text1[i]))
            m_view->bind(notes, field);
        else
            m_view->bind(static_cast<QLineEdit *>(Text1[i]), field, place.format());
    }
}

void EmployeeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    platform::centerForm(this);
}

// ---- The navigator's events -------------------------------------------------

void EmployeeForm::Data1_Validate(ValidateEvent &event)
{
    // A deleted record needs no names.
    if (event.action == DataAction::Delete)
        return;
    if (isEmptyName(Text1[0]) == isEmptyName(Text1[1]))
        return;
    m_boxes.message({kNameRule, platform::kProgramTitle, platform::Icon::Information,
                     platform::Buttons::Ok, platform::Answer::Ok});
    event.cancelAction = true;
}

void EmployeeForm::Data1_Reposition()
{
    Data1->showPosition(*m_view);
}

bool EmployeeForm::event(QEvent *event)
{
    if (m_boxes.isActivation(*event, QApplication::activeWindow()))
        QTimer::singleShot(0, this, &EmployeeForm::Form_Activate);
    return QDialog::event(event);
}

void EmployeeForm::Form_Activate()
{
    try {
        // Moving to the last row and back makes the number of rows known.
        if (m_view->count() > 0 && m_view->moveLast())
            m_view->moveFirst();
    } catch (const AppError &error) {
        showError(error);
    }
    Text1[0]->setFocus();
}

// ---- Commands ----------------------------------------------------------------

void EmployeeForm::SSCommand1_Click(int index)
{
    if (index == 0)
        newRecord();
    else if (index == 1)
        close(); // unloads
}

void EmployeeForm::newRecord()
{
    if (!m_view->addNew())
        return;
    Data1->showPosition(*m_view);
    Text1[0]->setFocus();
}

void EmployeeForm::EditDelete_Click()
{
    const platform::Answer answer = m_boxes.message(
        {kDeleteQuestion, platform::kProgramTitle, platform::Icon::Exclamation,
         platform::Buttons::YesNo, platform::Answer::No});
    if (answer == platform::Answer::No)
        return;
    // The store deletes the employee's Times and ALARMS rows with the employee.
    try {
        if (m_view->deleteCurrent() && m_view->count() > 0)
            m_view->moveFirst();
    } catch (const AppError &error) {
        showError(error);
    }
}

int EmployeeForm::focusedBoxLabel() const
{
    const QWidget *focused = QApplication::focusWidget();
    for (int i = 0; i < 12; ++i) {
        const QWidget *box =
            kBoxes[i].maskIndex >= 0 ? MaskEdBox1[kBoxes[i].maskIndex] : Text1[i];
        if (focused && focused == box)
            return i;
    }
    return 0;
}

void EmployeeForm::EditFind_Click()
{
    const int index = focusedBoxLabel();
    const std::optional<QString> text = m_boxes.input(
        {tr("Enter all or part of %1.").arg(Label1[index]->text()), kFindTitle, QString()});
    if (!text || text->isEmpty())
        return;
    m_view->findFirst(QString::fromLatin1(kBoxes[index].field), FindPattern(*text));
}

// ---- Closing -------------------------------------------------------------------

void EmployeeForm::done(int result)
{
    if (!m_unloaded) {
        // A record the name rule refuses, or a write the database refuses,
        // keeps the window open with the typed text in place.
        if (!m_view->close())
            return;
        m_unloaded = true;
        try {
            m_link.refillEmployeesKeepingPosition();
        } catch (const AppError &error) {
            showError(error); // the window closes all the same
        }
    }
    QDialog::done(result);
}

void EmployeeForm::showError(const AppError &error)
{
    platform::showStandardError(m_boxes, error);
}

} // namespace tempolog
