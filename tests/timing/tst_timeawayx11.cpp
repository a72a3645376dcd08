// Time away on a real X server: an Xvfb of the test's own (with openbox when
// installed), the X server's own idle count, input through xdotool. Skipped
// where Xvfb or xdotool is missing.
#include "alarms/ui/AlarmMessageForm.h"
#include "common/Formats.h"
#include "platform/ui/DesktopIdle.h"
#include "support/MainWindowControls.h"
#include "timing/TimeAway.h"
#include "timing/TimingFixture.h"
#include "timing/ui/TimeAwayWatch.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <memory>

using namespace tempolog;
using namespace testing;

namespace {

// Longest wait for a process to start or finish and for a notice to come or go.
constexpr int kWaitMs = 10000;
// IdleMinutes for the test: 2.4 seconds.
const QString kLimitMinutes = QStringLiteral("0.04");
// The same limit as kLimitMinutes, 0.04 * 60000, so the two have to change together.
constexpr int kLimitMs = 2400;

// The X server and window manager the test runs on, started before the application.
struct OwnDisplay {
    QProcess xvfb;
    QProcess windowManager;
    // A colon and the number the server chose, in the form that DISPLAY takes.
    QString display;
    // Empty when the tests can run; otherwise init() skips them with this text.
    QString missing; // what is not installed, when the test cannot run

    OwnDisplay()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            missing = QStringLiteral("Xvfb and xdotool are needed (apt-get install xvfb xdotool)");
            return;
        }
        xvfb.setStandardErrorFile(QProcess::nullDevice());
        // -displayfd 1: the server picks a free display and writes its number to stdout.
        xvfb.start(
            server, { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24" });
        xvfb.waitForStarted(kWaitMs);
        QElapsedTimer waited;
        waited.start();
        // Waits for a whole line, since a number that has arrived in part would name another
        // display.
        while (!xvfb.canReadLine() && waited.elapsed() < kWaitMs)
            xvfb.waitForReadyRead(100);
        display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine()).trimmed();
        // If the wait ran out, nothing was read and the colon stands alone, one character long.
        if (display.size() < 2) {
            missing = QStringLiteral("Xvfb did not start");
            return;
        }
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        // Without a window manager the test goes on, and windows appear unmanaged.
        if (!openbox.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Given to the child process alone; main() sets the variable for this process later.
            env.insert(QStringLiteral("DISPLAY"), display);
            windowManager.setProcessEnvironment(env);
            windowManager.setStandardOutputFile(QProcess::nullDevice());
            windowManager.setStandardErrorFile(QProcess::nullDevice());
            windowManager.start(openbox, { QStringLiteral("--sm-disable") });
            windowManager.waitForStarted(kWaitMs);
            waitForWindowManager();
        }
    }
    // It manages the screen once it names itself on the root window.
    void waitForWindowManager() const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kWaitMs) {
            QProcess xprop;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            xprop.setProcessEnvironment(env);
            xprop.start(QStringLiteral("xprop"),
                { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
            if (!xprop.waitForFinished(kWaitMs) || xprop.exitCode() != 0)
                return; // no xprop to ask: go on without waiting
            // A printed window id means that the property is set; until then xprop is run again,
            // with a short pause in between.
            if (xprop.readAllStandardOutput().contains("window id"))
                return;
            QThread::msleep(50);
        }
    }
    ~OwnDisplay()
    {
        // The window manager goes first, as it is a client of the server. A process that does not
        // end within 3 seconds of being asked is killed, and the second wait collects it.
        for (QProcess *process : { &windowManager, &xvfb }) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
    }
};

// Points to the object in main(), set before any test runs; init() and xdotool() depend on it.
OwnDisplay *ownDisplay = nullptr;

// Input as a user's: through the X server, to whatever window has it.
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), ownDisplay->display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    // True when the tool has ended in time with status 0, so the X server has been given the input
    // by then.
    return tool.waitForFinished(kWaitMs) && tool.exitCode() == 0;
}

