/*
 * Builds the window of report choices and turns a click on a range into a run of the hours list.
 * The click reaches pickRange, which checks the employee choice, gets the dates from askRange and
 * opens the hours list modally, handing it a function that opens the report over it. m_option and
 * m_range are set just before that, and selection() and reportRequest() read them together with
 * the controls while the list is open. Afterwards clearRange drops the picked range, while the
 * filters stay as they are.
 */
#include "reports/ui/ReportOption.h"

#include "common/Formats.h"
#include "data/ClientsTable.h"
#include "data/EmployeesTable.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/Window.h"
#include "records/ui/HoursForm.h"
#include "reports/ui/ReportForm.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tempolog {

using platform::placeTwips;

namespace {

// Sizes and places here are in twips, 1440 to the inch: 3285 is about 2.28 inches.
constexpr int kWindowWidthTwips = 3285;
constexpr int kWindowHeightTwips = 5715;
const QString kAllClients = QStringLiteral("All");

// A row's index in the table below becomes the button's id in the group and is cast to the
// RangeOption that pickRange gets, so the rows must keep the order of that enum.
struct OptionPlace {
    const char *caption;
    int top, width;
};
// Option1(0) "Option1" lies under "&Today" and stands for no range.
const OptionPlace kRangeOptions[8] = {
    { "Option1", 240, 1335 },
    { "&Today", 240, 1695 },
    { "&Yesterday", 600, 1695 },
    { "&First of month to 15th", 960, 2295 },
    { "16th to &end of month", 1320, 2295 },
    { "Current &Month", 1680, 1695 },
    { "&Previous Month", 2040, 1695 },
    { "&Other", 2400, 1695 },
};

QGroupBox *frame(const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// buildControls must come before the two fill calls, which write into the combo boxes it creates.
ReportOption::ReportOption(AppContext &context, MainWindowLink &link, QWidget *parent)
    : QDialog(parent, kDialogFlags)
    , m_context(context)
    , m_link(link)
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
{
    setObjectName(QStringLiteral("ReportOption"));
    setWindowTitle(tr("Report Option"));
    setModal(true);
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    buildControls();
    setFixedSize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips));
    platform::centerForm(this);
    fillClients();
    fillEmployees();
    addHelpKey(this, "reports");
    platform::makeAccessible(this);
}

ReportOption::~ReportOption() = default;

void ReportOption::buildControls()
{
    QWidget *surface = addSurface(this);

    auto *label = new QLabel(tr("Select Client."), surface);
    label->setObjectName(QStringLiteral("Label1"));
    placeTwips(label, 360, 120, 1335, 255);
    m_clientCombo = new QComboBox(surface);
    m_clientCombo->setObjectName(QStringLiteral("Combo1"));
    placeTwips(m_clientCombo, 360, 360, 2535, 315);

    QGroupBox *billableFrame = frame("Frame2", surface);
    placeTwips(billableFrame, 360, 720, 2535, 615);
    m_allOption = new QRadioButton(tr("All"), billableFrame);
    m_allOption->setObjectName(QStringLiteral("Option2_0"));
    placeTwips(m_allOption, 240, 240, 855, 255);
    m_billableOption = new QRadioButton(tr("Billable"), billableFrame);
    m_billableOption->setObjectName(QStringLiteral("Option2_1"));
    placeTwips(m_billableOption, 1320, 240, 975, 255);
    m_allOption->setChecked(true);

    m_employeeCheck = new QCheckBox(tr("&Individual Employee"), surface);
    m_employeeCheck->setObjectName(QStringLiteral("Check1"));
    placeTwips(m_employeeCheck, 360, 1440, 2535, 255);
    m_employeeCombo = new QComboBox(surface);
    m_employeeCombo->setObjectName(QStringLiteral("DBCombo1"));
    placeTwips(m_employeeCombo, 360, 1800, 2535, 315);
    // Hidden to match the unticked box. Unticking hides the list again but keeps its choice, so
    // selection() looks at the tick first.
    m_employeeCombo->hide();
    connect(m_employeeCheck, &QCheckBox::clicked, m_employeeCombo, &QWidget::setVisible);

    QGroupBox *rangeFrame = frame("Frame1", surface);
    placeTwips(rangeFrame, 360, 2160, 2535, 2775);
    auto *group = new QButtonGroup(this); // one range at a time
    for (int i = 0; i < 8; ++i) {
        const OptionPlace &place = kRangeOptions[i];
        auto *option = new QRadioButton(tr(place.caption), rangeFrame);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        placeTwips(option, 120, place.top, place.width, 255);
        group->addButton(option, i);
        m_rangeOptions[i] = option;
        // Qt sends clicked for a click but not for setChecked, so clearRange can move the mark
        // without starting a range here.
        connect(option, &QRadioButton::clicked, this, [this, i](bool selected) {
            if (selected)
                pickRange(RangeOption(i));
        });
    }
    // An exclusive group does not let its checked button simply be unchecked; another has to take
    // the mark, and this one does so out of sight.
    m_rangeOptions[0]->hide(); // selected, it clears the others

    m_closeButton = new QPushButton(tr("&Cancel"), surface);
    m_closeButton->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the window could
    // otherwise close it.
    m_closeButton->setAutoDefault(false);
    placeTwips(m_closeButton, 1920, 5160, 975, 375);
    connect(m_closeButton, &QPushButton::clicked, this, &ReportOption::reject);
}

