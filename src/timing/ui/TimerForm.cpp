#include "timing/ui/TimerForm.h"

#include "alarms/ui/AlarmSwitch.h"
#include "common/Command.h"
#include "common/Formats.h"
#include "data/ClientKey.h"
#include "data/ClientsTable.h"
#include "data/EmployeesTable.h"
#include "maintenance/DataLocation.h"
#include "maintenance/ui/ImportCommand.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "reference/ui/Client.h"
#include "reference/ui/EmployeeForm.h"
#include "reports/ui/ReportOption.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "timing/DataStartup.h"
#include "timing/ui/LongTaskWatch.h"
#include "timing/ui/TimeAwayWatch.h"
#include "timing/ui/TrayIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace tempolog {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::placeTwips;

namespace {

const QString kCancelQuestion = QStringLiteral(
    "You are about to cancel the timing of this task.  Do you really want to do this?");
const QString kSessionQuestion = QStringLiteral(
    "This desktop session is closing and a task is in progress.  Do you wish to continue the "
    "timing of the current task after the desktop session restarts?");
const QString kResumeQuestion = QStringLiteral(
    "A task was cancelled when the desktop session was last ended.  Do you wish to continue the "
    "timing of the task?");
const QString kChooseEmployeeToStart = QStringLiteral("Choose your name before you start a task.");
const QString kChooseEmployeeToStop
    = QStringLiteral("Choose your name before you stop the task.  It keeps running until then.");
const QString kUnkeptRecord = QStringLiteral(
    "This task cannot be kept over a crash: %1.  It is timed as usual and saved when you stop it.");
// The note after a resumption that could not restore everything; its parts are joined by "; ".
const QString kResumedWithProblems
    = QStringLiteral("The task was resumed, but %1.  Please check the task before you stop it.");
const QString kEmployeeNotFound = QStringLiteral("the employee \"%1\" could not be found");
const QString kClientNotFound
    = QStringLiteral("the client \"%1\" could not be found, so no client is chosen");
const QString kStartUnreadable
    = QStringLiteral("its start \"%1\" could not be read, so it was restarted from now");
const QString kTimerCaption = QStringLiteral("Tempolog 96");
const QString kUnlistedEmployee = QStringLiteral("%1 (not in the list)");
const QString kAnswerFirst
    = QStringLiteral("Tempolog is waiting for an answer in its window.  Answer it first.");

// The surface's layout is in twips; the status bar sits below it.
constexpr int kWindowWidthTwips = 4875;
constexpr int kSurfaceHeightTwips = 3510;

QStringList sortedCaseInsensitive(QStringList names)
{
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Each entry carries its EmployeeID, so the latest row's employee is found
// in the list without asking the database again.
void addEmployees(QComboBox *list, const Database &db)
{
    for (const EmployeeName &e : EmployeesTable(db).names())
        list->addItem(e.name, e.id);
}

// The button array SSCommand1, one slot each: the objectName is SSCommand1_<slot>.
struct CommandButton {
    const char *caption;
    const char *hint;
    int left, top, width, height; // twips
    void (TimerForm::*command)();
};
const CommandButton kCommandButtons[] = {
    { "", "Start/Stop Timer", 2400, 2280, 600, 600, &TimerForm::startStop },
    { "&Clients", "Edit Clients", 960, 3000, 735, 375, &TimerForm::openClients },
    { "&Hours", "View Reports", 3000, 3000, 735, 375, &TimerForm::openHours },
    { "E&xit", "Exit", 3840, 3000, 795, 375, &TimerForm::exitProgram },
    { "&Employees", "Edit Employees", 1800, 3000, 1095, 375, &TimerForm::openEmployees },
};

// The captions beside the lists and boxes, right-aligned.
struct Caption {
    const char *objectName;
    const char *text;
    int left, top, width; // twips
};
const Caption kCaptions[] = {
    { "Label4", "Employee", 0, 120, 855 },
    { "ClientLabel", "Client", 240, 600, 615 },
    { "ProjectLabel", "Project", 240, 1080, 615 },
    { "TaskLabel", "Task", 240, 1560, 615 },
    { "StartLabel", "Start", 240, 2040, 615 },
    { "DateLabel", "Date", 2880, 2040, 615 },
    { "Label2", "End", 240, 2520, 615 },
    { "Label3", "Hours", 3120, 2520, 615 },
};

} // namespace

TimerForm::TimerForm(AppContext &context, QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_boxes(context.services.dialogs, platform::ActivationFilter::Returns::FromAnyWindow, this)
    , m_activation(m_boxes, *this, [this] { onActivated(); })
    , m_alarms(new AlarmSwitch(context, *this, this, m_boxes))
    , m_longTasks(new LongTaskWatch(
          context, m_boxes, this, [this] { return runningTask(); },
          [this](const QDateTime &end) { return stopTaskAt(end); }))
    , m_timeAway(new TimeAwayWatch(
          context, this, [this] { return runningTask(); },
          [this](const QDateTime &end) { return stopTaskAt(end); },
          [this] { runCommand([this](platform::BusyWindowPointer &) { startTask(); }); }))
    , m_records(RunningTaskRecords::directoryBeside(context.settings))
    , m_session(context, m_records)
    , m_tray(new TrayIcon(context, m_session, *this))
    , m_startIcon(QStringLiteral(":/icons/start.svg"))
    , m_stopIcon(QStringLiteral(":/icons/stop.svg"))
{
    setObjectName(QStringLiteral("TimerForm"));
    setWindowTitle(kTimerCaption);
    buildSurface();
    platform::StatusHints *hints = buildStatusBar();
    buildControls(*hints);
    buildMenus();
    // Ctrl+C, Ctrl+E and Ctrl+A in Project or Task are the menu's, not copy or select-all.
    giveMenuShortcutsPrecedence(this);
    resize(platform::twipsToPixelsX(kWindowWidthTwips),
        menuBar()->sizeHint().height() + platform::twipsToPixelsY(kSurfaceHeightTwips)
            + m_statusBar->sizeHint().height());
    platform::makeAccessible(this);
}

TimerForm::~TimerForm() = default;

QLineEdit *TimerForm::addShownBox(const QString &name, int left, int top, int width)
{
    // Written only by the program: disabled, light grey, right-aligned.
    auto *box = new QLineEdit(m_surface);
    box->setObjectName(name);
    box->setEnabled(false);
    box->setAlignment(Qt::AlignRight);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
    pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    box->setPalette(pal);
    placeTwips(box, left, top, width, 300);
    return box;
}

void TimerForm::buildSurface()
{
    auto *outer = new QWidget(this);
    auto *layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_surface = new QWidget(outer);
    m_surface->setObjectName(QStringLiteral("Surface"));
    platform::paintColour(m_surface, QColor(0, 192, 192));
    m_surface->setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    m_surface->setMinimumHeight(platform::twipsToPixelsY(kSurfaceHeightTwips));
    layout->addWidget(m_surface, 1);
    setCentralWidget(outer);
}

void TimerForm::buildControls(platform::StatusHints &hints)
{
    for (const Caption &c : kCaptions) {
        auto *label = new QLabel(tr(c.text), m_surface);
        label->setObjectName(QString::fromLatin1(c.objectName));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        placeTwips(label, c.left, c.top, c.width, 255);
    }

    m_employeeList = new QComboBox(m_surface);
    m_employeeList->setObjectName(QStringLiteral("EmployeeList"));
    placeTwips(m_employeeList, 960, 120, 3645, 315);
    m_clientList = new QComboBox(m_surface);
    m_clientList->setObjectName(QStringLiteral("ClientList"));
    placeTwips(m_clientList, 960, 600, 3645, 315);
    for (QComboBox *combo : { m_employeeList, m_clientList }) {
        combo->setEditable(false);
        combo->setMaxVisibleItems(20);
        combo->installEventFilter(this); // reads the data that came back, before it opens
    }

    m_project = new QLineEdit(m_surface);
    m_project->setObjectName(QStringLiteral("Project"));
    placeTwips(m_project, 960, 1080, 3645, 300);
    m_task = new QLineEdit(m_surface);
    m_task->setObjectName(QStringLiteral("Task"));
    placeTwips(m_task, 960, 1560, 3645, 300);
    for (QLineEdit *box : { m_project, m_task })
        box->installEventFilter(this); // selects the whole text on focus

    m_startTime = addShownBox(QStringLiteral("StartTime"), 960, 2040, 1000);
    m_billable = new QCheckBox(tr("Billable"), m_surface);
    m_billable->setObjectName(QStringLiteral("Billable"));
    placeTwips(m_billable, 2040, 2040, 975, 195);
    m_dateToday = addShownBox(QStringLiteral("DateToday"), 3600, 2040, 1000);
    m_endTime = addShownBox(QStringLiteral("EndTime"), 960, 2520, 1000);
    m_hours = addShownBox(QStringLiteral("Hours"), 3840, 2520, 765);

    for (int slot = 0; slot < int(std::size(kCommandButtons)); ++slot) {
        const CommandButton &b = kCommandButtons[slot];
        auto *button = new QPushButton(tr(b.caption), m_surface);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(slot));
        placeTwips(button, b.left, b.top, b.width, b.height);
        connect(button, &QPushButton::clicked, this, b.command);
        hints.show(button, tr(b.hint));
        if (slot == 0)
            m_startStopButton = button;
    }
    m_startStopButton->setIcon(m_startIcon);
    m_startStopButton->setIconSize(platform::twipsSize(420, 420));
    m_startStopButton->setToolTip(tr("Start/Stop Timer"));

    connect(m_employeeList, &QComboBox::currentIndexChanged, this, &TimerForm::employeeSelected);
    connect(m_clientList, &QComboBox::currentIndexChanged, this, &TimerForm::clientSelected);
    // What is typed is the session's at once (showing the session writes back the same text).
    connect(m_project, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_session.setProject(text); });
    connect(m_task, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_session.setTask(text); });
    connect(m_billable, &QCheckBox::toggled, this, [this](bool on) { m_session.setBillable(on); });
}

