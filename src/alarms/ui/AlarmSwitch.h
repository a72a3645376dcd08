#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <deque>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace platform {
class Dialogs;
class PanelStatusBar;
} // namespace platform

namespace tempolog {

struct AppContext;
class AlarmForm;
class AlarmMessageForm;
class AlarmPopup;
class AppError;
class MainWindowLink;

// Alarm monitoring for one run: the switch (the only place that changes
// AlarmsOn), the editor's life (loaded while shown or while monitoring is
// on), the 10-second check, the notices of due alarms and the status-bar
// popup's host. The editor only edits: what it asks of monitoring reaches
// the switch as signals.
class AlarmSwitch : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 10000;

    // `mainWindow` is the main window itself (the popup opens over it);
    // `boxes` reports what fails in the main window's requests.
    AlarmSwitch(
        AppContext &context, MainWindowLink &link, QWidget *mainWindow, platform::Dialogs &boxes);
    ~AlarmSwitch() override;

    // Flips monitoring: the light button's picture, the main window's alarm
    // panel, the check's timer; switching off closes the notice and unloads
    // a hidden editor.
    void toggleAlarms();
    // The popup's first entry: switches monitoring when the employee has
    // alarms, else opens the editor to create one.
    void alarmsFromPopup();
    // Shows the editor (the main window's "&Alarms", the popup's "Edit").
    void showEditor();
    // The right-click over the alarm panel: a host made afresh when none is
    // alive. Opened by a key, its first entry is the active one.
    void openPopup(const QPoint &screenPosition, bool byKeyboard = false);
    // The alarm panel's menu without the mouse: Shift+F10 or the Menu key in
    // the main window, outside its text boxes, opens the popup at the panel,
    // and `menu` gains the submenu "Alar&m" with the same entries.
    void addPanelMenu(QMenu *menu, platform::PanelStatusBar &bar, int panel);
    // One tick of the check: every alarm of the employee due in this minute
    // rings once, one notice after the other in added order.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AlarmForm &loadEditor();
    void closeEditor();
    void switchOff();
    void queueDue(const QDateTime &now);
    void ringNext();
    void notify(const QString &message);
    void tellTheDesktop(const QString &message);
    void noticeClosed();
    void afterNotice();
    void report(const AppError &error);

    AppContext &m_context;
    MainWindowLink &m_link;
    QWidget *m_mainWindow;
    platform::Dialogs &m_boxes;
    QPointer<AlarmForm> m_editor;
    QPointer<AlarmMessageForm> m_notice;
    QPointer<AlarmPopup> m_popup;
    QPointer<platform::PanelStatusBar> m_bar; // where the popup opens by a key
    int m_panel = 0;
    QPointer<QAction> m_menuOnOff; // the main window's "On"/"Off"
    QTimer m_checkTimer; // runs while monitoring is on
    bool m_checking = false;
    // The alarms due and not yet shown, by AlarmID, in the order they ring.
    std::deque<qint64> m_waiting;
    // The minute of the last check and the alarms it has queued or rung.
    QDateTime m_minute;
    QSet<qint64> m_rungThisMinute;
    // The alarm whose notice is open, and whether it is "Just Today" (then
    // deleted when its notice closes).
    std::optional<qint64> m_ringing;
    bool m_ringingJustToday = false;
};

} // namespace tempolog
