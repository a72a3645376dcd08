// The desktop's notification service on a session bus of the test's own,
// served by a stand-in that records what it is told.
#include "platform/ui/DBusNotifications.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// What a desktop's notification service answers and is told.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList capabilities;
    QStringList shown; // "summary|body"

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
        const QStringList &, const QVariantMap &, int)
    {
        shown.append(summary + QLatin1Char('|') + body);
        return uint(shown.size());
    }
};

} // namespace

class NotificationsTest : public QObject {
    Q_OBJECT

    testing::PrivateBus m_bus;
    NotificationService m_service;

private Q_SLOTS:
    void initTestCase()
    {
        if (!testing::PrivateBus::available())
            QSKIP("no dbus-daemon to run a session bus of the test's own");
        const QByteArray address = m_bus.start().toLatin1();
        QVERIFY(!address.isEmpty());
        // Before the first use of the session bus, which reads it once.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.registerService(kService));
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_service,
            QDBusConnection::ExportAllSlots));
    }

    // A service that reads markup in the body gets a value's markup escaped,
    // so that it shows the text as typed; one that does not gets it as it is.
    void bodyShownAsTyped_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a service that reads markup")
            << QStringList { QStringLiteral("body"), QStringLiteral("body-markup") }
            << "Alarm Message|It's 3:05 PM...\ntime for\nCall &lt;b&gt;Smith&lt;/b&gt; &amp; Co";
        QTest::newRow("a plain service") << QStringList { QStringLiteral("body") }
                                         << "Alarm Message|It's 3:05 PM...\ntime for\nCall "
                                            "<b>Smith</b> & Co";
    }

    void bodyShownAsTyped()
    {
        QFETCH(QStringList, capabilities);
        m_service.capabilities = capabilities;
        m_service.shown.clear();
        platform::DBusNotifications desktop;
        desktop.notify(QStringLiteral("Alarm Message"),
            QStringLiteral("It's 3:05 PM...\ntime for\nCall <b>Smith</b> & Co"));
        QVERIFY(QTest::qWaitFor([&] { return !m_service.shown.isEmpty(); }));
        QTEST(m_service.shown.first(), "shown");
        QCOMPARE(m_service.shown.size(), 1);
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_notifications.moc"
