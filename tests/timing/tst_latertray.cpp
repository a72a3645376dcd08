// A tray that starts after the program, goes away and comes back (support/TrayHost.h):
// the icon follows it, and the window is never left in a tray that is gone.
// A program of its own: Qt chooses its kind of tray once per run, at the
// first icon.
#include "timing/TrayDesk.h"
#include "timing/TrayMenu.h"
#include "timing/ui/TrayIcon.h"

using namespace tempolog;
using namespace testing;

class TestLaterTray : public QObject {
    Q_OBJECT
    TrayDesktop &m_desktop;

public:
    explicit TestLaterTray(TrayDesktop &desktop)
        : m_desktop(desktop)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no Xvfb and dbus-daemon here for a desktop of the test's own");
    }

    void trayComesGoesAndComesBack()
    {
        TrayDesk d(QStringLiteral("True"), false);
        TrayIcon &tray = d.form->trayIcon();
        d.form->startStop();
        QVERIFY(!tray.isShown());
        // No tray yet: the close box is the window's own.
        d.f.env.dialogs.answer(platform::Answer::No);
        d.form->close();
        QCOMPARE(describeAll(d.f.env.dialogs.messages()), QStringList { cancelQuestion() });
        QVERIFY(d.form->isVisible());

        QVERIFY(m_desktop.startWatcher());
        QVERIFY(iconRegistered(0));
        QVERIFY(tray.isShown());
        QCOMPARE(describe(shownEntries()),
            QStringList({ "Stop", "Ross, Bob: Acme - Build - Roof (off)",
                "Lee, Ann: Acme - Audit - Ledgers (off)", "Show Tempolog", "Exit" }));
        QCOMPARE(tray.icon().toolTip().section('\n', 0, 0),
            QStringLiteral("Tempolog: timing 0:00 since 10:00 AM"));
        d.f.env.dialogs.clear();
        d.form->close();
        QVERIFY(!d.form->isVisible());
        QVERIFY(d.f.env.dialogs.calls().isEmpty());

        // The tray goes while the window is in it: the window comes back.
        m_desktop.stopWatcher();
        QVERIFY(QTest::qWaitFor([&] { return d.form->isVisible(); }, 10000));
        QVERIFY(!tray.isShown());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        d.f.env.dialogs.answer(platform::Answer::No);
        d.form->close();
        QCOMPARE(describeAll(d.f.env.dialogs.messages()), QStringList { cancelQuestion() });
        QVERIFY(d.form->isVisible());

        // Back again, with the icon and its menu.
        QVERIFY(m_desktop.startWatcher());
        QVERIFY(iconRegistered(0));
        QVERIFY(tray.isShown());
        QVERIFY(click(QStringLiteral("Stop")));
        QVERIFY(QTest::qWaitFor([&] { return !d.form->isRunning(); }));
        QCOMPARE(tray.icon().toolTip(), QStringLiteral("Tempolog: no task is running."));
        QVERIFY(d.form->isVisible());
    }
};

int main(int argc, char **argv)
{
    return runOnTrayDesktop<TestLaterTray>(argc, argv);
}

#include "tst_latertray.moc"
