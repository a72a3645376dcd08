#include "timing/ui/TrayIcon.h"

#include "common/Errors.h"
#include "settings/SettingsStore.h"
#include "shell/AppContext.h"
#include "timing/TimingSession.h"
#include "timing/TrayMenu.h"
#include "timing/ui/TimerForm.h"

#include <QAction>
#include <QApplication>

namespace tempolog {
namespace {

// A window of the program waits for an answer: the main window's buttons are blocked too.
bool windowWaits()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

TrayIcon::TrayIcon(AppContext &context, const TimingSession &session, TimerForm &window)
    : QObject(&window)
    , m_context(context)
    , m_session(session)
    , m_window(window)
    , m_idleIcon(QStringLiteral(":/icons/tempolog.svg"))
    , m_runningIcon(QStringLiteral(":/icons/tempolog-running.svg"))
{
    m_menu.setObjectName(QStringLiteral("TrayMenu"));
    m_icon.setObjectName(QStringLiteral("TrayIcon"));
    m_icon.setIcon(m_idleIcon);
    m_icon.setContextMenu(&m_menu);
    // The menu is read again as it opens: another window may have changed the entries.
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        refreshRecent();
        buildMenu();
    });
    connect(
        &m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger)
                showWindow();
        });
    m_minute.setSingleShot(true);
    connect(&m_minute, &QTimer::timeout, this, &TrayIcon::tick);
    showState();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon.show();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::showState()
{
    m_icon.setIcon(m_session.isRunning() ? m_runningIcon : m_idleIcon);
    refreshRecent();
    buildMenu();
    tick();
}

void TrayIcon::tick()
{
    m_icon.setToolTip(tray::toolTip(m_session, m_context.services.clock.now()));
    scheduleTick();
}

void TrayIcon::scheduleTick()
{
    if (!m_session.isRunning()) {
        m_minute.stop();
        return;
    }
    // At the next minute of the clock, when the elapsed time changes.
    const QTime now = m_context.services.clock.now().time();
    m_minute.start(kMinuteMs - (now.second() * 1000 + now.msec()));
}

void TrayIcon::refreshRecent()
{
    // Without its database the window offers no task; the menu neither.
    m_recent.clear();
    if (!m_context.database)
        return;
    try {
        m_recent = TimesTable(m_context.db()).recentTasks(tray::kRecentTasks);
    } catch (const AppError &) {
        // The menu offers no task to start again; the window's own acts report the store's errors.
    }
}

void TrayIcon::buildMenu()
{
    m_menu.clear();
    const QVector<tray::MenuEntry> entries = tray::menuEntries(m_session, m_recent, windowWaits());
    for (int index = 0; index < entries.size(); ++index) {
        const tray::MenuEntry &entry = entries[index];
        if (entry.act == tray::MenuEntry::Act::Separator) {
            m_menu.addSeparator();
            continue;
        }
        QAction *action = m_menu.addAction(entry.text);
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, [this, entry] {
            // The entries may be older than the state: each act asks again.
            if (windowWaits()) {
                showWindow();
                return;
            }
            switch (entry.act) {
            case tray::MenuEntry::Act::StartStop:
                m_window.startStop();
                break;
            case tray::MenuEntry::Act::StartAgain:
                startAgain(entry.recent);
                break;
            case tray::MenuEntry::Act::Show:
                showWindow();
                break;
            case tray::MenuEntry::Act::Exit:
                exitProgram();
                break;
            case tray::MenuEntry::Act::Separator:
                break;
            }
        });
    }
}

void TrayIcon::startAgain(int recent)
{
    if (recent < 0 || recent >= m_recent.size() || m_session.isRunning())
        return;
    m_window.startAgain(m_recent[recent]);
}

void TrayIcon::exitProgram()
{
    m_window.exitProgram();
    // A window in the tray closes without ending the program by itself.
    if (m_window.isEnding() && !m_window.isVisible())
        QCoreApplication::exit(0);
}

bool TrayIcon::keepInTray()
{
    // Asked again at the close: a tray that went away would leave the window out of reach.
    if (!tray::closesToTray(m_context.settings) || !m_icon.isVisible()
        || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // Boxes that close while the window is away must not end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_window.hide();
    return true;
}

void TrayIcon::showWindow()
{
    QGuiApplication::setQuitOnLastWindowClosed(true);
    if (m_window.isMinimized() || !m_window.isVisible())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
    if (QWidget *waiting = QApplication::activeModalWidget())
        waiting->activateWindow();
}

} // namespace tempolog