void TimerForm::buildMenus()
{
    using platform::addMenu;
    auto item = [](QMenu *menu, const char *name, const QString &caption,
                    const QKeySequence &shortcut, const std::function<void()> &run) {
        return platform::addMenuItem(menu, caption, name, shortcut, run);
    };
    auto run
        = [this](void (TimerForm::*command)()) { return [this, command] { (this->*command)(); }; };
    auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu *file = addMenu(menuBar(), tr("&File"), "FileMenu");
    item(file, "ImportMenuItem", tr("&Import"), QKeySequence(Qt::CTRL | Qt::Key_I),
        [this] { importDatabase(m_context, m_boxes, this); });
    m_onTopItem = item(file, "FloatMenuItem", tr("&On Top"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { toggleOnTop(); });
    m_onTopItem->setCheckable(true);
    separator(file, "Separator");
    item(file, "FileExit", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_F4),
        run(&TimerForm::exitProgram));

    QMenu *edit = addMenu(menuBar(), tr("&Edit"), "EditMenu");
    item(edit, "EmployeeMenuItem", tr("&Employees"), QKeySequence(Qt::CTRL | Qt::Key_E),
        run(&TimerForm::openEmployees));
    item(edit, "ClientMenuItem", tr("&Clients"), QKeySequence(Qt::CTRL | Qt::Key_C),
        run(&TimerForm::openClients));
    separator(edit, "Separator2");
    item(edit, "AlarmMenuItem", tr("&Alarms"), QKeySequence(Qt::CTRL | Qt::Key_A),
        [this] { m_alarms->showEditor(); });

    QMenu *view = addMenu(menuBar(), tr("&View"), "ViewMenu");
    item(view, "HoursMenuItem", tr("&Hours"), QKeySequence(Qt::CTRL | Qt::Key_H),
        run(&TimerForm::openHours));
    separator(view, "Separator3");
    QMenu *options = view->addMenu(tr("&Options"));
    options->setObjectName(QStringLiteral("OptionsMenuItem"));
    item(options, "OptionsSubMenu", tr("Data &Location"), QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { changeDataLocation(m_context, m_boxes, [this] { endAtOnce(); }); });
    m_alarms->addPanelMenu(view, *m_statusBar, 2); // the alarm panel's menu by keyboard

    addHelpMenu(menuBar(), this, m_context, "main", "AboutTimer");
}

