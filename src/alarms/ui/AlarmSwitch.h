#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <optional>
#include <utility>

class QPoint;
class QWidget;

namespace platform {
class Dialogs;
}

namespace tempolog {

struct AppContext;
class AlarmForm;
class AlarmMessageForm;
class AlarmPopup;
class AppError;
class MainWindowLink;

// Alarm monitoring for one run: the switch (the only place that changes
// AlarmsOn), the editor's life (loaded while shown or while monitoring is
// on), the check on every tick of the editor's timer, the notice of a due
// alarm and the status-bar popup's host.
class AlarmSwitch : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is the main window itself (the popup opens over it);
    // `boxes` reports what fails in the main window's requests.
    AlarmSwitch(
        AppContext &context, MainWindowLink &link, QWidget *mainWindow, platform::Dialogs &boxes);
    ~AlarmSwitch() override;

    // Flips monitoring: the light button's picture, the main window's alarm
    // panel; switching off closes the notice and unloads a hidden editor.
    void toggleAlarms();
    // The popup's first entry: switches monitoring when the employee has
    // alarms, else opens the editor to create one.
    void alarmsFromPopup();
    // Shows the editor (the main window's "&Alarms", the popup's "Edit").
    void showEditor();
    // The right-click over the alarm panel: a host made afresh when none is alive.
    void openPopup(const QPoint &screenPosition);
    // One tick of the check: the first due alarm of the employee, in added
    // order, is notified. A tick while a "Just Today" notice waits is skipped.
    void checkAlarms();
    // Unloads the editor: its pending changes are written back.
    void unloadEditor();
    // The end of the program: the editor and the popup host go, and an open
    // notice with them.
    void closeAll();

    // Each none while it does not exist.
    AlarmForm *editor() const;
    AlarmMessageForm *notice() const;
    AlarmPopup *popup() const;

private:
    AlarmForm &loadEditor();
    void notify(const QString &message);
    void tellTheDesktop(qint64 alarmId, const QDateTime &now, const QString &message);
    void noticeClosed();
    void finishJustToday();
    void report(const AppError &error);

    AppContext &m_context;
    MainWindowLink &m_link;
    QWidget *m_mainWindow;
    platform::Dialogs &m_boxes;
    QPointer<AlarmForm> m_editor;
    QPointer<AlarmMessageForm> m_notice;
    QPointer<AlarmPopup> m_popup;
    bool m_checking = false;
    // The fired "Just Today" alarm whose notice is open: deleted when it closes.
    std::optional<qint64> m_waitingOn;
    std::pair<qint64, QDateTime> m_lastDesktopNotice; // the alarm and the minute last sent
};

} // namespace tempolog
