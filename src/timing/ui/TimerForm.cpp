#include "timing/ui/TimerForm.h"

#include "alarms/ui/AlarmSwitch.h"
#include "shell/AppContext.h"
#include "timing/CarriedTask.h"
#include "timing/DataStartup.h"
#include "common/Formats.h"
#include "shell/ui/HelpMenu.h"
#include "data/ClientsTable.h"
#include "data/EmployeesTable.h"
#include "data/TimesTable.h"
#include "platform/ErrorReport.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "reference/ui/Client.h"
#include "reference/ui/EmployeeForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace tempolog {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::placeTwips;

namespace {

const QString kCancelQuestion = QStringLiteral(
    "You are about to cancel the timing of this task.  Do you really want to do this?");
const QString kSessionQuestion = QStringLiteral(
    "This Windows session is closing and a task is in progress.  Do you wish to continue the "
    "timing of the current task after Windows restarts?");
const QString kResumeQuestion = QStringLiteral(
    "A task was cancelled when Windows was last ended.  Do you wish to continue the timing of "
    "the task?");
const QString kTimerCaption = QStringLiteral("Tempolog 96");

const char *const kButtonHints[5] = {"Start/Stop Timer", "Edit Clients", "View Reports", "Exit",
                                     "Edit Employees"};

// The surface's layout is in twips; the status bar sits below it.
constexpr int kWindowWidthTwips = 4875;
constexpr int kSurfaceHeightTwips = 3510;

QStringList sortedCaseInsensitive(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Each entry carries its EmployeeID, so the latest row's employee is found
// in the list without asking the database again.
void addEmployees(QComboBox *list, const Database &db)
{
    for (const EmployeeName &e : EmployeesTable(db).names())
        list->addItem(e.name, e.id);
}

} // namespace

TimerForm::TimerForm(AppContext &context, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_context(context),
      m_boxes(context.services.dialogs, platform::ActivationFilter::Returns::FromAnyWindow, this),
      m_alarms(new AlarmSwitch(context, *this, this, m_boxes))
{
    setObjectName(QStringLiteral("TimerForm"));
    setWindowTitle(kTimerCaption);
    buildControls();
    buildMenus();
    buildStatusBar();
    resize(platform::twipsToPixelsX(kWindowWidthTwips),
           menuBar()->sizeHint().height() + platform::twipsToPixelsY(kSurfaceHeightTwips) +
               StatusBar1->sizeHint().height());
}

TimerForm::~TimerForm() = default;

QLabel *TimerForm::addLabel(const QString &name, const QString &caption, int left, int top,
                            int width)
{
    auto *label = new QLabel(caption, m_surface);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    placeTwips(label, left, top, width, 255);
    return label;
}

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

void TimerForm::buildControls()
{
    auto *outer = new QWidget(this);
    auto *layout = new QVBoxLayout(outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *surface = new QWidget(outer);
    surface->setObjectName(QStringLiteral("Surface"));
    platform::paintColour(surface, QColor(0, 192, 192));
    surface->setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    surface->setMinimumHeight(platform::twipsToPixelsY(kSurfaceHeightTwips));
    layout->addWidget(surface, 1);
    setCentralWidget(outer);
    m_surface = surface;
    auto onSurface = [surface](QWidget *w) { w->setParent(surface); };

    Label4 = addLabel(QStringLiteral("Label4"), tr("Employee"), 0, 120, 855);
    EmployeeList = new QComboBox;
    EmployeeList->setObjectName(QStringLiteral("EmployeeList"));
    ClientLabel = addLabel(QStringLiteral("ClientLabel"), tr("Client"), 240, 600, 615);
    ClientList = new QComboBox;
    ClientList->setObjectName(QStringLiteral("ClientList"));
    for (QComboBox *combo : {EmployeeList, ClientList}) {
        onSurface(combo);
        combo->setEditable(false);
        combo->setMaxVisibleItems(20);
    }
    placeTwips(EmployeeList, 960, 120, 3645, 315);
    placeTwips(ClientList, 960, 600, 3645, 315);

    ProjectLabel = addLabel(QStringLiteral("ProjectLabel"), tr("Project"), 240, 1080, 615);
    Project = new QLineEdit;
    Project->setObjectName(QStringLiteral("Project"));
    TaskLabel = addLabel(QStringLiteral("TaskLabel"), tr("Task"), 240, 1560, 615);
    Task = new QLineEdit;
    Task->setObjectName(QStringLiteral("Task"));
    for (QLineEdit *box : {Project, Task}) {
        onSurface(box);
        box->installEventFilter(this); // selects the whole text on focus
    }
    placeTwips(Project, 960, 1080, 3645, 300);
    placeTwips(Task, 960, 1560, 3645, 300);

    StartLabel = addLabel(QStringLiteral("StartLabel"), tr("Start"), 240, 2040, 615);
    StartTime = addShownBox(QStringLiteral("StartTime"), 960, 2040, 1000);
    Billable = new QCheckBox(tr("Billable"));
    Billable->setObjectName(QStringLiteral("Billable"));
    onSurface(Billable);
    placeTwips(Billable, 2040, 2040, 975, 195);
    DateLabel = addLabel(QStringLiteral("DateLabel"), tr("Date"), 2880, 2040, 615);
    DateToday = addShownBox(QStringLiteral("DateToday"), 3600, 2040, 1000);
    Label2 = addLabel(QStringLiteral("Label2"), tr("End"), 240, 2520, 615);
    EndTime = addShownBox(QStringLiteral("EndTime"), 960, 2520, 1000);
    Label3 = addLabel(QStringLiteral("Label3"), tr("Hours"), 3120, 2520, 615);
    Hours = addShownBox(QStringLiteral("Hours"), 3840, 2520, 765);

    struct ButtonPlace {
        const char *caption;
        int left, top, width, height;
    };
    const ButtonPlace places[5] = {{"", 2400, 2280, 600, 600},
                                   {"&Clients", 960, 3000, 735, 375},
                                   {"&Hours", 3000, 3000, 735, 375},
                                   {"E&xit", 3840, 3000, 795, 375},
                                   {"&Employees", 1800, 3000, 1095, 375}};
    for (int i = 0; i < 5; ++i) {
        SSCommand1[i] = new QPushButton(tr(places[i].caption));
        onSurface(SSCommand1[i]);
        SSCommand1[i]->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        placeTwips(SSCommand1[i], places[i].left, places[i].top, places[i].width,
                   places[i].height);
        connect(SSCommand1[i], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
    }
    SSCommand1[0]->setIcon(QIcon(QStringLiteral(":/icons/start.svg")));
    SSCommand1[0]->setIconSize(platform::twipsSize(420, 420));
    SSCommand1[0]->setToolTip(tr("Start/Stop Timer"));

    connect(EmployeeList, &QComboBox::currentIndexChanged, this, &TimerForm::employeeSelected);
    connect(ClientList, &QComboBox::currentIndexChanged, this, &TimerForm::clientSelected);
}

void TimerForm::buildMenus()
{
    using platform::addMenu;
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &shortcut, const std::function<void()> &run) {
        return platform::addMenuItem(menu, caption, name, shortcut, run);
    };
    auto click = [this](int button) { return [this, button] { SSCommand1_Click(button); }; };
    auto later = [this](const QString &what) { return [this, what] { notYetAvailable(what); }; };
    auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    FileMenu = addMenu(menuBar(), tr("&File"), "FileMenu");
    ImportMenuItem = item(FileMenu, "ImportMenuItem", tr("&Import"),
                          QKeySequence(Qt::CTRL | Qt::Key_I), later(tr("Import")));
    FloatMenuItem = item(FileMenu, "FloatMenuItem", tr("&On Top"),
                         QKeySequence(Qt::CTRL | Qt::Key_F), [this] { toggleOnTop(); });
    FloatMenuItem->setCheckable(true);
    separator(FileMenu, "Separator");
    FileExit = item(FileMenu, "FileExit", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_F4), click(3));

    EditMenu = addMenu(menuBar(), tr("&Edit"), "EditMenu");
    EmployeeMenuItem = item(EditMenu, "EmployeeMenuItem", tr("&Employees"),
                            QKeySequence(Qt::CTRL | Qt::Key_E), click(4));
    ClientMenuItem = item(EditMenu, "ClientMenuItem", tr("&Clients"),
                          QKeySequence(Qt::CTRL | Qt::Key_C), click(1));
    separator(EditMenu, "Separator2");
    AlarmMenuItem = item(EditMenu, "AlarmMenuItem", tr("&Alarms"),
                         QKeySequence(Qt::CTRL | Qt::Key_A), [this] { m_alarms->showEditor(); });

    ViewMenu = addMenu(menuBar(), tr("&View"), "ViewMenu");
    HoursMenuItem = item(ViewMenu, "HoursMenuItem", tr("&Hours"), QKeySequence(Qt::CTRL | Qt::Key_H),
                         click(2));
    separator(ViewMenu, "Separator3");
    OptionsMenuItem = ViewMenu->addMenu(tr("&Options"));
    OptionsMenuItem->setObjectName(QStringLiteral("OptionsMenuItem"));
    OptionsSubMenu = item(OptionsMenuItem, "OptionsSubMenu", tr("Data &Location"),
                          QKeySequence(Qt::CTRL | Qt::Key_L), later(tr("Data Location")));

    addHelpMenu(menuBar(), this, "main", "AboutTimer");
}

void TimerForm::buildStatusBar()
{
    using Panel = platform::PanelStatusBar::Panel;
    using Kind = platform::PanelStatusBar::Kind;
    StatusBar1 = new platform::PanelStatusBar(
        m_context.services.clock,
        {Panel{Kind::Text, 1890, true, Qt::AlignLeft, QString()},
         Panel{Kind::Text, 900, false, Qt::AlignLeft, QStringLiteral("Alarm: Off")},
         Panel{Kind::Time, 900, false, Qt::AlignHCenter, QString()},
         Panel{Kind::Date, 900, false, Qt::AlignHCenter, QString()}},
        centralWidget());
    centralWidget()->layout()->addWidget(StatusBar1);
    auto *hints = new platform::StatusHints(StatusBar1, m_surface);
    for (int i = 0; i < 5; ++i)
        hints->show(SSCommand1[i], tr(kButtonHints[i]));

    connect(StatusBar1, &platform::PanelStatusBar::pressed, this, [this](int button, int x, int y) {
        LastBarButton = button;
        LastBarX = x;
        LastBarY = y;
    });
    connect(StatusBar1, &platform::PanelStatusBar::panelClicked, this,
            &TimerForm::showPopupForPress);
    connect(StatusBar1, &platform::PanelStatusBar::mouseMovedTwips, this, [this](int x, int y) {
        // The region over the alarm panel.
        const bool overAlarmPanel = x >= 1920 && x <= 2820 && y <= 240;
        setHint(overAlarmPanel ? tr("Right-click for options") : QString());
    });
}

// ---- Loading ------------------------------------------------------------

void TimerForm::load()
{
    const platform::BusyPointer busy;
    m_context.state.startupDirectory = QDir::currentPath();
    platform::centerForm(this);
    try {
        openDataDirectory(m_context, m_context.state.startupDirectory);
        fillLists();
        addFirstTimesRow(m_context.db());
        showLatestRow();
        setOnTop(readOnTopSetting(m_context.settings));
    } catch (const AppError &error) {
        // The window shows whatever was filled so far.
        showError(error);
    }
}

void TimerForm::fillLists()
{
    {
        const QSignalBlocker blocker(EmployeeList);
        EmployeeList->clear();
        addEmployees(EmployeeList, m_context.db());
        EmployeeList->setCurrentIndex(-1);
    }
    refillClients();
}

void TimerForm::showLatestRow()
{
    const std::optional<TimeEntry> row = TimesTable(m_context.db()).latest();
    if (!row)
        return;
    if (row->employeeId) {
        const int employee = EmployeeList->findData(*row->employeeId);
        if (employee >= 0)
            EmployeeList->setCurrentIndex(employee);
    }
    StartTime->setText(row->start ? formats::timeAmPm(row->start->time()) : QString());
    EndTime->setText(row->end ? formats::timeAmPm(row->end->time()) : QString());
    Hours->setText(row->hours ? formats::hours(*row->hours) : QString());
    DateToday->setText(row->dateToday ? formats::dateShort(*row->dateToday) : QString());
    Billable->setChecked(row->billable);
}

// ---- Lists ---------------------------------------------------------------

void TimerForm::employeeSelected(int index)
{
    // The employee window refills the list disabled: its selection is not a choice.
    if (!EmployeeList->isEnabled() || index < 0)
        return;
    try {
        if (m_context.state.alarmsOn)
            m_alarms->toggleAlarms();
        const QString name = EmployeeList->itemText(index);
        const std::optional<qint64> id = EmployeesTable(m_context.db()).idForName(name);
        if (!id)
            throw AppError(ErrorCode::ItemNotFound, QStringLiteral("Employee '%1'.").arg(name));
        m_context.state.currentEmployeeId = *id;
        const std::optional<LatestWork> latest = TimesTable(m_context.db()).latestForEmployee(*id);
        if (!latest)
            return;
        if (latest->client.isEmpty())
            showWorkWithoutClient(*latest);
        else
            selectClientByName(latest->client);
    } catch (const AppError &error) {
        showError(error);
    }
}

void TimerForm::showWorkWithoutClient(const LatestWork &work)
{
    // A task timed with no client chosen: no client to show, and none missing
    // from the list to report.
    ClientList->setCurrentIndex(-1);
    Project->setText(work.project);
    Task->setText(work.task);
}

void TimerForm::selectClientByName(const QString &name)
{
    const int index = indexOfName(ClientList, name);
    if (index < 0)
        throw AppError(ErrorCode::ItemNotFound, QStringLiteral("Client '%1'.").arg(name));
    choose(ClientList, index);
}

int TimerForm::indexOfName(const QComboBox *list, const QString &name)
{
    return list->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void TimerForm::choose(QComboBox *list, int index)
{
    // Choosing the entry already shown is still a choice: its cascade runs.
    if (index != list->currentIndex())
        list->setCurrentIndex(index);
    else if (list == EmployeeList)
        employeeSelected(index);
    else
        clientSelected(index);
}

void TimerForm::clientSelected(int index)
{
    if (index < 0)
        return;
    try {
        const std::optional<LatestWork> latest = TimesTable(m_context.db()).latestForEmployeeAndClient(
            m_context.state.currentEmployeeId, ClientList->itemText(index));
        if (!latest)
            return;
        Project->setText(latest->project);
        Task->setText(latest->task);
    } catch (const AppError &error) {
        showError(error);
    }
}

void TimerForm::refillClients()
{
    const QSignalBlocker blocker(ClientList);
    ClientList->clear();
    ClientList->addItems(sortedCaseInsensitive(ClientsTable(m_context.db()).names()));
    ClientList->setCurrentIndex(-1); // a refilled list shows no client until one is chosen
}

void TimerForm::chooseClient(const QString &clientName)
{
    const int index = indexOfName(ClientList, clientName);
    if (index < 0)
        // The client is gone or was never chosen: show no client rather than a wrong one.
        ClientList->setCurrentIndex(-1);
    else
        choose(ClientList, index);
}

void TimerForm::refillEmployeesKeepingPosition()
{
    const int position = EmployeeList->currentIndex();
    EmployeeList->setEnabled(false);
    EmployeeList->clear();
    addEmployees(EmployeeList, m_context.db());
    // A position past the end (the last employees were deleted) selects nothing.
    EmployeeList->setCurrentIndex(position < EmployeeList->count() ? position : -1);
    EmployeeList->setEnabled(true);
}

// ---- Timing --------------------------------------------------------------

bool TimerForm::isRunning() const
{
    return m_pendingStart.has_value();
}

void TimerForm::startStop()
{
    if (isRunning())
        stopTask();
    else
        startTask(); // also the first click on a new database, where nothing is pending
}

void TimerForm::startTask()
{
    const QDateTime now = m_context.services.clock.now();
    m_pendingStart = now;
    m_pendingDate = now.date();
    StartTime->setText(formats::timeAmPm(now.time()));
    DateToday->setText(formats::dateShort(now.date()));
    EndTime->clear();
    Hours->clear();
    SSCommand1[0]->setIcon(QIcon(QStringLiteral(":/icons/stop.svg")));
}

void TimerForm::stopTask()
{
    const QDateTime now = m_context.services.clock.now();
    const QString hoursText = formats::hours(formats::elapsedHours(*m_pendingStart, now));
    EndTime->setText(formats::timeAmPm(now.time()));
    Hours->setText(hoursText);
    TimeEntry entry;
    entry.employeeId = m_context.state.currentEmployeeId;
    entry.client = ClientList->currentText();
    entry.project = Project->text();
    entry.task = Task->text();
    entry.dateToday = m_pendingDate;
    entry.start = m_pendingStart;
    entry.end = now;
    entry.hours = hoursText.toDouble();
    entry.billable = Billable->isChecked();
    try {
        TimesTable(m_context.db()).insert(entry);
    } catch (const AppError &error) {
        // The timed task must not be lost: it keeps running, and the next Stop saves it.
        EndTime->clear();
        Hours->clear();
        showError(error);
        return;
    }
    m_pendingStart.reset();
    SSCommand1[0]->setIcon(QIcon(QStringLiteral(":/icons/start.svg")));
    // The session went on after all and the carried task is saved: nothing to resume.
    if (m_sessionEnd == SessionEnd::Carried)
        clearCarriedTask(m_context.settings);
    m_sessionEnd = SessionEnd::Undecided;
}

bool TimerForm::askCancelTiming()
{
    return m_boxes.message({kCancelQuestion, kStandardErrorTitle, Icon::Critical, Buttons::YesNo,
                            Answer::No}) == Answer::Yes;
}

void TimerForm::exitClicked()
{
    if (!isRunning()) {
        close();
        return;
    }
    if (!askCancelTiming())
        return;
    // Ends at once: the pending row is dropped and the closing steps do not run.
    // A task carried over a session end that did not come is cancelled too.
    if (m_sessionEnd == SessionEnd::Carried)
        clearCarriedTask(m_context.settings);
    m_closing = true;
    m_pendingStart.reset();
    endProgram();
}

void TimerForm::endProgram()
{
    Q_EMIT programEnding();
    QCoreApplication::exit(0);
}

// ---- Buttons -------------------------------------------------------------

void TimerForm::SSCommand1_Click(int index)
{
    // Over this window only: the windows and boxes the click opens keep the normal pointer.
    platform::BusyWindowPointer busy(this);
    QCoreApplication::processEvents();
    try {
        switch (index) {
        case 0: startStop(); break;
        case 1: openClients(); break;
        case 2: openHours(); break;
        case 3: exitClicked(); break;
        case 4: openEmployees(busy); break;
        default: break;
        }
    } catch (const AppError &error) {
        showError(error);
    }
}

void TimerForm::openClients()
{
    giveUpOnTop();
    m_context.state.currentClientName = ClientList->currentText();
    Client clients(m_context, *this, this);
    clients.exec(); // its Close command takes On Top back; its close box does not
}

void TimerForm::openEmployees(platform::BusyWindowPointer &busy)
{
    // The employee window makes itself topmost; On Top is left as it is.
    busy.release();
    EmployeeForm employees(m_context, *this, this);
    employees.exec();
}

void TimerForm::openHours()
{
    giveUpOnTop();
    notYetAvailable(tr("Hours"));
    restoreOnTop();
}

void TimerForm::notYetAvailable(const QString &what)
{
    m_boxes.message(
        {tr("%1 is not yet available in this version of Tempolog.").arg(what), platform::kProgramTitle,
         Icon::Information, Buttons::Ok, Answer::Ok});
}

// ---- On Top --------------------------------------------------------------

void TimerForm::setOnTop(bool on)
{
    platform::setTopmost(this, on);
    FloatMenuItem->setChecked(on);
}

void TimerForm::toggleOnTop()
{
    // The action has already flipped its tick; the window follows it.
    setOnTop(FloatMenuItem->isChecked());
}

void TimerForm::giveUpOnTop()
{
    if (!FloatMenuItem->isChecked())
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
    StatusBar1->setPanelText(1, hint); // writes only when the text differs
}

void TimerForm::setAlarmPanel(const QString &text)
{
    StatusBar1->setPanelText(2, text);
}

void TimerForm::setMainWindowShown(bool shown)
{
    setVisible(shown);
}

QString TimerForm::employeeName() const
{
    return EmployeeList->currentText();
}

AlarmPopup *TimerForm::alarmPopup() const
{
    return m_alarms->popup();
}

bool TimerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == Project || watched == Task)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // After the focus change settles, or a mouse click would undo the selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

QPoint TimerForm::alarmPopupPosition() const
{
    const QPoint bar = StatusBar1->mapTo(centralWidget(), QPoint(0, 0));
    const int x = LastBarX + platform::pixelsToTwipsX(frameGeometry().x() + bar.x());
    const int y = LastBarY + platform::pixelsToTwipsY(frameGeometry().y() + bar.y()) +
                  platform::pixelsToTwipsY(StatusBar1->height());
    return QPoint(x / platform::twipsPerPixelX() + 5, y / platform::twipsPerPixelY() + 25);
}

void TimerForm::showPopupForPress(int panel)
{
    if (panel != 2 || LastBarButton != 2)
        return;
    m_alarms->openPopup(alarmPopupPosition());
}

// ---- Closing, the end of the session, resumption ---------------------------

void TimerForm::closingSteps()
{
    m_closing = true;
    writeOnTopSetting(m_context.settings, FloatMenuItem->isChecked());
    m_alarms->closeAll();
}

void TimerForm::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        const bool decided = m_sessionEnd != SessionEnd::Undecided;
        if (isRunning() && !decided && !askCancelTiming()) {
            event->ignore();
            return;
        }
        m_pendingStart.reset();
        closingSteps();
    }
    event->accept();
    QMainWindow::closeEvent(event);
}