platform::StatusHints *TimerForm::buildStatusBar()
{
    using Panel = platform::PanelStatusBar::Panel;
    using Kind = platform::PanelStatusBar::Kind;
    m_statusBar = new platform::PanelStatusBar(m_context.services.clock,
        { Panel { Kind::Text, 1890, true, Qt::AlignLeft, QString() },
            Panel { Kind::Text, 900, false, Qt::AlignLeft, QStringLiteral("Alarm: Off") },
            Panel { Kind::Time, 900, false, Qt::AlignHCenter, QString() },
            Panel { Kind::Date, 900, false, Qt::AlignHCenter, QString() } },
        centralWidget());
    centralWidget()->layout()->addWidget(m_statusBar);

    connect(
        m_statusBar, &platform::PanelStatusBar::pressed, this, [this](int button, int x, int y) {
            m_lastBarPress = { button, x, y };
        });
    connect(
        m_statusBar, &platform::PanelStatusBar::panelClicked, this, &TimerForm::showPopupForPress);
    connect(m_statusBar, &platform::PanelStatusBar::mouseMovedTwips, this, [this](int x, int y) {
        // The region over the alarm panel.
        const bool overAlarmPanel = x >= 1920 && x <= 2820 && y <= 240;
        setHint(overAlarmPanel ? tr("Right-click for options") : QString());
    });
    return new platform::StatusHints(m_statusBar, m_surface);
}