// Takes screen coordinates. Move and click go in one call, so nothing comes between them; button 1
// is the left one.
bool clickAt(const QPoint &global)
{
    return xdotool({ QStringLiteral("mousemove"), QString::number(global.x()),
        QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1") });
}

// Whether a row's time (whole seconds) lies between two moments.
bool storedBetween(const QString &stored, const QDateTime &from, const QDateTime &to)
{
    const QDateTime moment = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The stored time has lost its fraction and may lie up to a second before the true moment:
    // input at 10:42:00.7 is stored as 10:42:00, earlier than a from of 10:42:00.5.
    return moment >= from.addSecs(-1) && moment <= to;
}

} // namespace

Q_DECLARE_METATYPE(away::Answer)

class TimeAwayX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test row, so a skip here keeps the body from running without
    // a display.
    void init()
    {
        if (!ownDisplay->missing.isEmpty())
            QSKIP(qPrintable(ownDisplay->missing));
    }

    void theDesktopTells()
    {
        platform::DesktopIdle desktop;
        // Makes sure that the count comes from the X server, which xdotool feeds, and not from
        // another source of the desktop.
        QCOMPARE(desktop.sourceName(), QStringLiteral("X11 screen saver"));
        // Shift counts as input but types nothing.
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("shift") }));
        QTest::qWait(300);
        const std::optional<qint64> idle = desktop.idleMs();
        // The count restarted at the key press, so after 300 ms it is near that. The lower bound
        // leaves 50 ms for imprecise timers, the upper one leaves room for a slow machine.
        QVERIFY(idle && *idle >= 250 && *idle < 2000);
    }

    void answers_data()
    {
        QTest::addColumn<away::Answer>("answer");
        QTest::newRow("keep the time") << away::Answer::KeepTime;
        QTest::newRow("stop") << away::Answer::Stop;
        QTest::newRow("stop and start again") << away::Answer::StopAndStartAgain;
    }

    void answers()
    {
        QFETCH(away::Answer, answer);
        // Clock and idle source are the real ones here; dialogs, sound and processes still come
        // from the test environment. Both are declared before the context and the form that use
        // them, so they outlive them.
        platform::SystemClock clock;
        platform::DesktopIdle desktop;
        TestEnvironment env;
        AppContext &fixed = env.context();
        // The database is moved out of the environment's own context, so from here on it is
        // reached through this context or by its file path.
        AppContext context { platform::Services {
                                 clock, env.dialogs, env.sound, env.processes, nullptr, &desktop },
            env.settings, std::move(fixed.database), fixed.state };
        env.settings.write(away::kSetting, kLimitMinutes);
        addEmployee(context.db(), QStringLiteral("Lee"), QStringLiteral("Ann"));
        addClient(context.db(), QStringLiteral("Acme"));

        TimerForm form(context);
        form.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ui(form).employeeList->setCurrentIndex(ui(form).employeeList->findText("Lee, Ann"));
        ui(form).clientList->setCurrentIndex(ui(form).clientList->findText("Acme"));
        ui(form).project->setText(QStringLiteral("Audit"));
        ui(form).task->setText(QStringLiteral("Ledgers"));
        form.startStop();
        QVERIFY(form.isRunning());
        // The last input before the user leaves, and the first one after.
        const QDateTime leaving = clock.now();
        // The key press happens in another process, so its exact moment is unknown; it lies
        // between leaving and left. The return is bracketed by coming and back in the same way.
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("shift") }));
        const QDateTime left = clock.now();
        // The wait keeps the event loop going, so the watch can read the count. The extra second
        // leaves time for a reading past the limit.
        QTest::qWait(kLimitMs + 1000); // nobody at the desktop
        // The limit has passed, but nobody is back yet, so there must be no question.
        QVERIFY(!form.timeAwayWatch().notice());
        const QDateTime coming = clock.now();
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("shift") }));
        const QDateTime back = clock.now();
        QTRY_VERIFY_WITH_TIMEOUT(form.timeAwayWatch().notice(), kWaitMs);
        AlarmMessageForm *notice = form.timeAwayWatch().notice();
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        // The window manager frames and places it after it is shown: click once it stays put.
        QPoint placed;
        // Two equal positions 150 ms apart count as settled. A click aimed earlier could miss the
        // button.
        do {
            placed = notice->pos();
            QTest::qWait(150);
        } while (notice->pos() != placed);
        // The message tells minutes, and either bracket may straddle a full one. With leaving at
        // 10:41:59 and left at 10:42:01 both minutes are right, so the four combinations are
        // accepted.
        QStringList expected;
        for (const QDateTime &from : { leaving, left })
            for (const QDateTime &to : { coming, back })
                expected.append(away::question({ from, to }));
        QVERIFY2(expected.contains(notice->message()), qPrintable(notice->message()));

        auto *button
            = notice->findChild<QPushButton *>(QStringLiteral("Answer_%1").arg(int(answer)));
        QVERIFY(button);
        // Taken before the click, because the new task starts while the click is handled.
        const QDateTime answered = clock.now();
        QVERIFY(clickAt(button->mapToGlobal(button->rect().center())));
        // The click comes back through the X server as an event, so the notice closes some time
        // after clickAt() returns.
        QTRY_VERIFY_WITH_TIMEOUT(!form.timeAwayWatch().notice(), kWaitMs);

        const QVector<StoredRow> rows = storedRows(env.databasePath());
        switch (answer) {
        case away::Answer::KeepTime:
            QVERIFY(rows.isEmpty());
            QVERIFY(form.isRunning());
            break;
        case away::Answer::Stop:
            QCOMPARE(rows.size(), 1);
            // The row has to end at the last input before the absence, not when the limit was
            // reached or the answer given.
            QVERIFY2(storedBetween(rows[0].end, leaving, left), qPrintable(rows[0].end));
            QVERIFY(!form.isRunning());
            break;
        case away::Answer::StopAndStartAgain:
            QCOMPARE(rows.size(), 1);
            QVERIFY2(storedBetween(rows[0].end, leaving, left), qPrintable(rows[0].end));
            QVERIFY(form.isRunning());
            QCOMPARE(ui(form).startTime->text(), formats::timeAmPm(answered.time()));
            break;
        }
        if (!rows.isEmpty())
            QCOMPARE(QStringList({ rows[0].client, rows[0].project, rows[0].task }),
                QStringList({ "Acme", "Audit", "Ledgers" }));
        // After two of the three answers the task still runs. The watch is told that it is over
        // before the form and the objects it uses are destroyed.
        form.timeAwayWatch().taskStopped();
    }
};

int main(int argc, char *argv[])
{
    // Started before the application, which connects to DISPLAY when it is constructed. That is
    // why QTEST_MAIN is not used. As the first local it is also destroyed last, after the
    // application has let go of the server.
    OwnDisplay display;
    ownDisplay = &display;
    // If something is missing, the environment stays as it is and the tests are skipped.
    if (display.missing.isEmpty()) {
        qputenv("DISPLAY", display.display.toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TimeAwayX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_timeawayx11.moc"
