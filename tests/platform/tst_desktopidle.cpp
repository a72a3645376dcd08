// The desktop's idle time and sleeps over D-Bus, against stand-ins of the
// desktop's services and of logind on a private bus of the test's own.
#include "platform/ui/DesktopIdle.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;

class ScreenSaverStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool refuses = false; // as GNOME's does
public Q_SLOTS:
    uint GetSessionIdleTime()
    {
        // The error is the whole reply: sendErrorReply marks the call as answered, so the 4200
        // returned below is not sent as well.
        if (refuses)
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("not supported"));
        return 4200;
    }
};

class MutterStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")
public Q_SLOTS:
    qulonglong GetIdletime() { return 6100; }
};

// Hands out delay locks: the write end of a pipe, whose read end sees the
// end of the file once every lock is let go.
class LoginStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    int locksGiven = 0;
    // Owned here, and -1 until a first lock is given. Tests borrow the number and must not close
    // it.
    int lastLockReadEnd = -1;
    ~LoginStandIn() override
    {
        if (lastLockReadEnd >= 0)
            ::close(lastLockReadEnd);
    }
public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(
        const QString &what, const QString &, const QString &, const QString &mode)
    {
        int ends[2];
        // A request for another kind of lock gets an empty descriptor and is not counted, so the
        // lock counts in the tests also check the arguments sent.
        if (what != QLatin1String("sleep") || mode != QLatin1String("delay") || ::pipe(ends) != 0)
            return {};
        // A new lock makes the previous read end invalid, so a test must finish with the old
        // number before the next lock is asked for.
        if (lastLockReadEnd >= 0)
            ::close(lastLockReadEnd);
        lastLockReadEnd = ends[0];
        ++locksGiven;
        // If the write end stayed open here, the read end would never see the end of the file,
        // even after the holder let go.
        QDBusUnixFileDescriptor lock(ends[1]); // a copy: ours closes here
        ::close(ends[1]);
        return lock;
    }
};

// Whether the last lock given is let go by everyone who held it.
bool lockReleased(int readEnd)
{
    pollfd end { readEnd, POLLIN, 0 };
    char byte;
    // Nothing is written to the pipe, so poll wakes only when the last write end closes, and read
    // then gives 0. A lock still held makes poll time out with 0, and the result is false.
    return ::poll(&end, 1, kWaitMs) == 1 && ::read(readEnd, &byte, 1) == 0;
}

// The stand-ins answer on a thread of their own, since the program's calls wait.
class Desktop {
public:
    Desktop(const QString &address, bool screenSaver, bool screenSaverRefuses, bool mutter)
    {
        m_anchor.moveToThread(&m_thread);
        m_thread.start();
        // Blocks until the services are registered, so a test can build its DesktopIdle straight
        // after the constructor.
        QMetaObject::invokeMethod(
            &m_anchor,
            [=, this] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, kName);
                if (screenSaver) {
                    m_screenSaver = new ScreenSaverStandIn;
                    m_screenSaver->refuses = screenSaverRefuses;
                    // The object goes up before the name, so whoever sees the name on the bus
                    // finds the object already answering.
                    bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                        m_screenSaver, QDBusConnection::ExportAllSlots);
                    bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
                }
                if (mutter) {
                    m_mutter = new MutterStandIn;
                    bus.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                        m_mutter, QDBusConnection::ExportAllSlots);
                    bus.registerService(QStringLiteral("org.gnome.Mutter.IdleMonitor"));
                }
                // Present in every setup, even with no idle source, so a count of 0 locks means
                // none was asked for.
                m_login = new LoginStandIn;
                bus.registerObject(
                    platform::DesktopIdle::kLogin1Path, m_login, QDBusConnection::ExportAllSlots);
                bus.registerService(platform::DesktopIdle::kLogin1);
            },
            Qt::BlockingQueuedConnection);
    }
    ~Desktop()
    {
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                delete m_screenSaver;
                delete m_mutter;
                delete m_login;
                QDBusConnection::disconnectFromBus(kName);
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Returns once the signal is sent, not once it is received, so callers wait for its effect.
    void prepareForSleep(bool starting)
    {
        QMetaObject::invokeMethod(
            &m_anchor,
            [starting] {
                QDBusMessage signal = QDBusMessage::createSignal(platform::DesktopIdle::kLogin1Path,
                    platform::DesktopIdle::kLogin1Manager, QStringLiteral("PrepareForSleep"));
                signal << starting;
                QDBusConnection(kName).send(signal);
            },
            Qt::BlockingQueuedConnection);
    }
    int locksGiven()
    {
        int given = 0;
        // Capturing the local by reference is sound only because the call blocks until the lambda
        // has run.
        QMetaObject::invokeMethod(
            &m_anchor, [&] { given = m_login->locksGiven; }, Qt::BlockingQueuedConnection);
        return given;
    }
    int lastLockReadEnd()
    {
        int end = -1;
        QMetaObject::invokeMethod(
            &m_anchor, [&] { end = m_login->lastLockReadEnd; }, Qt::BlockingQueuedConnection);
        return end;
    }

private:
    // Names one connection for the whole process, so only one Desktop may exist at a time.
    static inline const QString kName = QStringLiteral("stand-ins");
    QThread m_thread;
    QObject m_anchor; // lives in the thread: what runs there is queued to it
    ScreenSaverStandIn *m_screenSaver = nullptr;
    MutterStandIn *m_mutter = nullptr;
    LoginStandIn *m_login = nullptr;
};

} // namespace

class DesktopIdleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips every test of the class.
        if (!testing::PrivateBus::available())
            QSKIP("no dbus-daemon to start a private bus");
        m_address = m_daemon.start(kWaitMs);
        QVERIFY(!m_address.isEmpty());
    }

    void firstSourceThatAnswers_data()
    {
        QTest::addColumn<bool>("screenSaver");
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<bool>("mutter");
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("idleMs"); // -1: none
        QTest::newRow("the screen saver")
            << true << false << true << "org.freedesktop.ScreenSaver" << qint64(4200);
        QTest::newRow("the screen saver refuses")
            << true << true << true << "org.gnome.Mutter.IdleMonitor" << qint64(6100);
        QTest::newRow("Mutter alone")
            << false << false << true << "org.gnome.Mutter.IdleMonitor" << qint64(6100);
        QTest::newRow("nothing answers") << false << false << false << QString() << qint64(-1);
    }

    void firstSourceThatAnswers()
    {
        QFETCH(bool, screenSaver);
        QFETCH(bool, refuses);
        QFETCH(bool, mutter);
        QFETCH(qint64, idleMs);
        // Declared before the DesktopIdle, so it is destroyed after it and the services outlive
        // their client.
        Desktop desktop(m_address, screenSaver, refuses, mutter);
        platform::DesktopIdle idle(bus("program-session"), bus("program-system"));
        QTEST(idle.sourceName(), "source");
        QCOMPARE(idle.idleMs().value_or(-1), idleMs);
        // Sleeps are watched only where the idle time is told.
        QCOMPARE(desktop.locksGiven(), idleMs < 0 ? 0 : 1);
    }

    void aSleepIsNotedBeforeItIsLetGo()
    {
        Desktop desktop(m_address, true, false, false);
        platform::DesktopIdle idle(bus("program-session"), bus("program-system"));
        QSignalSpy sleeping(&idle, &platform::IdleSource::sleeping);
        QSignalSpy woke(&idle, &platform::IdleSource::woke);
        QVERIFY(idle.idleMs());
        QCOMPARE(desktop.locksGiven(), 1);
        // Taken before the sleep: the wake brings a second lock, which closes this read end.
        const int lock = desktop.lastLockReadEnd();

        desktop.prepareForSleep(true);
        QVERIFY(sleeping.wait(kWaitMs));
        QVERIFY(lockReleased(lock));
        QCOMPARE(woke.count(), 0);

        desktop.prepareForSleep(false);
        QVERIFY(woke.wait(kWaitMs));
        QCOMPARE(desktop.locksGiven(), 2); // held again for the next sleep
        QCOMPARE(sleeping.count(), 1);
    }

private:
    QDBusConnection bus(const char *name) const
    {
        // connectToBus hands back an existing connection of the same name, so the old one is
        // dropped first and each test starts with a fresh one.
        QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
        return QDBusConnection::connectToBus(m_address, QString::fromLatin1(name));
    }

    testing::PrivateBus m_daemon;
    QString m_address;
};

QTEST_MAIN(DesktopIdleTest)
#include "tst_desktopidle.moc"