// ---- Loading ------------------------------------------------------------

void TimerForm::load(QWidget *reportOver)
{
    const platform::ActivationFilter::OwnerScope reports(m_boxes, reportOver);
    const platform::BusyPointer busy;
    const auto loaded = qScopeGuard([this] { m_loaded = true; });
    m_context.state.startupDirectory = QDir::currentPath();
    platform::centerForm(this);
    // After an error the window shows whatever was filled so far.
    platform::reportingErrors(m_boxes, [this] {
        openDataDirectory(m_context, m_context.state.startupDirectory);
        showData();
    });
}

void TimerForm::showData()
{
    fillLists();
    // A later step refused (a file that takes no rows) is not read again at each look.
    m_dataShown = true;
    addFirstTimesRow(m_context.db());
    // A task timed meanwhile keeps its own times.
    if (!isRunning())
        showLatestRow();
    setOnTop(readOnTopSetting(m_context.settings));
}

bool TimerForm::showDataNowReadable()
{
    if (m_dataShown)
        return false;
    m_context.db(); // throws what stands in the way now
    showData();
    return true;
}

void TimerForm::showDataIfReadable()
{
    try {
        showDataNowReadable();
    } catch (const AppError &) {
        // Reported by the load, and by every act that needs the data: not at each look.
    }
}

void TimerForm::fillLists()
{
    {
        const QSignalBlocker blocker(m_employeeList);
        m_employeeList->clear();
        addEmployees(m_employeeList, m_context.db());
        m_employeeList->setCurrentIndex(-1);
    }
    refillClients();
}

void TimerForm::showLatestRow()
{
    // After an error what was chosen before stays chosen, and the load goes on.
    platform::reportingErrors(m_boxes, [this] { m_session.showLatest(); });
    showSession();
}

