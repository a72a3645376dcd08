// The tray icon on a desktop of the test's own: an X server and a session bus
// with a stand-in StatusNotifierWatcher, so that the icon registers as on a
// real desktop. The test is the tray's host: it reads the menu over the bus
// and clicks its entries as a panel does.
#include "support/MainWindowControls.h"
#include "support/PrivateBus.h"
#include "timing/TimingFixture.h"
#include "timing/TrayMenu.h"
#include "timing/ui/TrayIcon.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace tempolog;
using testing::at;

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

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
            ready = bus.registerService(kWatcherService)
                && bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                    QDBusConnection::ExportAllContents);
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

MenuItem readItem(const QDBusArgument &argument)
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
QDBusMessage callItem(const QString &path, const QString &interface, const QString &method,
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
QVector<MenuItem> shownEntries()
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

QStringList describe(const QVector<MenuItem> &items)
{
    QStringList lines;
    for (const MenuItem &item : items)
        lines.append(item.label + (item.enabled ? QString() : QStringLiteral(" (off)")));
    return lines;
}

// Clicks the entry as a panel does; false when the menu has no such entry.
bool click(const QString &label)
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

QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(22, 22)).toImage();
}

// Bob timed Acme's roof this morning, Ann Acme's audit yesterday; the load chooses Bob.
struct TrayDesk {
    testing::TimerFixture f;
    TimerForm *form = nullptr;

    explicit TrayDesk(const QString &closeToTray = QString())
    {
        const qint64 ann = f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
        const qint64 bob = f.addEmployee(QStringLiteral("Ross"), QStringLiteral("Bob"));
        f.addClient(QStringLiteral("Acme"));
        f.addWork(ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -1));
        f.addWork(bob, "Acme", "Build", "Roof", at(8, 0));
        if (!closeToTray.isEmpty())
            f.env.settings.write(tray::kCloseToTraySetting, closeToTray);
        f.env.clock.set(at(10, 0));
        const qsizetype before = StandInWatcher().items().size();
        form = &f.open();
        form->show();
        if (StandInWatcher::host
            && !QTest::qWaitFor([&] { return StandInWatcher().items().size() > before; }, 10000))
            qWarning("the icon did not register with the watcher");
    }
};

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT
    QProcess m_display;
    testing::PrivateBus m_bus;
    std::unique_ptr<WatcherThread> m_watcher;

