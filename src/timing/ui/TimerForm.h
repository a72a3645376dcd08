#pragma once

#include "shell/ui/MainWindowLink.h"
#include "platform/ActivationFilter.h"

#include <QDateTime>
#include <QMainWindow>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSessionManager;

namespace platform {
class BusyWindowPointer;
class PanelStatusBar;
}

namespace tempolog {

struct AppContext;
class AlarmPopup;
class AlarmSwitch;
class AppError;
struct LatestWork;

// The main window "Tempolog 96": the stopwatch, the lists and the frame.
class TimerForm : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    explicit TimerForm(AppContext &context, QWidget *parent = nullptr);
    ~TimerForm() override;

    // The load: settings, database, lists, the latest row, On Top.
    void load();

    // A task runs exactly when EndTime is empty.
    bool isRunning() const;

    // SSCommand1(index) clicked, or the menu item standing for it.
    void SSCommand1_Click(int index);
    // Runs every time the window becomes active: offers to resume a carried task.
    void Form_Activate();

    // MainWindowLink
    void refillClients() override;
    void chooseClient(const QString &clientName) override;
    void restoreOnTop() override;
    void refillEmployeesKeepingPosition() override;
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
    bool sessionEndCheck(bool canAsk);

    // Controls, by the names the rest of the program uses.
    QLabel *Label4 = nullptr;
    QComboBox *EmployeeList = nullptr;
    QLabel *ClientLabel = nullptr;
    QComboBox *ClientList = nullptr;
    QLabel *ProjectLabel = nullptr;
    QLineEdit *Project = nullptr;
    QLabel *TaskLabel = nullptr;
    QLineEdit *Task = nullptr;
    QLabel *StartLabel = nullptr;
    QLineEdit *StartTime = nullptr;
    QCheckBox *Billable = nullptr;
    QLabel *DateLabel = nullptr;
    QLineEdit *DateToday = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *EndTime = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Hours = nullptr;
    QPushButton *SSCommand1[5] = {};
    platform::PanelStatusBar *StatusBar1 = nullptr;

    QMenu *FileMenu = nullptr;
    QAction *ImportMenuItem = nullptr;
    QAction *FloatMenuItem = nullptr;
    QAction *FileExit = nullptr;
    QMenu *EditMenu = nullptr;
    QAction *EmployeeMenuItem = nullptr;
    QAction *ClientMenuItem = nullptr;
    QAction *AlarmMenuItem = nullptr;
    QMenu *ViewMenu = nullptr;
    QAction *HoursMenuItem = nullptr;
    QMenu *OptionsMenuItem = nullptr;
    QAction *OptionsSubMenu = nullptr;

    // The last press over the status bar: button (1 left, 2 right, 4 middle), twips.
    int LastBarButton = 0;
    int LastBarX = 0;
    int LastBarY = 0;
    // Where the alarm popup opens for the last press, in screen pixels.
    QPoint alarmPopupPosition() const;
    AlarmPopup *alarmPopup() const;
    AlarmSwitch &alarmSwitch() const { return *m_alarms; }

Q_SIGNALS:
    // The program ends now (Exit with a cancelled task, or a termination signal).
    void programEnding();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    QLabel *addLabel(const QString &name, const QString &caption, int left, int top, int width);
    QLineEdit *addShownBox(const QString &name, int left, int top, int width);

    void fillLists();
    void showLatestRow();
    void setOnTop(bool on);
    void toggleOnTop();
    void giveUpOnTop();

    void startStop();
    void startTask();
    void stopTask();
    void exitClicked();
    bool askCancelTiming();
    void carryTaskOver();
    void closingSteps();

    void employeeSelected(int index);
    void clientSelected(int index);
    void selectClientByName(const QString &name);
    static int indexOfName(const QComboBox *list, const QString &name);
    // Selects an entry of the employee or client list as a user's choice would.
    void choose(QComboBox *list, int index);
    void endProgram();
    void showWorkWithoutClient(const LatestWork &work);

    void openClients();
    void openEmployees(platform::BusyWindowPointer &busy);
    void openHours();
    void notYetAvailable(const QString &what);
    void showPopupForPress(int panel);

    void showError(const AppError &error);
    void setHint(const QString &hint);
    void resumeCarriedTask();

    AppContext &m_context;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    QWidget *m_surface = nullptr; // the window's own background, where the controls sit
    std::optional<QDateTime> m_pendingStart; // the pending, unsaved Times row
    QDate m_pendingDate;                     // its date, shown in DateToday
    bool m_closing = false;       // closing steps done; no more questions
    // What the end of the desktop session decided for the running task.
    enum class SessionEnd { Undecided, Carried, Dropped };
    SessionEnd m_sessionEnd = SessionEnd::Undecided;
    AlarmSwitch *m_alarms; // alarm monitoring, the editor and the popup host
};

} // namespace tempolog