void TimerForm::showSession()
{
    {
        const QSignalBlocker employees(m_employeeList);
        const std::optional<ChosenEmployee> &employee = m_session.employee();
        m_employeeList->setCurrentIndex(employee ? m_employeeList->findData(employee->id) : -1);
        // Whose task runs, though no listed name stands for them: shown where
        // the name would be, and read out by screen readers.
        const QString &unlisted = m_session.unlistedEmployee();
        const QString shown
            = unlisted.isEmpty() ? QString() : kUnlistedEmployee.arg(shortenedForDisplay(unlisted));
        m_employeeList->setPlaceholderText(shown);
        m_employeeList->setAccessibleDescription(shown);
    }
    {
        const QSignalBlocker clients(m_clientList);
        m_clientList->setCurrentIndex(indexOfClient(m_session.client()));
    }
    m_project->setText(m_session.project());
    m_task->setText(m_session.task());
    m_billable->setChecked(m_session.billable());
    const auto time = [](const std::optional<QDateTime> &t) {
        return t ? formats::timeAmPm(t->time()) : QString();
    };
    m_startTime->setText(time(m_session.start()));
    m_endTime->setText(time(m_session.end()));
    m_hours->setText(m_session.hours() ? formats::hours(*m_session.hours()) : QString());
    m_dateToday->setText(m_session.date() ? formats::shownDate(*m_session.date()) : QString());
    m_startStopButton->setIcon(m_session.isRunning() ? m_stopIcon : m_startIcon);
    m_tray->showState();
    Q_EMIT sessionShown();
}

void TimerForm::actOnTimer(const std::function<void(TimingSession &)> &act)
{
    // The answer to an open question would act on a task changed under it.
    if (m_boxes.isBoxOpen())
        throw CommandFailure { kExitDataError, kAnswerFirst };
    const bool wasRunning = isRunning();
    // Shown also when the act failed half-way, as a click's.
    const auto shown = qScopeGuard([this, wasRunning] {
        showSession();
        if (wasRunning && !isRunning())
            closeStoppedTaskNotices();
        else if (!wasRunning && isRunning())
            QTimer::singleShot(0, this, &TimerForm::noteUnkeptRecord);
    });
    try {
        act(m_session);
    } catch (const AppError &error) {
        // From the event loop: the box waits for the user, the caller must not.
        QTimer::singleShot(0, this, [this, error] { platform::showStandardError(m_boxes, error); });
        throw;
    }
}

// ---- Lists ---------------------------------------------------------------

void TimerForm::employeeSelected(int index)
{
    // The employee window refills the list disabled: its selection is not a choice.
    if (!m_employeeList->isEnabled() || index < 0)
        return;
    platform::reportingErrors(m_boxes, [this, index] {
        if (m_context.state.alarmsOn)
            m_alarms->toggleAlarms();
        m_session.chooseEmployee(
            m_employeeList->itemData(index).toLongLong(), m_employeeList->itemText(index));
    });
    showSession();
}

int TimerForm::indexOfClient(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int index = 0; index < m_clientList->count(); ++index)
        if (sameClient(m_clientList->itemText(index), name))
            return index;
    return -1;
}

void TimerForm::clientSelected(int index)
{
    if (index < 0)
        return;
    platform::reportingErrors(
        m_boxes, [this, index] { m_session.chooseClient(m_clientList->itemText(index)); });
    showSession();
}

void TimerForm::refillClients()
{
    {
        const QSignalBlocker blocker(m_clientList);
        m_clientList->clear();
        m_clientList->addItems(sortedCaseInsensitive(ClientsTable(m_context.db()).names()));
    }
    // The chosen client stays chosen; one that is gone is chosen no more.
    m_session.refreshClient();
    showSession();
}

void TimerForm::chooseClient(const QString &clientName)
{
    const int index = indexOfClient(clientName);
    if (index < 0) {
        // The client is gone or was never chosen: show no client rather than a wrong one.
        m_session.clearClient();
        showSession();
    } else {
        clientSelected(index);
    }
}

