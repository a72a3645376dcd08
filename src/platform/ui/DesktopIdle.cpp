/*
 * Reads the desktop's idle time from one source, chosen at the first call of idleMs or sourceName
 * and kept for the object's life. Each later reading goes through read, which asks the X server or
 * makes a blocking call on the session bus. The first idleMs that has a source also starts the
 * sleep watch on the system bus. From then on a delay lock is held while awake, let go once
 * sleeping has been emitted, and taken anew on waking.
 */
#include "platform/ui/DesktopIdle.h"

#include "platform/ui/X11Idle.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace platform {
namespace {

// A desktop service that does not answer at once is taken as absent.
constexpr int kAnswerMs = 1000;

} // namespace

DesktopIdle::DesktopIdle(QDBusConnection session, QDBusConnection system, QObject *parent)
    : IdleSource(parent)
    , m_session(std::move(session))
    , m_system(std::move(system))
{
}

DesktopIdle::DesktopIdle(QObject *parent)
    : DesktopIdle(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent)
{
}

// Defined here, where X11Idle is a complete type, because the unique_ptr must be able to delete
// it.
DesktopIdle::~DesktopIdle() = default;

std::optional<qint64> DesktopIdle::idleMs()
{
    if (m_source == Source::NotLookedFor)
        lookForSource();
    // Sleeps matter only to whoever reads the idle time.
    if (m_source != Source::Nothing && !m_watchingSleeps) {
        // Set before the attempt, so the signal is connected at most once even if the system bus
        // is missing.
        m_watchingSleeps = true;
        watchSleeps();
    }
    return read(m_source);
}

QString DesktopIdle::sourceName()
{
    if (m_source == Source::NotLookedFor)
        lookForSource();
    switch (m_source) {
    case Source::X11:
        return QStringLiteral("X11 screen saver");
    case Source::ScreenSaver:
        return QStringLiteral("org.freedesktop.ScreenSaver");
    case Source::Mutter:
        return QStringLiteral("org.gnome.Mutter.IdleMonitor");
    case Source::NotLookedFor:
    case Source::Nothing:
        break;
    }
    return {};
}

void DesktopIdle::lookForSource()
{
    m_x11 = X11Idle::open();
    // Stays so if no source answers, and the search is not repeated. Two bus services that both
    // time out hold the caller for about 2 seconds, this one time.
    m_source = Source::Nothing;
    for (Source source : { Source::X11, Source::ScreenSaver, Source::Mutter }) {
        // Tests whether there is an answer, not its value: an idle time of 0 ms also selects the
        // source.
        if (read(source)) {
            m_source = source;
            break;
        }
    }
    if (m_source != Source::X11)
        m_x11.reset();
}

std::optional<qint64> DesktopIdle::read(Source source)
{
    switch (source) {
    case Source::X11:
        return m_x11 ? m_x11->idleMs() : std::nullopt;
    case Source::ScreenSaver:
        return askBus(QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
    case Source::Mutter:
        return askBus(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
            QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
            QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    case Source::NotLookedFor:
    case Source::Nothing:
        break;
    }
    return std::nullopt;
}

std::optional<qint64> DesktopIdle::askBus(
    const QString &service, const QString &path, const QString &interface, const QString &method)
{
    if (!m_session.isConnected())
        return std::nullopt;
    const QDBusMessage reply = m_session.call(
        QDBusMessage::createMethodCall(service, path, interface, method), QDBus::Block, kAnswerMs);
    // An error, a timeout and an empty reply all count as no answer, which sends lookForSource on
    // to its next candidate.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt; // GNOME's ScreenSaver, for one, answers that it does not tell
    bool isNumber = false;
    const qint64 ms = reply.arguments().constFirst().toLongLong(&isNumber);
    return isNumber && ms >= 0 ? std::optional(ms) : std::nullopt;
}

void DesktopIdle::watchSleeps()
{
    if (!m_system.isConnected())
        return;
    m_system.connect(kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    // The first lock is taken at once; later ones are taken on each waking.
    holdSleep();
}

void DesktopIdle::holdSleep()
{
    const QDBusReply<QDBusUnixFileDescriptor> lock
        = m_system.call(QDBusMessage::createMethodCall(
                            kLogin1, kLogin1Path, kLogin1Manager, QStringLiteral("Inhibit"))
                << QStringLiteral("sleep") << QStringLiteral("Tempolog")
                << QStringLiteral("Notes when a running task was left") << QStringLiteral("delay"),
            QDBus::Block, kAnswerMs);
    // Without a lock the sleep signal still arrives, but the sleep does not wait for its slots to
    // finish.
    if (lock.isValid())
        m_sleepDelay = lock.value();
}

void DesktopIdle::prepareForSleep(bool starting)
{
    if (starting) {
        Q_EMIT sleeping(); // noted at once, from what the desktop tells now
        // Dropping the last copy of the descriptor closes it, and that releases the lock. Slots
        // connected directly to sleeping have finished by now; queued ones may not have run.
        m_sleepDelay = QDBusUnixFileDescriptor(); // the sleep may go on
    } else {
        // The former lock was given up for the sleep just ended, so the next sleep needs a new
        // one.
        holdSleep();
        Q_EMIT woke();
    }
}

} // namespace platform
