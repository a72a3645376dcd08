#pragma once

#include "platform/IdleSource.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <memory>

namespace platform {

class X11Idle;

// The desktop's idle time, from the first source that answers: on X11 the X
// server's screen-saver extension; on Wayland, or an X server without it, the
// session's org.freedesktop.ScreenSaver, else GNOME's Mutter idle monitor.
// Sleeps come from logind's PrepareForSleep on the system bus, which is held
// back (a delay lock) until the moment is noted. The sources are looked for
// at the first reading, not at start-up.
class DesktopIdle final : public IdleSource {
    Q_OBJECT
public:
    DesktopIdle(QDBusConnection session, QDBusConnection system, QObject *parent = nullptr);
    // On the program's own buses.
    explicit DesktopIdle(QObject *parent = nullptr);
    ~DesktopIdle() override;

    std::optional<qint64> idleMs() override;
    // Which source answers, for people to read; empty when none does.
    QString sourceName();

    static inline const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
    static inline const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
    static inline const QString kLogin1Manager = QStringLiteral("org.freedesktop.login1.Manager");

private Q_SLOTS:
    void prepareForSleep(bool starting);

private:
    enum class Source { NotLookedFor, Nothing, X11, ScreenSaver, Mutter };
    void lookForSource();
    std::optional<qint64> read(Source source);
    std::optional<qint64> askBus(const QString &service, const QString &path,
        const QString &interface, const QString &method);
    void watchSleeps();
    void holdSleep();

    QDBusConnection m_session;
    QDBusConnection m_system;
    Source m_source = Source::NotLookedFor;
    bool m_watchingSleeps = false;
    std::unique_ptr<X11Idle> m_x11;
    QDBusUnixFileDescriptor m_sleepDelay; // held while awake: the sleep waits for our note
};

} // namespace platform