void TimerForm::refillEmployeesKeepingChoice()
{
    m_employeeList->setEnabled(false);
    m_employeeList->clear();
    addEmployees(m_employeeList, m_context.db());
    // The chosen employee stays chosen wherever the refill lists them.
    m_session.refreshEmployee();
    showSession();
    m_employeeList->setEnabled(true);
}

// ---- Timing --------------------------------------------------------------

bool TimerForm::isRunning() const
{
    return m_session.isRunning();
}

void TimerForm::startTask()
{
    if (!m_session.start(m_context.services.clock.now())) {
        // Without its data the window lists no one: say what stands in the way now,
        // or show the data come back, which is what a Start would start.
        if (!showDataNowReadable())
            showNote(kChooseEmployeeToStart);
        return;
    }
    showSession();
    noteUnkeptRecord();
}

void TimerForm::noteUnkeptRecord()
{
    if (const std::optional<QString> &reason = m_session.unkeptReason())
        showNote(kUnkeptRecord.arg(*reason));
}

void TimerForm::showNote(const QString &text)
{
    m_boxes.message({ text, kTimerCaption, Icon::Information, Buttons::Ok, Answer::Ok });
}

bool TimerForm::stopTaskAt(const QDateTime &end)
{
    try {
        if (!m_session.stopAt(end)) {
            showNote(kChooseEmployeeToStop);
            return false;
        }
    } catch (const AppError &error) {
        // The timed task must not be lost: it keeps running, and the next Stop saves it.
        showSession();
        platform::showStandardError(m_boxes, error);
        return false;
    }
    closeStoppedTaskNotices();
    showSession();
    return true;
}

void TimerForm::closeStoppedTaskNotices()
{
    // An answer to a stopped task's notice would stop whatever runs next.
    m_longTasks->taskStopped();
    m_timeAway->taskStopped();
}

std::optional<WatchedTask> TimerForm::runningTask() const
{
    if (!isRunning())
        return std::nullopt;
    return WatchedTask { *m_session.start(), m_session.taskEmployee(), m_session.client(),
        m_session.project(), m_session.task() };
}

bool TimerForm::askCancelTiming()
{
    return m_boxes.message(
               { kCancelQuestion, kStandardErrorTitle, Icon::Critical, Buttons::YesNo, Answer::No })
        == Answer::Yes;
}

// ---- Buttons -------------------------------------------------------------

void TimerForm::runCommand(const std::function<void(platform::BusyWindowPointer &)> &command)
{
    // Over this window only: the windows and boxes the command opens keep the normal pointer.
    platform::BusyWindowPointer busy(this);
    QCoreApplication::processEvents();
    platform::reportingErrors(m_boxes, [&command, &busy] { command(busy); });
}

void TimerForm::startStop()
{
    runCommand([this](platform::BusyWindowPointer &) {
        if (isRunning())
            stopTaskAt(m_context.services.clock.now());
        else
            startTask(); // also the first click on a new database, where nothing is pending
    });
}

void TimerForm::startAgain(const RecentTask &task)
{
    runCommand([this, &task](platform::BusyWindowPointer &) {
        if (isRunning())
            return;
        const std::optional<ChosenEmployee> &chosen = m_session.employee();
        // As choosing another employee in the list would.
        if (m_context.state.alarmsOn && (!chosen || chosen->id != task.employeeId))
            m_alarms->toggleAlarms();
        m_session.chooseRecent(task); // its errors change nothing and reach the error report
        showSession();
        startTask();
    });
}

void TimerForm::exitProgram()
{
    runCommand([this](platform::BusyWindowPointer &) {
        if (!isRunning()) {
            const QScopedValueRollback exiting(m_exitChosen, true); // no close box: no tray
            close();
            return;
        }
        if (askCancelTiming())
            endAtOnce();
    });
}

void TimerForm::endAtOnce()
{
    // Ends at once: the running task is dropped and the closing steps do not run.
    m_closing = true;
    m_session.cancel();
    endProgram();
}

