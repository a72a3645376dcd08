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
    // The menu is read again as it opens: another window may have changed the entries.
    createMenu();
    connect(&m_menu, &QMenu::aboutToShow, this, [this] {
        refreshRecent();
        showEntries();
    });
    m_minute.setSingleShot(true);
    connect(&m_minute, &QTimer::timeout, this, &TrayIcon::tick);
    connect(&m_tray, &platform::DesktopTray::changed, this, &TrayIcon::followTray);
    if (m_tray.isThere())
        showIcon();
    showState();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::followTray(bool there)
{
    if (there) {
        showIcon();
        showState();
        return;
    }
    if (m_icon)
        m_icon->hide();
    // The window must not stay out of reach in a tray that is gone.
    if (m_inTray)
        showWindow();
}

void TrayIcon::showIcon()
{
    if (!m_icon)
        createIcon();
    m_icon->show();
}

void TrayIcon::createIcon()
{
    m_icon = std::make_unique<QSystemTrayIcon>(m_idleIcon);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setContextMenu(&m_menu);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger)
                showWindow();
        });
}

void TrayIcon::showState()
{
    // Without a tray nobody sees the menu: a Stop does not read the recent
    // tasks for it. The menu reads them again as it opens anyway.
    if (isShown()) {
        m_icon->setIcon(m_session.isRunning() ? m_runningIcon : m_idleIcon);
        refreshRecent();
    }
    showEntries();
    tick();
}

void TrayIcon::tick()
{
    if (isShown())
        m_icon->setToolTip(tray::toolTip(m_session, m_context.services.clock.now()));
    scheduleTick();
}

void TrayIcon::scheduleTick()
{
    if (!m_session.isRunning() || !isShown()) {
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

void TrayIcon::createMenu()
{
    // Made once and updated in place: a host showing the menu keeps its entries.
    using Act = tray::MenuEntry::Act;
    const auto add = [this](Act act, int recent = -1) {
        QAction *action = m_menu.addAction(QString());
        connect(action, &QAction::triggered, this, [this, act, recent] { run(act, recent); });
        return action;
    };
    m_startStopItem = add(Act::StartStop);
    m_recentSeparator = m_menu.addSeparator();
    for (int index = 0; index < tray::kRecentTasks; ++index)
        m_recentItems.append(add(Act::StartAgain, index));
    m_menu.addSeparator();
    m_showItem = add(Act::Show);
    m_exitItem = add(Act::Exit);
}

void TrayIcon::showEntries()
{
    using Act = tray::MenuEntry::Act;
    for (QAction *item : std::as_const(m_recentItems))
        item->setVisible(false);
    m_recentSeparator->setVisible(!m_recent.isEmpty());
    for (const tray::MenuEntry &entry : tray::menuEntries(m_session, m_recent, windowWaits())) {
        QAction *item = entry.act == Act::StartStop ? m_startStopItem
            : entry.act == Act::StartAgain          ? m_recentItems.value(entry.recent)
            : entry.act == Act::Show                ? m_showItem
            : entry.act == Act::Exit                ? m_exitItem
                                                    : nullptr;
        if (!item)
            continue;
        item->setText(entry.text);
        item->setEnabled(entry.enabled);
        item->setVisible(true);
    }
}

void TrayIcon::run(tray::MenuEntry::Act act, int recent)
{
    // The entries may be older than the state: each act asks again.
    if (windowWaits()) {
        showWindow();
        return;
    }
    switch (act) {
    case tray::MenuEntry::Act::StartStop:
        m_window.startStop();
        break;
    case tray::MenuEntry::Act::StartAgain:
        startAgain(recent);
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
    if (!tray::closesToTray(m_context.settings) || !isShown()
        || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    // Boxes that close while the window is away must not end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_inTray = true;
    m_window.hide();
    return true;
}

void TrayIcon::showWindow()
{
    QGuiApplication::setQuitOnLastWindowClosed(true);
    m_inTray = false;
    if (m_window.isMinimized() || !m_window.isVisible())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
    if (QWidget *waiting = QApplication::activeModalWidget())
        waiting->activateWindow();
}

} // namespace tempolog
