// The tray icon on a desktop of the test's own (support/TrayHost.h), its watcher
// there before the window.
#include "support/MainWindowControls.h"
#include "timing/TrayDesk.h"
#include "timing/TrayMenu.h"
#include "timing/ui/TrayIcon.h"

using namespace tempolog;
using namespace testing;
using testing::at;

// Drives a whole window and its tray icon over a real tray protocol, clicking menu entries by
// their text and then checking the window, the icon and the stored rows. The watcher starts once
// for the run; each test then builds its own TrayDesk, so no task or dialog answer carries over.
// The one state the tests share is StandInWatcher::host, which init() resets and closeToTray()
// changes. Clicks are followed by a wait for the window's state, and times come from a clock the
// tests set themselves.
class TestTrayIcon : public QObject {
    Q_OBJECT
    TrayDesktop &m_desktop;

public:
    explicit TestTrayIcon(TrayDesktop &desktop)
        : m_desktop(desktop)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so on another platform nothing
        // below runs.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no Xvfb and dbus-daemon here for a desktop of the test's own");
        QVERIFY(m_desktop.startWatcher());
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    // Runs before each data row too, so a row that takes the host away does not affect the next.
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
        // QIcon has no equality operator, so the icons are compared by their images.
        QCOMPARE(iconImage(tray.icon().icon()), iconImage(QIcon(":/icons/tempolog.svg")));

        QVERIFY(click(QStringLiteral("Start")));
        // qWaitFor runs the event loop until the condition holds or its time is up, so the click
        // need not have acted by the time it returns.
        QVERIFY(QTest::qWaitFor([&] { return d.form->isRunning(); }));
        QCOMPARE(iconImage(tray.icon().icon()), iconImage(QIcon(":/icons/tempolog-running.svg")));
        QCOMPARE(tray.icon().toolTip(),
            QStringLiteral("Tempolog: timing 0:00 since 10:00 AM\nRoss, Bob\nAcme - Build\nRoof"));
        QCOMPARE(describe(shownEntries()),
            QStringList({ "Stop", "Ross, Bob: Acme - Build - Roof (off)",
                "Lee, Ann: Acme - Audit - Ledgers (off)", "Show Tempolog", "Exit" }));
        // Each minute, not each second.
        d.f.env.clock.set(at(11, 25, 30));
        // Called by hand, so the test need not wait for a timer. From 10:00:00 to 11:25:30 is 1:25
        // with the seconds dropped.
        tray.tick();
        QCOMPARE(tray.icon().toolTip().section('\n', 0, 0),
            QStringLiteral("Tempolog: timing 1:25 since 10:00 AM"));

        QVERIFY(click(QStringLiteral("Stop")));
        QVERIFY(QTest::qWaitFor([&] { return !d.form->isRunning(); }));
        QCOMPARE(d.f.rows().size(), 3);
        // The clock still stands at 11:25:30, and 85.5 minutes come to about 1.42 hours.
        QCOMPARE(d.f.rows().last().hours, QStringLiteral("1.42"));
        QCOMPARE(tray.icon().toolTip(), QStringLiteral("Tempolog: no task is running."));
    }

    // A recent task is chosen as the lists would choose it, and started.
    void recentTaskStartsAgain()
    {
        TrayDesk d;
        QVERIFY(click(QStringLiteral("Lee, Ann: Acme - Audit - Ledgers")));
        QVERIFY(QTest::qWaitFor([&] { return d.form->isRunning(); }));
        // Reads the window's own controls, which shows that the tray's choice reached them and not
        // just the timer.
        const testing::MainWindowControls c = testing::ui(*d.form);
        QCOMPARE(QStringList({ c.employeeList->currentText(), c.clientList->currentText(),
                     c.project->text(), c.task->text() }),
            QStringList({ "Lee, Ann", "Acme", "Audit", "Ledgers" }));
        // The task began at 10:00, so stopping at 10:30 stores 0.5 hours.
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
        // Cleared after the start, so that only what Exit shows is counted. The answer must be in
        // place before the click brings up the question.
        d.f.env.dialogs.clear();
        d.f.env.dialogs.answer(platform::Answer(answer));
        QVERIFY(click(QStringLiteral("Exit")));
        // When the answer is No, isEnding() is false from the outset and the first test alone
        // would pass at once; the wait must also see a dialog call.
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
        // Must come before TrayDesk is built, since the icon's state is checked right after
        // construction.
        StandInWatcher::host = host;
        TrayDesk d(setting);
        QCOMPARE(d.form->trayIcon().isShown(), host);
        // A running task makes the two ways of closing differ: the tray asks nothing, the window's
        // own close asks first.
        d.form->startStop();
        d.f.env.dialogs.clear();
        if (!inTray)
            d.f.env.dialogs.answer(platform::Answer::No); // keeps the task and the window
        d.form->close();
        if (inTray) {
            QVERIFY(!d.form->isVisible());
            QVERIFY(d.f.env.dialogs.calls().isEmpty());
            QVERIFY(d.form->isRunning());
            // With the window hidden, Qt could otherwise end the program as its last window
            // closes. Showing the window again must turn this back on.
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
    // QTEST_MAIN would build the test class without arguments, but this one needs a TrayDesktop.
    return testing::runOnTrayDesktop<TestTrayIcon>(argc, argv);
}

#include "tst_trayicon.moc"