void TimerForm::endProgram()
{
    Q_EMIT programEnding();
    QCoreApplication::exit(0);
}

void TimerForm::openClients()
{
    runCommand([this](platform::BusyWindowPointer &) {
        giveUpOnTop();
        m_context.state.currentClientName = m_session.client();
        Client clients(m_context, *this, this);
        clients.exec(); // every way of closing it takes On Top back
    });
}

void TimerForm::openEmployees()
{
    runCommand([this](platform::BusyWindowPointer &busy) {
        // The employee window makes itself topmost; On Top is left as it is.
        busy.release();
        EmployeeForm employees(m_context, *this, this);
        employees.exec();
    });
}

void TimerForm::openHours()
{
    runCommand([this](platform::BusyWindowPointer &) {
        giveUpOnTop();
        ReportOption options(m_context, *this, this);
        options.exec(); // every way of closing it takes On Top back
    });
}

// ---- On Top --------------------------------------------------------------

void TimerForm::setOnTop(bool on)
{
    platform::setTopmost(this, on);
    m_onTopItem->setChecked(on);
}

void TimerForm::toggleOnTop()
{
    // The action has already flipped its tick; the window follows it.
    setOnTop(m_onTopItem->isChecked());
}

void TimerForm::giveUpOnTop()
{
    if (!m_onTopItem->isChecked())
        return;
    setOnTop(false);
    m_context.state.onTopPending = true;
}

void TimerForm::restoreOnTop()
{
    if (!m_context.state.onTopPending)
        return;
    setOnTop(true);
    m_context.state.onTopPending = false;
}

// ---- Hints and the status bar ---------------------------------------------

void TimerForm::setHint(const QString &hint)
{
    m_statusBar->setPanelText(1, hint); // writes only when the text differs
}

void TimerForm::setAlarmPanel(const QString &text)
{
    m_statusBar->setPanelText(2, text);
}

void TimerForm::setMainWindowShown(bool shown)
{
    setVisible(shown);
}

QString TimerForm::employeeName() const
{
    const std::optional<ChosenEmployee> &employee = m_session.employee();
    return employee ? employee->name : QString();
}

AlarmPopup *TimerForm::alarmPopup() const
{
    return m_alarms->popup();
}