void TimerForm::carryTaskOver()
{
    CarriedTask{EmployeeList->currentText(),
                ClientList->currentText(),
                Project->text(),
                Task->text(),
                DateToday->text() + QLatin1Char(' ') + StartTime->text(),
                DateToday->text(),
                Billable->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}
        .write(m_context.settings);
}

bool TimerForm::sessionEndCheck(bool canAsk)
{
    if (!isRunning() || m_sessionEnd != SessionEnd::Undecided)
        return true;
    const bool carry =
        !canAsk || m_boxes.message({kSessionQuestion, kStandardErrorTitle, Icon::Question,
                                    Buttons::YesNo, Answer::Yes}) == Answer::Yes;
    if (carry)
        carryTaskOver();
    else if (!askCancelTiming())
        return false; // the window stays, and so does the session
    // The task keeps running until the window really closes: another program
    // may still cancel the end of the session.
    m_sessionEnd = carry ? SessionEnd::Carried : SessionEnd::Dropped;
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
    if (isRunning() && m_sessionEnd == SessionEnd::Undecided)
        carryTaskOver();
    m_pendingStart.reset();
    if (!m_closing)
        closingSteps();
    endProgram();
}

bool TimerForm::event(QEvent *event)
{
    if (m_boxes.isActivation(*event, QApplication::activeWindow()))
        QTimer::singleShot(0, this, &TimerForm::Form_Activate);
    return QMainWindow::event(event);
}

