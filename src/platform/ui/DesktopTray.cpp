/*
 * Keeps one answer, whether a tray is there, and emits changed only when it flips. Bus events
 * about the watcher or its host lead to askWatcher, which reads the state afresh instead of
 * trusting the event, and note compares it with the last one. An X11 tray found at construction
 * settles the answer as yes, and the watcher is then not asked.
 */
#include "platform/ui/DesktopTray.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QTimer>

// Xlib's macros (None, Bool, Status...) come last, after every Qt header.
#include <X11/Xlib.h>

namespace platform {
namespace {

const QString kWatcherInterface = DesktopTray::kWatcher;
constexpr int kAskMs = 2000; // a watcher that does not answer in this is no tray
// A watcher may take its name a moment before it answers on it.
constexpr int kAskAgainMs = 1000;

} // namespace

DesktopTray::DesktopTray(QObject *parent)
    : QObject(parent)
    , m_bus(QDBusConnection::sessionBus())
    , m_watcher(kWatcher, m_bus,
          QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration)
    , m_x11Tray(x11TrayShown())
{
    connect(&m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        askWatcher();
        if (!m_there)
            QTimer::singleShot(kAskAgainMs, this, &DesktopTray::askWatcher);
    });
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &DesktopTray::askWatcher);
    // A host can come or go while the watcher keeps its name, which the service watcher above
    // would not notice.
    for (const char *hostSignal :
        { "StatusNotifierHostRegistered", "StatusNotifierHostUnregistered" })
        m_bus.connect(kWatcher, kWatcherPath, kWatcherInterface, QString::fromLatin1(hostSignal),
            this, SLOT(askWatcher()));
    // Read after the connections are made, so a change in between is not lost. It is set directly,
    // without a signal, as nobody can be connected yet.
    m_there = m_x11Tray || watcherHasHost();
}

void DesktopTray::askWatcher()
{
    note(m_x11Tray || watcherHasHost());
}

bool DesktopTray::watcherHasHost() const
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(kWatcher, kWatcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask.setArguments({ kWatcherInterface, QStringLiteral("IsStatusNotifierHostRegistered") });
    const QDBusMessage reply = m_bus.call(ask, QDBus::Block, kAskMs);
    // Properties.Get wraps its value in a variant, so it is unwrapped before the bool is read.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

void DesktopTray::note(bool there)
{
    if (there == m_there)
        return;
    m_there = there;
    Q_EMIT changed(there);
}

bool x11TrayShown()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // Each screen has its own selection: screen 0 gives "_NET_SYSTEM_TRAY_S0".
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    // True asks only for an existing atom; 0 means that no client has ever used the name, so no
    // tray can own it.
    const Atom atom = XInternAtom(display, selection.constData(), True);
    return atom != 0 && XGetSelectionOwner(display, atom) != 0;
}

} // namespace platform
