#pragma once

// A desktop of the test's own for the tray icon: an X server and a session
// bus with a stand-in StatusNotifierWatcher, so that the icon registers as on
// a real desktop. The test is the tray's host: it reads the menu over the bus
// and clicks its entries as a panel does.
#include "support/PrivateBus.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

namespace testing {

inline const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// A desktop's tray as an item sees it: told of each item, and saying
// whether a host shows them.
class StandInWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    static inline std::atomic<bool> host { true };
    static inline QMutex lock;
    static inline QStringList registered;

    // A watcher that starts knows of no item yet.
    static void forget()
    {
        const QMutexLocker locked(&lock);
        registered.clear();
    }

    bool hostRegistered() const { return host; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        const QMutexLocker locked(&lock);
        return registered;
    }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        const QMutexLocker locked(&lock);
        registered.append(service);
    }
    void RegisterStatusNotifierHost(const QString &) { }
};

// The watcher answers from a thread of its own, as another program would:
// the items call it while the test's thread waits.
class WatcherThread : public QThread {
public:
    explicit WatcherThread(QString address)
        : m_address(std::move(address))
    {
    }
    std::atomic<bool> ready { false };

protected:
    void run() override
    {
        {
            QDBusConnection bus
                = QDBusConnection::connectToBus(m_address, QStringLiteral("standInWatcher"));
            StandInWatcher watcher;
            // The object first, as a service does: an item may call it as soon as the name is
            // there.
            ready = bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                        QDBusConnection::ExportAllContents)
                && bus.registerService(kWatcherService);
            exec();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("standInWatcher"));
    }

private:
    QString m_address;
};

struct MenuItem {
    int id = 0;
    QString label; // the access key's '_' taken out
    bool enabled = true;
    bool visible = true;
    QVector<MenuItem> children;
};

inline MenuItem readItem(const QDBusArgument &argument)
{
    MenuItem item;
    QVariantMap properties;
    argument.beginStructure();
    argument >> item.id >> properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        item.children.append(readItem(qvariant_cast<QDBusArgument>(child.variant())));
    }
    argument.endArray();
    argument.endStructure();
    item.label = properties.value(QStringLiteral("label"))
                     .toString()
                     .replace(QRegularExpression(QStringLiteral("_(?!_)")), QString());
    item.enabled = properties.value(QStringLiteral("enabled"), true).toBool();
    item.visible = properties.value(QStringLiteral("visible"), true).toBool();
    return item;
}

// A call from the host, answered while the test's thread lets events through.
inline QDBusMessage callItem(const QString &path, const QString &interface, const QString &method,
    const QVariantList &arguments)
{
    const QStringList items = StandInWatcher().items();
    QDBusMessage message = QDBusMessage::createMethodCall(
        items.isEmpty() ? QString() : items.last(), path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher call(QDBusConnection::sessionBus().asyncCall(message));
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 10000))
        qWarning("no answer to %s", qPrintable(method));
    return call.reply();
}

// The menu's shown entries as the host reads them: "label" or "label (off)".
inline QVector<MenuItem> shownEntries()
{
    const QDBusMessage reply
        = callItem(QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
            QStringLiteral("GetLayout"), { 0, -1, QStringList() });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        qWarning("%s", qPrintable(reply.errorMessage()));
        return {};
    }
    QVector<MenuItem> shown;
    for (const MenuItem &item :
        readItem(qvariant_cast<QDBusArgument>(reply.arguments().at(1))).children)
        if (item.visible && !item.label.isEmpty())
            shown.append(item);
    return shown;
}

inline QStringList describe(const QVector<MenuItem> &items)
{
    QStringList lines;
    for (const MenuItem &item : items)
        lines.append(item.label + (item.enabled ? QString() : QStringLiteral(" (off)")));
    return lines;
}

// Clicks the entry as a panel does; false when the menu has no such entry.
inline bool click(const QString &label)
{
    for (const MenuItem &item : shownEntries()) {
        if (item.label != label)
            continue;
        const QDBusMessage reply = callItem(QStringLiteral("/MenuBar"),
            QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"),
            { item.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QVariant(0))),
                0u });
        return reply.type() == QDBusMessage::ReplyMessage;
    }
    qWarning("no entry \"%s\" in %s", qPrintable(label),
        qPrintable(describe(shownEntries()).join(" / ")));
    return false;
}

inline QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(22, 22)).toImage();
}

// Whether an item registered beyond the `before` the watcher knew of.
inline bool iconRegistered(qsizetype before)
{
    return QTest::qWaitFor([&] { return StandInWatcher().items().size() > before; }, 10000);
}

// The X server, the bus and the watcher; the watcher can come late, go and come back.
class TrayDesktop {
public:
    // Before the application: Qt reads the display and the bus once.
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || !PrivateBus::available())
            return false;
        m_display.start(
            xvfb, { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24" });
        const QString bus = m_bus.start();
        if (bus.isEmpty() || !m_display.waitForReadyRead(10000))
            return false;
        qputenv("DISPLAY", ":" + m_display.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    bool startWatcher()
    {
        StandInWatcher::forget();
        m_watcher
            = std::make_unique<WatcherThread>(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        m_watcher->start();
        return QTest::qWaitFor([&] { return m_watcher->ready.load(); }, 10000);
    }

    void stopWatcher()
    {
        if (!m_watcher)
            return;
        m_watcher->quit();
        m_watcher->wait();
        m_watcher.reset();
    }

    ~TrayDesktop()
    {
        stopWatcher();
        m_display.kill();
        m_display.waitForFinished();
    }

private:
    QProcess m_display;
    PrivateBus m_bus;
    std::unique_ptr<WatcherThread> m_watcher;
};

// Runs the test on the desktop, or offscreen (where it skips) without Xvfb and dbus-daemon.
template <typename Test> int runOnTrayDesktop(int argc, char **argv)
{
    TrayDesktop desktop;
    Test test(desktop);
    if (!desktop.start())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

} // namespace testing
