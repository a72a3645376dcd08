#pragma once

#include "platform/ActivationFilter.h"
#include "platform/Services.h"

#include <QTimer>
#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace platform {
class PanelStatusBar;
class SpinButton;
class StatusHints;
} // namespace platform

namespace tempolog {

struct AppContext;
class AlarmSwitch;
class AppError;
class BoundDataView;
class MainWindowLink;

// "Alarms": the alarms of the employee chosen when the window loaded, in the
// order they were added, each edited in place; its light button switches
// monitoring on and off, and its timer drives the alarm check, also while
// the window is hidden.
class AlarmForm : public QWidget {
    Q_OBJECT
public:
    // Throws AppError when the alarms cannot be read.
    AlarmForm(AppContext &context, MainWindowLink &mainWindow, AlarmSwitch &alarmSwitch);
    ~AlarmForm() override;

    static inline const QString kDescriptionPrompt = QStringLiteral("Enter alarm description.");
    static inline const QString kNewAlarmTitle = QStringLiteral("New Alarm");
    static inline const QString kDeleteQuestion
        = QStringLiteral("Are you sure you wish to delete this alarm setting?");
    static inline const QString kDeleteTitle = QStringLiteral("Delete Alarm?");
    static inline const QString kNoAlarms = QStringLiteral("There are no alarms to set.");
    static inline const QString kSoundsTitle = QStringLiteral("Alarm Sounds");
    static inline const QString kSoundsFilter = QStringLiteral("WAV files (*.wav)");
    static constexpr int kCheckIntervalMs = 10000;

    qint64 employeeId() const { return m_employeeId; }
    // The rows of the view (the employee's alarms as stored).
    int rowCount() const;
    // The light button's picture follows the state monitoring is in.
    void showMonitoring(bool on);
    // After the check deleted a fired alarm: re-reads the rows, keeping what
    // is being typed into another alarm.
    void refreshAfterDelete(qint64 deletedAlarmId);
    // Unload: the pending changes are written back, the check stops, the
    // main window shows again. The owner deletes the window afterwards.
    void unload();

Q_SIGNALS:
    // Every tick of the check timer.
    void checkDue();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildOptions(QWidget *surface);
    void buildMenus();
    void buildStatusBar();
    void bindFields();

    void formActivate();
    void showCurrentRow();
    void setEditingEnabled(bool enabled);
    void showTimeAndMonthDay();
    void showRecurrenceControls(int recurrence);
    void fillList();
    void selectInList(qint64 alarmId);
    void listChosen(int row);

    void newAlarm();
    QString defaultSound();
    void chooseWhen(int option);
    void stepTime(int minutes);
    void chooseRecurrence(int recurrence);
    void chooseWeekDay(int entry);
    void stepMonthDay(bool up);
    void selectSound();
    void playSound();
    void deleteAlarm();
    void lightButton();
    void closeCommand();

    void switchMonitoringOff();
    void showError(const AppError &error);
    // Runs a step; an error is shown with the standard error report.
    void attempt(const std::function<void()> &step);

    AppContext &m_context;
    MainWindowLink &m_mainWindow;
    AlarmSwitch &m_switch;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::Services m_services; // the context's, with the boxes above
    qint64 m_employeeId = 0; // fixed when the window loads
    bool m_settingNewAlarm = false; // the new alarm's own "in 10 minutes" keeps monitoring on
    bool m_fillingList = false;
    bool m_unloaded = false;

    BoundDataView *m_view = nullptr;
    QWidget *m_surface = nullptr;
    QListWidget *m_alarmList = nullptr;
    QLineEdit *m_soundName = nullptr;
    QLineEdit *m_soundPath = nullptr;
    QPushButton *m_selectSoundButton = nullptr;
    QPushButton *m_playSoundButton = nullptr;
    QGroupBox *m_whenFrame = nullptr;
    QButtonGroup *m_whenOptions = nullptr;
    QGroupBox *m_recurrenceFrame = nullptr;
    QButtonGroup *m_recurrenceOptions = nullptr;
    QComboBox *m_weekDayList = nullptr;
    platform::SpinButton *m_monthDaySpin = nullptr;
    QLineEdit *m_monthDayBox = nullptr;
    platform::SpinButton *m_hourSpin = nullptr;
    QLineEdit *m_timeBox = nullptr;
    platform::SpinButton *m_minuteSpin = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_lightButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    platform::PanelStatusBar *m_statusBar = nullptr;
    platform::StatusHints *m_hints = nullptr;
    QMenu *m_editMenu = nullptr;
    QTimer m_checkTimer;
};

} // namespace tempolog
