#pragma once

#include "platform/ActivationFilter.h"
#include "platform/ui/ActivationStep.h"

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
class AppError;
class DataView;
class MainWindowLink;

// "Alarms": the alarms of the employee chosen when the window loaded, in the
// order they were added, each edited in place. Every step is written to the
// table at once, so the check, which reads the table, rings what is shown.
// The editing controls wait while no alarm is current (after a delete) until
// one is chosen in the list. What the window asks of monitoring (its light
// button, the edits that switch it off, closing) it signals; AlarmSwitch acts.
class AlarmForm : public QWidget {
    Q_OBJECT
public:
    // Throws AppError when the alarms cannot be read.
    AlarmForm(AppContext &context, MainWindowLink &mainWindow);
    ~AlarmForm() override;

    static inline const QString kDescriptionPrompt = QStringLiteral("Enter alarm description.");
    static inline const QString kNewAlarmTitle = QStringLiteral("New Alarm");
    static inline const QString kDeleteQuestion
        = QStringLiteral("Are you sure you wish to delete this alarm setting?");
    static inline const QString kDeleteTitle = QStringLiteral("Delete Alarm?");
    static inline const QString kNoAlarms = QStringLiteral("There are no alarms to set.");
    static inline const QString kSoundsTitle = QStringLiteral("Alarm Sounds");
    static inline const QString kSoundsFilter = QStringLiteral("WAV files (*.wav)");

    qint64 employeeId() const { return m_employeeId; }
    // The employee's alarms as the list shows them.
    int rowCount() const;
    // The light button's picture and hint follow the state monitoring is in.
    void showMonitoring(bool on);
    // After the check deleted a fired alarm: the list loses it; when it was
    // the current alarm, none is current until one is chosen.
    void alarmRemoved(qint64 alarmId);
    // Writes what a refused write left pending; false when it is refused again.
    bool writePending();
    // Unload: the pending changes are written back, the main window shows
    // again. The owner deletes the window afterwards.
    void unload();

Q_SIGNALS:
    // The light button, with alarms, after the current one was written.
    void toggleRequested();
    // An edit that changes when an alarm rings: monitoring is to go off.
    void switchOffRequested();
    // Close, Ctrl+F4 or the close box.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildOptions(QWidget *surface);
    void buildMenus();
    void buildStatusBar();
    void setFieldFormats();

    void formActivate();
    void showCurrentRow();
    void showNoAlarm();
    void setEditingEnabled(bool enabled);
    void showSound();
    void showTimeAndMonthDay();
    void showRecurrenceControls(int recurrence);
    void fillList();
    void selectInList(qint64 alarmId);
    void listChosen();

    void store(const QString &field, const QVariant &value);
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

    AppContext &m_context;
    MainWindowLink &m_mainWindow;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::ActivationStep m_activation; // formActivate() after each activation
    qint64 m_employeeId = 0; // fixed when the window loads
    bool m_fillingList = false;
    bool m_unloaded = false;

    DataView *m_view = nullptr;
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
};

} // namespace tempolog