void ReportOption::fillClients()
{
    // Added before the table is read, so the entry is there even when reading fails. It is known
    // by its position, 0: a client who is really named "All" stands further down and still
    // filters.
    m_clientCombo->addItem(kAllClients);
    platform::reportingErrors(
        m_boxes, [this] { m_clientCombo->addItems(ClientsTable(m_context.db()).namesByName()); });
    m_clientCombo->setCurrentIndex(0);
}

void ReportOption::fillEmployees()
{
    // The id travels as the item's data, and selection() takes it from there; the name is for
    // show.
    platform::reportingErrors(m_boxes, [this] {
        for (const EmployeeName &employee : EmployeesTable(m_context.db()).names())
            m_employeeCombo->addItem(employee.name, employee.id);
    });
    // A combo box selects its first item by itself when it is filled, which would pass for a
    // choice and get by the check in pickRange.
    m_employeeCombo->setCurrentIndex(-1); // nobody chosen yet
}

TimesSelection ReportOption::selection() const
{
    TimesSelection s;
    // Index 0 is the entry for all clients and -1 is no entry; both leave the client unset.
    if (m_clientCombo->currentIndex() > 0)
        s.client = m_clientCombo->currentText();
    s.billableOnly = m_billableOption->isChecked();
    // A ticked box with nobody chosen sets no employee here; pickRange refuses that case before a
    // range is used.
    if (m_employeeCheck->isChecked() && m_employeeCombo->currentIndex() >= 0)
        s.employeeId = m_employeeCombo->currentData().toLongLong();
    s.start = m_range.start;
    s.end = m_range.end;
    return s;
}

ReportRequest ReportOption::reportRequest() const
{
    // singleDayRange() reads m_option, so this has to run before clearRange resets it.
    ReportRequest request { selection(), singleDayRange(), QString() };
    if (request.selection.employeeId)
        request.employeeName = m_employeeCombo->currentText();
    return request;
}

// ---- Ranges ------------------------------------------------------------------

void ReportOption::pickRange(RangeOption option)
{
    if (option == RangeOption::None)
        return;
    // A cancelled question, a reported error and a closed hours list all go on to clearRange, so
    // the same range can be clicked again.
    platform::reportingErrors(m_boxes, [this, option] {
        // Checked ahead of askRange, so nobody types two dates only to be refused.
        if (m_employeeCheck->isChecked() && m_employeeCombo->currentIndex() < 0)
            throw AppError(ErrorCode::RequiredValue, kNoEmployeeChosen);
        const std::optional<ReportRange> range = askRange(option);
        if (range) {
            m_option = option;
            m_range = *range;
            openHours();
        }
    });
    clearRange();
}

// The fixed ranges are worked out from the current time; Other asks for two days, and cancelling
// either gives no range. A start of March 20 and an end of March 5 come out as March 5 to March
// 20.
std::optional<ReportRange> ReportOption::askRange(RangeOption option)
{
    const QDateTime now = m_context.services.clock.now();
    if (option != RangeOption::Other)
        return rangeFor(option, now);
    const std::optional<QDate> first = askDay(kStartPrompt, QString());
    if (!first)
        return std::nullopt;
    // The end is proposed as today, while the start is left blank.
    const std::optional<QDate> last = askDay(kEndPrompt, formats::shownDate(now.date()));
    if (!last)
        return std::nullopt;
    // Days typed the wrong way round still mean the days between them.
    return otherRange(std::min(*first, *last), std::max(*first, *last));
}

std::optional<QDate> ReportOption::askDay(const QString &prompt, QString proposed)
{
    const QDate july4(m_context.services.clock.today().year(), 7, 4);
    const QString shownPrompt = prompt.arg(formats::shownDayMonth(july4));
    for (;;) {
        // A blank answer counts as cancelling, so the loop ends with a date or with nothing.
        const std::optional<QString> answer = m_boxes.input({ shownPrompt, kOtherTitle, proposed });
        if (!answer || answer->trimmed().isEmpty())
            return std::nullopt; // cancelled, or nothing typed
        if (const auto day = answerDay(*answer, m_context.services.clock.today()))
            return day;
        // One arg call fills all five places in a single pass, so a "%2" in the typed text stays
        // as typed.
        m_boxes.message({ kNotADate.arg(answer->trimmed(), formats::shownFieldNames(false),
                              formats::shownDayMonth(july4), formats::shownFieldNames(true),
                              formats::shownDate(july4)),
            platform::kProgramTitle, platform::Icon::Exclamation, platform::Buttons::Ok,
            platform::Answer::Ok });
        proposed = *answer;
    }
}

void ReportOption::openHours()
{
    // Opens the report over the hours list, for the same choices.
    HoursForm::OpenReport openReport = [this](QWidget *owner) {
        // The request is put together when the report is opened, not when the list is. That works
        // because hours.exec() has not returned yet, so the range is still set and this window
        // still exists.
        ReportForm report(m_context, reportRequest(), owner);
        report.exec();
    };
    HoursForm hours(m_context, selection(), openReport, this);
    hours.exec();
    // Reached once the hours list has been closed; the button keeps the new caption for the rest
    // of the window's life and still rejects.
    m_closeButton->setText(tr("&Close"));
}

void ReportOption::clearRange()
{
    // m_range keeps its old days; askRange's result replaces them before the next list opens.
    m_option = RangeOption::None;
    m_rangeOptions[0]->setChecked(true); // no click: starts no range
}

void ReportOption::done(int result)
{
    // The base class hides the window first, so the main window goes back on top when this one has
    // left the screen.
    QDialog::done(result);
    m_link.restoreOnTop();
}

} // namespace tempolog