bool TimerForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool listUsed
        = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    if (listUsed && (watched == m_employeeList || watched == m_clientList))
        showDataIfReadable();
    if (event->type() == QEvent::FocusIn && (watched == m_project || watched == m_task)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // After the focus change settles, or a mouse click would undo the selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

QPoint TimerForm::alarmPopupPosition() const
{
    const QPoint bar = m_statusBar->mapTo(centralWidget(), QPoint(0, 0));
    const int x = m_lastBarPress.x + platform::pixelsToTwipsX(frameGeometry().x() + bar.x());
    const int y = m_lastBarPress.y + platform::pixelsToTwipsY(frameGeometry().y() + bar.y())
        + platform::pixelsToTwipsY(m_statusBar->height());
    return QPoint(x / platform::twipsPerPixelX() + 5, y / platform::twipsPerPixelY() + 25);
}

void TimerForm::showPopupForPress(int panel)
{
    if (panel != 2 || m_lastBarPress.button != 2)
        return;
    m_alarms->openPopup(alarmPopupPosition());
}

// ---- Closing, the end of the session, resumption ---------------------------

void TimerForm::closingSteps()
{
    m_closing = true;
    writeOnTopSetting(m_context.settings, m_onTopItem->isChecked());
    m_alarms->closeAll();
}

void TimerForm::closeEvent(QCloseEvent *event)
{
    // The close box, with the tray kept: the program and its task run on there.
    if (!m_closing && !m_exitChosen && m_tray->keepInTray()) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        const bool decided = m_session.sessionEnd() != TimingSession::SessionEnd::Undecided;
        if (isRunning() && !decided && !askCancelTiming()) {
            event->ignore();
            return;
        }
        m_session.closeWindow();
        closingSteps();
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

bool TimerForm::sessionEndCheck(bool canAsk)
{
    if (!isRunning())
        return true;
    // Each request of the session manager decides afresh: an earlier end of the
    // session did not come, and the task may have changed since. A request that
    // allows no questions (a checkpoint among them) carries the task and keeps it running.
    const bool carry = !canAsk
        || m_boxes.message({ kSessionQuestion, kStandardErrorTitle, Icon::Question, Buttons::YesNo,
               Answer::Yes })
            == Answer::Yes;
    if (carry) {
        m_session.carry();
        return true;
    }
    m_session.keepAfterSessionEnd();
    if (!askCancelTiming())
        return false; // the window stays, and so does the session
    // The task keeps running until the window really closes: another program
    // may still cancel the end of the session.
    m_session.dropAtSessionEnd();
    return true;
}

void TimerForm::sessionEnding(QSessionManager &manager)
{
    const bool canAsk = manager.allowsInteraction();
    const bool allowed = sessionEndCheck(canAsk);
    if (!allowed)
        manager.cancel();
    if (canAsk)
        manager.release();
}

void TimerForm::terminationRequested()
{
    m_session.terminate();
    // Before the load has read On Top there is nothing to store.
    if (!m_loaded)
        m_closing = true;
    if (!m_closing)
        closingSteps();
    endProgram();
}

void TimerForm::onActivated()
{
    // The data may have come back since a load that could not read it (a
    // file restored, a share mounted again).
    showDataIfReadable();
    // A task is resumed only where it can be saved, and never over the one this copy times.
    if (!m_context.database || isRunning())
        return;
    platform::reportingErrors(m_boxes, [this] {
        if (!offerCarriedTask())
            offerLeftBehindTasks();
    });
}

bool TimerForm::askToResume()
{
    return m_boxes.message(
               { kResumeQuestion, kTimerCaption, Icon::Question, Buttons::YesNo, Answer::Yes })
        == Answer::Yes;
}

bool TimerForm::offerCarriedTask()
{
    const std::optional<TaskToResume> carried = m_session.carryToOffer();
    if (!carried)
        return false;
    const bool yes = askToResume();
    // Ended while the question was open: nobody answered, the carry waits for the next start.
    if (m_closing)
        return true;
    if (isRunning())
        return true; // a task began meanwhile; the carry waits until it is stopped
    m_session.settleCarry();
    if (!yes)
        return false;
    resume(*carried);
    return true;
}

void TimerForm::offerLeftBehindTasks()
{
    for (const RunningTaskRecords::Record &r : m_session.leftBehind()) {
        const bool yes = askToResume();
        if (m_closing || isRunning())
            return;
        if (yes) {
            // This copy's record first: the task is never without one.
            const RecordedTask &t = r.task;
            resume({ t.employee, t.client, t.project, t.task, t.start, QString(), t.date,
                t.billable, t.key });
            m_session.discard(r);
            return;
        }
        m_session.discard(r);
    }
}

void TimerForm::resume(const TaskToResume &task)
{
    // As the choice of the employee would.
    if (!task.employee.isEmpty() && m_context.state.alarmsOn)
        m_alarms->toggleAlarms();
    const ResumeProblems problems = m_session.resume(task);
    showSession();
    noteUnkeptRecord();
    if (!problems.any())
        return;
    QStringList parts;
    if (!problems.missingEmployee.isEmpty())
        parts.append(kEmployeeNotFound.arg(shortenedForDisplay(problems.missingEmployee)));
    if (!problems.missingClient.isEmpty())
        parts.append(kClientNotFound.arg(shortenedForDisplay(problems.missingClient)));
    if (problems.unreadableStart)
        parts.append(kStartUnreadable.arg(shortenedForDisplay(*problems.unreadableStart)));
    showNote(kResumedWithProblems.arg(parts.join(QStringLiteral("; "))));
}

} // namespace tempolog