void TimerForm::Form_Activate()
{
    // The task this window carried is still running here: nothing to resume.
    if (m_sessionEnd == SessionEnd::Carried || !carriedTaskPending(m_context.settings))
        return;
    const Answer answer = m_boxes.message(
        {kResumeQuestion, kTimerCaption, Icon::Question, Buttons::YesNo, Answer::Yes});
    if (answer == Answer::Yes)
        resumeCarriedTask();
    clearCarriedTask(m_context.settings);
}

void TimerForm::resumeCarriedTask()
{
    const CarriedTask carried = CarriedTask::read(m_context.settings);
    QStringList notFound;
    // An empty name was no choice when the task was carried: nothing to restore or report.
    if (!carried.user.isEmpty()) {
        const int employee = indexOfName(EmployeeList, carried.user);
        if (employee < 0)
            notFound.append(tr("the employee \"%1\"").arg(carried.user));
        else
            choose(EmployeeList, employee);
    }
    if (!carried.client.isEmpty()) {
        const int client = indexOfName(ClientList, carried.client);
        if (client < 0)
            notFound.append(tr("the client \"%1\"").arg(carried.client));
        else
            choose(ClientList, client);
    }
    Project->setText(carried.project);
    Task->setText(carried.task);

    startTask();
    const QDate today = m_context.services.clock.today();
    if (const auto start = carried.start(today)) {
        m_pendingStart = *start;
        StartTime->setText(formats::timeAmPm(start->time()));
        // The date belongs to the carried start; a start that cannot be read
        // keeps the task on today, where it now starts.
        m_pendingDate = carried.date(today).value_or(start->date());
        DateToday->setText(formats::dateShort(m_pendingDate));
    } else {
        notFound.append(tr("the start time \"%1\"").arg(carried.startTime));
    }
    Billable->setChecked(carried.isBillable());

    if (!notFound.isEmpty())
        m_boxes.message(
            {tr("The task was resumed, but %1 could not be found.  Please check the task before you stop it.")
                 .arg(notFound.join(tr(" and "))),
             kTimerCaption, Icon::Information, Buttons::Ok, Answer::Ok});
}

void TimerForm::showError(const AppError &error)
{
    platform::showStandardError(m_boxes, error);
}

} // namespace tempolog
