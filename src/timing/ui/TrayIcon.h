#pragma once

#include "data/TimesTable.h"
#include "platform/ui/DesktopTray.h"
#include "timing/TrayMenu.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>
#include <memory>

namespace tempolog {

struct AppContext;
class TimerForm;
class TimingSession;

// The main window's icon in the desktop's tray (a StatusNotifierItem on the
// session bus, or the X11 tray): whether a task runs, the task and its
// elapsed time in the tooltip, and a menu whose acts are the main window's
// own (Start/Stop, Exit with its question), so each rule of the window holds.
// Where the desktop has no tray the icon stays off and closing the window
// ends the program as ever; a tray that comes later gets the icon then, and
// one that goes away gives the window back.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinuteMs = 60000;

    TrayIcon(AppContext &context, const TimingSession &session, TimerForm &window);
    ~TrayIcon() override;

    // The session changed: the icon, the tooltip and the menu follow.
    void showState();
    // The window's close box: with "CloseToTray" set and a tray there, the
    // window goes to the tray (true) and the program runs on.
    bool keepInTray();
    // The tooltip's elapsed time, once a minute.
    void tick();

    // Whether the icon is in a tray now.
    bool isShown() const { return m_icon && m_icon->isVisible(); }
    // Only while it is shown.
    QSystemTrayIcon &icon() { return *m_icon; }
    QMenu &menu() { return m_menu; }

private:
    void followTray(bool there);
    void showIcon();
    void createIcon();
    void refreshRecent();
    void createMenu();
    void showEntries();
    void run(tray::MenuEntry::Act act, int recent);
    void startAgain(int recent);
    void exitProgram();
    void showWindow();
    void scheduleTick();

    AppContext &m_context;
    const TimingSession &m_session;
    TimerForm &m_window;
    const QIcon m_idleIcon; // built once: each build would fill the pixmap cache anew
    const QIcon m_runningIcon;
    QMenu m_menu;
    QAction *m_startStopItem = nullptr;
    QAction *m_recentSeparator = nullptr;
    QVector<QAction *> m_recentItems;
    QAction *m_showItem = nullptr;
    QAction *m_exitItem = nullptr;
    platform::DesktopTray m_tray;
    std::unique_ptr<QSystemTrayIcon> m_icon; // made once a tray is there
    bool m_inTray = false; // the window was closed into the tray
    QTimer m_minute;
    QVector<RecentTask> m_recent; // as the menu shows them
};

} // namespace tempolog
