#pragma once

#include "platform/ActivationFilter.h"
#include "platform/ui/ActivationStep.h"
#include "shell/ui/MainWindowLink.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimingSession.h"

#include <QDateTime>
#include <QIcon>
#include <QMainWindow>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;

namespace platform {
class BusyWindowPointer;
class PanelStatusBar;
class StatusHints;
} // namespace platform

namespace tempolog {

struct AppContext;
class AlarmPopup;
class AlarmSwitch;
class LongTaskWatch;
class TimeAwayWatch;
class TrayIcon;
struct RecentTask;
struct WatchedTask;
class AppError;

// The main window "Tempolog 96": the stopwatch, the lists and the frame.
class TimerForm : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    explicit TimerForm(AppContext &context, QWidget *parent = nullptr);
    ~TimerForm() override;

    // The load: settings, database, lists, the latest row, On Top. Its
    // reports open over `reportOver` when given (the splash, still up).
    void load(QWidget *reportOver = nullptr);

    // A task runs exactly when EndTime is empty.
    bool isRunning() const;

    // The buttons, and the menu items standing for them. Each runs with the
    // busy pointer over this window; its errors reach the standard error report.
    void startStop();
    void openClients();
    void openHours();
    void exitProgram();
    void openEmployees();
    // The tray's recent task: chosen as the lists would choose it, then started.
    void startAgain(const RecentTask &task);
    // Runs every time the window becomes active: offers to resume a task carried
    // over the end of a session, or left by a copy that no longer runs.
    void onActivated();

    // MainWindowLink
    void refillClients() override;
    void chooseClient(const QString &clientName) override;
    void restoreOnTop() override;
    void refillEmployeesKeepingChoice() override;
    void setAlarmPanel(const QString &text) override;
    void setMainWindowShown(bool shown) override;
    QString employeeName() const override;

    // The end of the desktop session: ask when the session manager allows it,
    // carry the task over without asking when it does not.
    void sessionEnding(QSessionManager &manager);
    // SIGTERM, SIGHUP or SIGINT: nobody may be there to answer; a running
    // task is carried over, then the program ends.
    void terminationRequested();
    // The session check itself: false when the user keeps the task and the session.
    // Every request decides afresh from what the window shows now.
    bool sessionEndCheck(bool canAsk);
    // The closing steps ran or the program is ending: nothing more is asked or written.
    bool isEnding() const { return m_closing; }

    // The last press over the status bar: button (1 left, 2 right, 4 middle), in twips.
    struct BarPress {
        int button = 0;
        int x = 0;
        int y = 0;
    };
    BarPress lastBarPress() const { return m_lastBarPress; }
    // Where the alarm popup opens for the last press, in screen pixels.
    QPoint alarmPopupPosition() const;
    AlarmPopup *alarmPopup() const;
    AlarmSwitch &alarmSwitch() const { return *m_alarms; }

    // The timer for requests from outside the window (scripts, over the
    // session bus): `act` changes the session as a click would, and the
    // window shows it after, as after a click. A failure of the database is
    // reported as a click's is, once the caller has had it. Refused
    // (CommandFailure) while one of the window's boxes waits for an answer.
    const TimingSession &session() const { return m_session; }
    void actOnTimer(const std::function<void(TimingSession &)> &act);
    LongTaskWatch &longTaskWatch() const { return *m_longTasks; }
    TimeAwayWatch &timeAwayWatch() const { return *m_timeAway; }
    TrayIcon &trayIcon() const { return *m_tray; }

Q_SIGNALS:
    // The program ends now (Exit with a cancelled task, or a termination signal).
    void programEnding();
    // The boxes show the session anew (it may have changed).
    void sessionShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSurface();
    platform::StatusHints *buildStatusBar();
    void buildControls(platform::StatusHints &hints);
    void buildMenus();
    QLineEdit *addShownBox(const QString &name, int left, int top, int width);
    // The button's command with the busy pointer over this window and errors reported.
    void runCommand(const std::function<void(platform::BusyWindowPointer &)> &command);

    // The load's steps after the database opened: the lists, the latest row, On Top.
    void showData();
    // After a load that could not read the data: those steps once it can be
    // read. True when they ran now; throws what stands in the way.
    bool showDataNowReadable();
    // The same without a word when the data still cannot be read.
    void showDataIfReadable();
    void fillLists();
    void showLatestRow();
    void setOnTop(bool on);
    void toggleOnTop();
    void giveUpOnTop();

    void startTask();
    // Stops the running task at `end` and saves it; false when it could not be saved.
    bool stopTaskAt(const QDateTime &end);
    void closeStoppedTaskNotices();
    std::optional<WatchedTask> runningTask() const;
    // Every box from the session: what is shown is what is saved.
    void showSession();
    void showNote(const QString &text);
    // Once per task, at its start: its record could not be written.
    void noteUnkeptRecord();
    bool askCancelTiming();
    void closingSteps();

    void employeeSelected(int index);
    void clientSelected(int index);
    // A client is found by its name in any case, as the store compares names.
    int indexOfClient(const QString &name) const;
    void endProgram();
    // Drops a running task unasked and ends without the closing steps.
    void endAtOnce();

    void showPopupForPress(int panel);

    void setHint(const QString &hint);
    // True when the question was asked and the program is ending or the task was resumed.
    bool offerCarriedTask();
    void offerLeftBehindTasks();
    bool askToResume();
    void resume(const TaskToResume &task);

    AppContext &m_context;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::ActivationStep m_activation; // onActivated() after each activation
    QWidget *m_surface = nullptr; // the window's own background, where the controls sit
    bool m_closing = false; // closing steps done; no more questions
    bool m_loaded = false; // load() has returned
    bool m_dataShown = false; // the lists were filled from the database
    bool m_exitChosen = false; // Exit closes the window: the program ends, never into the tray
    AlarmSwitch *m_alarms; // alarm monitoring, the editor and the popup host
    LongTaskWatch *m_longTasks; // the question about a task left running
    TimeAwayWatch *m_timeAway; // the question about time away from the desktop
    RunningTaskRecords m_records;
    TimingSession m_session; // the task, the choices and the carry; the boxes show it
    TrayIcon *m_tray; // the icon in the desktop's tray; it shows the session
    const QIcon m_startIcon; // built once: each build would fill the pixmap cache anew
    const QIcon m_stopIcon;
    BarPress m_lastBarPress;

    QComboBox *m_employeeList = nullptr;
    QComboBox *m_clientList = nullptr;
    QLineEdit *m_project = nullptr;
    QLineEdit *m_task = nullptr;
    QLineEdit *m_startTime = nullptr;
    QCheckBox *m_billable = nullptr;
    QLineEdit *m_dateToday = nullptr;
    QLineEdit *m_endTime = nullptr;
    QLineEdit *m_hours = nullptr;
    QPushButton *m_startStopButton = nullptr;
    platform::PanelStatusBar *m_statusBar = nullptr;
    QAction *m_onTopItem = nullptr;
};

} // namespace tempolog