public:
    // Before the application: Qt reads the display and the bus once.
    bool startDesktop()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || !testing::PrivateBus::available())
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
    ~TestTrayIcon() override
    {
        if (m_watcher) {
            m_watcher->quit();
            m_watcher->wait();
        }
        m_display.kill();
        m_display.waitForFinished();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no Xvfb and dbus-daemon here for a desktop of the test's own");
        m_watcher
            = std::make_unique<WatcherThread>(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        m_watcher->start();
        QVERIFY(QTest::qWaitFor([&] { return m_watcher->ready.load(); }, 10000));
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void init() { StandInWatcher::host = true; }

    // The icon registers with the watcher; its menu and tooltip follow the task.
    void iconFollowsTheTask()
    {
        TrayDesk d;
        TrayIcon &tray = d.form->trayIcon();
        QVERIFY(tray.isShown());
        QCOMPARE(describe(shownEntries()),
            QStringList({ "Start", "Ross, Bob: Acme - Build - Roof",
                "Lee, Ann: Acme - Audit - Ledgers", "Show Tempolog", "Exit" }));
        QCOMPARE(tray.icon().toolTip(), QStringLiteral("Tempolog: no task is running."));
        QCOMPARE(iconImage(tray.icon().icon()), iconImage(QIcon(":/icons/tempolog.svg")));

        QVERIFY(click(QStringLiteral("Start")));
        QVERIFY(QTest::qWaitFor([&] { return d.form->isRunning(); }));
        QCOMPARE(iconImage(tray.icon().icon()), iconImage(QIcon(":/icons/tempolog-running.svg")));
        QCOMPARE(tray.icon().toolTip(),
            QStringLiteral("Tempolog: timing 0:00 since 10:00 AM\nRoss, Bob\nAcme - Build\nRoof"));
        QCOMPARE(describe(shownEntries()),
            QStringList({ "Stop", "Ross, Bob: Acme - Build - Roof (off)",
                "Lee, Ann: Acme - Audit - Ledgers (off)", "Show Tempolog", "Exit" }));
        // Each minute, not each second.
        d.f.env.clock.set(at(11, 25, 30));
        tray.tick();
        QCOMPARE(tray.icon().toolTip().section('\n', 0, 0),
            QStringLiteral("Tempolog: timing 1:25 since 10:00 AM"));

        QVERIFY(click(QStringLiteral("Stop")));
        QVERIFY(QTest::qWaitFor([&] { return !d.form->isRunning(); }));
        QCOMPARE(d.f.rows().size(), 3);
        QCOMPARE(d.f.rows().last().hours, QStringLiteral("1.42"));
        QCOMPARE(tray.icon().toolTip(), QStringLiteral("Tempolog: no task is running."));
    }

    // A recent task is chosen as the lists would choose it, and started.
    void recentTaskStartsAgain()
    {
        TrayDesk d;
        QVERIFY(click(QStringLiteral("Lee, Ann: Acme - Audit - Ledgers")));
        QVERIFY(QTest::qWaitFor([&] { return d.form->isRunning(); }));
        const testing::MainWindowControls c = testing::ui(*d.form);
        QCOMPARE(QStringList({ c.employeeList->currentText(), c.clientList->currentText(),
                     c.project->text(), c.task->text() }),
            QStringList({ "Lee, Ann", "Acme", "Audit", "Ledgers" }));
        d.f.env.clock.set(at(10, 30));
        QVERIFY(click(QStringLiteral("Stop")));
        QVERIFY(QTest::qWaitFor([&] { return !d.form->isRunning(); }));
        const testing::StoredRow saved = d.f.rows().last();
        QCOMPARE(QStringList({ saved.client, saved.project, saved.task, saved.hours }),
            QStringList({ "Acme", "Audit", "Ledgers", "0.5" }));
    }

    // Exit is the window's: with a task running, the cancel question first.
    void exitAsksAsTheWindowDoes_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("answer"); // to the cancel question
        QTest::addColumn<bool>("ending");
        QTest::newRow("idle") << false << int(platform::Answer::No) << true;
        QTest::newRow("running, No") << true << int(platform::Answer::No) << false;
        QTest::newRow("running, Yes") << true << int(platform::Answer::Yes) << true;
    }

    void exitAsksAsTheWindowDoes()
    {
        QFETCH(bool, running);
        QFETCH(int, answer);
        QFETCH(bool, ending);
        TrayDesk d;
        if (running)
            d.form->startStop();
        d.f.env.dialogs.clear();
        d.f.env.dialogs.answer(platform::Answer(answer));
        QVERIFY(click(QStringLiteral("Exit")));
        QVERIFY(QTest::qWaitFor([&] {
            return d.form->isEnding() == ending && (ending || !d.f.env.dialogs.calls().isEmpty());
        }));
        QCOMPARE(testing::describeAll(d.f.env.dialogs.messages()),
            running ? QStringList { testing::cancelQuestion() } : QStringList());
        QCOMPARE(d.form->isRunning(), running && !ending);
    }

    // The close box: into the tray with CloseToTray and a tray there, else the
    // window's own close (the cancel question while a task runs).
    void closeToTray_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("host");
        QTest::addColumn<bool>("inTray");
        QTest::newRow("on") << "True" << true << true;
        QTest::newRow("off") << "False" << true << false;
        QTest::newRow("missing") << "" << true << false;
        QTest::newRow("on, no tray host") << "True" << false << false;
    }

    void closeToTray()
    {
        QFETCH(QString, setting);
        QFETCH(bool, host);
        QFETCH(bool, inTray);
        StandInWatcher::host = host;
        TrayDesk d(setting);
        QCOMPARE(d.form->trayIcon().isShown(), host);
        d.form->startStop();
        d.f.env.dialogs.clear();
        if (!inTray)
            d.f.env.dialogs.answer(platform::Answer::No); // keeps the task and the window
        d.form->close();
        if (inTray) {
            QVERIFY(!d.form->isVisible());
            QVERIFY(d.f.env.dialogs.calls().isEmpty());
            QVERIFY(d.form->isRunning());
            QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
            QVERIFY(click(QStringLiteral("Show Tempolog")));
            QVERIFY(QTest::qWaitFor([&] { return d.form->isVisible(); }));
            QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        } else {
            QCOMPARE(testing::describeAll(d.f.env.dialogs.messages()),
                QStringList { testing::cancelQuestion() });
            QVERIFY(d.form->isVisible());
        }
        QVERIFY(d.form->isRunning());
        // Exit never goes into the tray.
        d.f.env.dialogs.answer(platform::Answer::Yes);
        d.form->exitProgram();
        QVERIFY(d.form->isEnding());
    }
};

int main(int argc, char **argv)
{
    TestTrayIcon test;
    const bool desktop = test.startDesktop();
    if (!desktop)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayicon.moc"
