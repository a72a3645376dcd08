// The main window's timer on a session bus of the test's own, asked over a
// connection of its own as a script would: start, stop, status, the signal,
// and what is refused.
#include "support/PrivateBus.h"
#include "timing/TimingFixture.h"
#include "timing/ui/TimerService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace tempolog;
using testing::at;
using testing::TimerFixture;
using testing::ui;

namespace {

// The error name for requests the timer turns down by its own rules. A save that fails bears
// Error.Failed and a command RunCommand does not know bears InvalidArgs, so comparing names keeps
// the three apart.
const QString kRefused = QStringLiteral("org.tempolog.Tempolog.Error.Refused");

// What a script hears of the timer: each Changed signal's status.
class Listener : public QObject {
    Q_OBJECT
public:
    // Grows in order of arrival while the event loop runs, so a test waits for the size it expects
    // before it reads last().
    QVector<QVariantMap> heard;
public Q_SLOTS:
    // Connected through SLOT(changed(QVariantMap)), a string Qt matches at run time: renaming the
    // slot or changing its parameter still compiles, and shows only as a connect() that returns
    // false.
    void changed(const QVariantMap &status) { heard.append(status); }
};

// The main window over Ann's two entries (Beta the latest), its timer on the bus.
struct Office {
    // The rows go in before f.open(), so the window comes up with the latest of them, Ann's work
    // for Beta, and a test can start a task without choosing anything first.
    Office()
    {
        const qint64 ann = f.addEmployee("Lee", "Ann");
        f.addEmployee("Moss", "Kim");
        f.addClient("Acme");
        f.addClient("Beta");
        // The last argument of at() counts days from 18 December 2026: this row is of the 16th and
        // the next of the 17th, which makes Beta the later client.
        f.addWork(ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -2));
        f.addWork(ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
        f.open();
        // Comes after f.open(), since it dereferences the form. Publishing is left to the test,
        // which may want to change the window or the database beforehand.
        service = new TimerService(f.context, *f.form);
    }

    TimerFixture f;
    TimerService *service;
};

} // namespace

// Caller and program live in this one process and thread, on two connections to the same bus. The
// bus and its connections last for the whole run, while a test builds its own Office and publishes
// it before the first call.
class TestTimerService : public QObject {
    Q_OBJECT

    testing::PrivateBus m_bus;
    // Empty until initTestCase has started the bus; program() and script() must not be used before
    // that.
    QString m_address;

    // Qt keeps connections by name: the first use opens this one and later uses get the same one
    // back, until cleanupTestCase disconnects it.
    QDBusConnection program() { return QDBusConnection::connectToBus(m_address, "program"); }
    // A name of its own gives the caller a separate connection, so its requests travel over the
    // bus as those of another program would.
    QDBusConnection script() { return QDBusConnection::connectToBus(m_address, "script"); }

    // A call as a script makes it; the program answers from this event loop.
    QDBusMessage call(const QString &method, const QVariantList &arguments = {})
    {
        QDBusMessage request
            = QDBusMessage::createMethodCall(kTimerService, kTimerPath, kTimerInterface, method);
        request.setArguments(arguments);
        // The call must not block: the service answers from this same thread, and a blocking call
        // would stop the event loop that has to deliver the request.
        QDBusPendingCall pending = script().asyncCall(request);
        // Runs the event loop for up to five seconds. A timeout gives only a warning here; the
        // reply is then an invalid message, with neither a status nor an error name a test
        // expects, so the test's own check fails.
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
            qWarning("no answer to %s", qPrintable(method));
        return pending.reply();
    }
    // Gives an empty map for an error reply, which is why tests write !status(...).isEmpty() to
    // say that a call succeeded. The warning puts the error's name and text in the test log.
    static QVariantMap status(const QDBusMessage &reply)
    {
        if (reply.type() != QDBusMessage::ReplyMessage) {
            qWarning("%s: %s", qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
            return {};
        }
        // A map inside a reply may still be in its marshalled form, a QDBusArgument; qdbus_cast
        // unpacks it, where a plain toMap() would give an empty map.
        return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips the whole class, so a machine without the daemon reports
        // skipped tests and not failed ones.
        if (!testing::PrivateBus::available())
            QSKIP("no dbus-daemon to run a session bus of the test's own");
        // Set before the first use of program() and script(), which connect to whatever address
        // stands here.
        m_address = m_bus.start();
        QVERIFY(!m_address.isEmpty());
        QVERIFY(program().isConnected());
        QVERIFY(script().isConnected());
    }

    // Runs while m_bus still exists, so the connections close before their daemon goes. The third
    // name is used by one test only; disconnecting a name that was never connected does nothing.
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus("program");
        QDBusConnection::disconnectFromBus("script");
        QDBusConnection::disconnectFromBus("other copy");
    }

    // A start as the window's click: the task shown, or the client, project
    // and task given (the client in any case, bringing its latest work).
    void startTimesWhatTheWindowShows_data()
    {
        // An empty string stands for a part not given. The rows differ in which parts are given,
        // and so in which come from the window or the client's latest work.
        QTest::addColumn<QStringList>("arguments"); // client, project, task
        QTest::addColumn<QStringList>("shown"); // client, project, task
        QTest::newRow("nothing given")
            << QStringList { "", "", "" } << QStringList { "Beta", "Build", "Walls" };
        // "acme" finds the listed Acme, and as no project or task comes with it, those of Acme's
        // entry of the 16th are filled in: Audit and Ledgers.
        QTest::newRow("a client in another case")
            << QStringList { "acme", "", "" } << QStringList { "Acme", "Audit", "Ledgers" };
        // Given parts win over the client's latest work: Audit and Ledgers must not replace them.
        // The client is still shown as it is listed, not as it was typed.
        QTest::newRow("everything given") << QStringList { "ACME", "Web site", "Layout" }
                                          << QStringList { "Acme", "Web site", "Layout" };
        // Without a client no other work is brought in: Beta and Build stay as the window showed
        // them and only the task changes.
        QTest::newRow("a task alone")
            << QStringList { "", "", "Roof" } << QStringList { "Beta", "Build", "Roof" };
    }

    void startTimesWhatTheWindowShows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        Office o;
        QVERIFY(o.service->publish(program()));
        // Start is called with three strings every time; leaving a part out means sending it
        // empty, not sending fewer arguments.
        const QVariantMap started
            = status(call("Start", { arguments[0], arguments[1], arguments[2] }));
        QCOMPARE(started.value("running").toBool(), true);
        // The test's clock stands still at 9:00, so the elapsed time is exactly 0:00. The three
        // names go into one arg() call, which fills the places in one pass and does not read a %
        // within a name as a place.
        QCOMPARE(started.value("text").toString(),
            QStringLiteral("Lee, Ann / %1 / %2 / %3, since 9:00 AM (0:00 elapsed)")
                .arg(shown[0], shown[1], shown[2]));
        QCOMPARE(started.value("start").toString(), QStringLiteral("2026-12-18T09:00:00-05:00"));
        // Holds pointers to the window's controls, not copies of their texts, so the checks after
        // the Stop read the new values through it.
        const testing::MainWindowControls window = ui(*o.f.form);
        QCOMPARE(QStringList({ window.clientList->currentText(), window.project->text(),
                     window.task->text() }),
            shown);
        QCOMPARE(window.startTime->text(), QStringLiteral("9:00 AM"));
        QVERIFY(window.endTime->text().isEmpty());

        // From 9:00 to 9:50 is 50 minutes: 50 / 60 = 0.833, shown and stored as 0.83.
        o.f.env.clock.set(at(9, 50));
        const QVariantMap stopped = status(call("Stop"));
        QCOMPARE(stopped.value("running").toBool(), false);
        QCOMPARE(stopped.value("text").toString(), QStringLiteral("No task is running."));
        QCOMPARE(window.endTime->text(), QStringLiteral("9:50 AM"));
        QCOMPARE(window.hours->text(), QStringLiteral("0.83"));
        const testing::StoredRow row = o.f.rows().last();
        QCOMPARE(QStringList({ row.client, row.project, row.task, row.hours }),
            shown + QStringList { "0.83" });
        // A start and a stop asked over the bus must not leave a message box waiting in the
        // window.
        QVERIFY(o.f.env.dialogs.calls().isEmpty());
    }

    void statusTellsTheElapsedTime()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        QCOMPARE(
            status(call("Status")).value("text").toString(), QStringLiteral("No task is running."));
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        // From 9:00 on the 18th to 10:25:59 on the 19th is 25 hours, 25 minutes and 59 seconds.
        // The text must say 25:25: hours run on past 24 and the seconds are dropped, not rounded
        // up.
        o.f.env.clock.set(at(10, 25, 59, 1)); // the next day
        const QVariantMap running = status(call("Status"));
        // The start is no longer of the current day, so its date stands before the time; the same
        // text on the day itself has the time alone.
        QCOMPARE(running.value("text").toString(),
            QStringLiteral("Lee, Ann / Beta / Build / Walls, since 12/18/26 9:00 AM (25:25 "
                           "elapsed)"));
        QCOMPARE(running.value("employee").toString(), QStringLiteral("Lee, Ann"));
        QCOMPARE(running.value("client").toString(), QStringLiteral("Beta"));
    }

    void stopAtTypedTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("end"); // empty: refused
        QTest::newRow("a time") << "9:30 AM"
                                << "9:30 AM";
        // The typed date decides which day is meant, but the end box shows the time alone.
        QTest::newRow("a date and a time") << "12/18/26 10:15 AM"
                                           << "10:15 AM";
        QTest::newRow("before the start") << "8:30 AM"
                                          << "";
        QTest::newRow("after now") << "11:00 AM"
                                   << "";
        QTest::newRow("no time") << "soon"
                                 << "";
    }

    void stopAtTypedTime()
    {
        QFETCH(QString, typed);
        QFETCH(QString, end);
        Office o;
        QVERIFY(o.service->publish(program()));
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        // With the start at 9:00 and now at 10:30, the typed 9:30 and 10:15 lie between them,
        // while 8:30 is too early and 11:00 too late.
        o.f.env.clock.set(at(10, 30));
        const QDBusMessage reply = call("StopAt", { typed });
        if (end.isEmpty()) {
            QCOMPARE(reply.errorName(), kRefused);
            // One message serves the three refused cases, out of range or unreadable, and quotes
            // the text as it was typed.
            QCOMPARE(reply.errorMessage(),
                QStringLiteral("\"%1\" is no time between the start of the task (9:00 AM) and "
                               "now.  Type a time (5:30 PM) or a date and a time (12/18/26 "
                               "5:30 PM).")
                    .arg(typed));
            QVERIFY(o.f.form->isRunning());
            // Two rows are the seed alone: the refused stop wrote nothing and the task is still
            // running.
            QCOMPARE(o.f.rows().size(), 2);
            return;
        }
        QCOMPARE(status(reply).value("running").toBool(), false);
        QCOMPARE(ui(*o.f.form).endTime->text(), end);
        QCOMPARE(o.f.rows().size(), 3);
    }

    // A refused request changes nothing, in the window or the file.
    void refusals_data()
    {
        // The state is named in words and set up by the test itself, as each needs other steps
        // before the request is sent.
        QTest::addColumn<QString>("before"); // "running", "no employee" or ""
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("an unknown client")
            << ""
            << "Start" << QStringList { "Zeta", "P", "T" }
            << "There is no client \"Zeta\".  Add it in the Clients window first.";
        QTest::newRow("no employee chosen")
            << "no employee"
            << "Start" << QStringList { "", "", "" }
            << "Choose your name in Tempolog's window before you start a task.";
        // The message ends in the same description of the task that Status gives, so the caller
        // learns what is running without asking again.
        QTest::newRow("a task running")
            << "running"
            << "Start" << QStringList { "Acme", "", "" }
            << "A task is running already: Lee, Ann / Beta / Build / Walls, since 9:00 AM "
               "(0:00 elapsed)";
        QTest::newRow("a stop with nothing running")
            << ""
            << "Stop" << QStringList {} << "No task is running.";
    }

    void refusals()
    {
        QFETCH(QString, before);
        QFETCH(QString, method);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Office o;
        // Started by a click before the service is published: the refusal has to come from the
        // window's state, not from a start the service itself remembers.
        if (before == QLatin1String("running"))
            o.f.clickStartStopAt(at(9, 0));
        if (before == QLatin1String("no employee")) {
            // Removed in the Employees window while chosen.
            o.f.context.db().write(QStringLiteral("DELETE FROM Employees"));
            // The refill finds the chosen name gone from the table and leaves nobody chosen.
            o.f.form->refillEmployeesKeepingChoice();
        }
        // Counted after the setup and before the request, so a difference at the end can only come
        // from the request.
        const qsizetype rowsBefore = o.f.rows().size();
        QVERIFY(o.service->publish(program()));
        const testing::MainWindowControls window = ui(*o.f.form);
        const QString clientBefore = window.clientList->currentText();
        // The strings become separate arguments of the call. Passed as one QStringList they would
        // arrive as a single array, which is not what Start takes; for Stop the list stays empty.
        QVariantList args;
        for (const QString &a : arguments)
            args.append(a);
        const QDBusMessage reply = call(method, args);
        QCOMPARE(reply.errorName(), kRefused);
        QCOMPARE(reply.errorMessage(), message);
        QCOMPARE(o.f.form->isRunning(), before == QLatin1String("running"));
        QCOMPARE(window.clientList->currentText(), clientBefore);
        QCOMPARE(o.f.rows().size(), rowsBefore);
        QVERIFY(o.f.env.dialogs.calls().isEmpty());
    }

    // A save the database refuses: the caller hears why, the task runs on,
    // and the window tells as after a click, once the caller has its answer.
    void failedSaveKeepsTheTaskRunning()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        o.f.context.db().write(QStringLiteral("PRAGMA busy_timeout = 200")); // a short wait here
        // Held for 60 seconds, far past the 200 ms the save waits, so the save must fail;
        // release() below ends the hold early.
        testing::OtherCopyHoldingTheFile otherCopy(
            o.f.env.databasePath(), std::chrono::seconds(60));
        QVERIFY(otherCopy.holding());
        // Set before the call, because the message box comes up from the event loop at a moment
        // the test does not control.
        o.f.env.dialogs.answer(platform::Answer::Ok);
        const QDBusMessage reply = call("Stop");
        // Failed and not Refused: the request was in order and the database would not take it.
        QCOMPARE(reply.errorName(), QStringLiteral("org.tempolog.Tempolog.Error.Failed"));
        QCOMPARE(reply.errorMessage(),
            QStringLiteral(
                "error 3260: The database is in use by another program.  Try again in a moment."));
        QVERIFY(o.f.form->isRunning());
        QVERIFY(ui(*o.f.form).endTime->text().isEmpty());
        // The box is shown only after the reply has gone out, so it may not be there yet when
        // call() returns.
        QVERIFY(QTest::qWaitFor([&] { return !o.f.env.dialogs.messages().isEmpty(); }, 5000));
        QCOMPARE(testing::describe(o.f.env.dialogs.messages().first()),
            testing::describe({ QStringLiteral("Error 3260 has occurred.  The database is in use "
                                               "by another program.  Try again in a "
                                               "moment.\rContact Arbelon for assistance."),
                QStringLiteral("Arbelon"), platform::Icon::Critical, platform::Buttons::Ok,
                platform::Answer::Ok }));
        otherCopy.release();
        // The same task is stopped again at 9:30, which shows that the failure left it whole and
        // that the caller may simply retry.
        o.f.env.clock.set(at(9, 30));
        QVERIFY(!status(call("Stop")).isEmpty());
        QCOMPARE(o.f.rows().size(), 4); // the seed, the other copy's row, ours
    }

    // While a question of the window is open, its answer would act on a
    // task a script changed under it: the script is refused.
    void refusedWhileTheWindowAsks()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        o.f.clickStartStopAt(at(9, 0));
        QDBusMessage reply;
        // Runs while the question is open, inside exitProgram(). call() then runs an event loop
        // within the dialog, which is how a script's request can reach the program at such a
        // moment.
        o.f.env.dialogs.whileShown
            = [&](const platform::MessageRequest &) { reply = call("Stop"); };
        o.f.env.dialogs.answer(platform::Answer::No); // the cancel question: keep timing
        // With a task running this asks whether to cancel it, and returns once the answer is in;
        // reply is filled by then.
        o.f.form->exitProgram();
        QCOMPARE(reply.errorName(), kRefused);
        QCOMPARE(reply.errorMessage(),
            QStringLiteral("Tempolog is waiting for an answer in its window.  Answer it first."));
        QVERIFY(o.f.form->isRunning());
        QCOMPARE(o.f.rows().size(), 2);
    }

    // Changed tells every start and stop, the window's own clicks too, and nothing else.
    void changedTellsStartsAndStops()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        Listener listener;
        // Connected before the Start, since a signal sent earlier would be lost. The arguments
        // must be the service's own name, path and interface, or the match finds nothing.
        QVERIFY(script().connect(kTimerService, kTimerPath, kTimerInterface, "Changed", &listener,
            SLOT(changed(QVariantMap))));
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        // The signal is a message apart from the reply to Start and can come after it, hence the
        // wait.
        QVERIFY(QTest::qWaitFor([&] { return listener.heard.size() == 1; }, 5000));
        QCOMPARE(listener.heard.last().value("running").toBool(), true);
        // Asked between the two changes to show that a mere question sends no signal: one more
        // would make the count below 3.
        status(call("Status"));
        o.f.clickStartStopAt(at(9, 20)); // the window's own Stop
        QVERIFY(QTest::qWaitFor([&] { return listener.heard.size() == 2; }, 5000));
        QCOMPARE(listener.heard.last().value("running").toBool(), false);
        QCOMPARE(
            listener.heard.last().value("text").toString(), QStringLiteral("No task is running."));
        // The wait above ends as soon as the second signal is in; this pause gives a surplus third
        // one time to arrive and be counted.
        QTest::qWait(100);
        QCOMPARE(listener.heard.size(), 2);
    }

    // The launcher's RunCommand: the command line read by the command's own
    // parser and done on the window, its lines and exit status handed back.
    void runCommandRunsTheCommandLineHere_data()
    {
        // The exit statuses tell the outcomes apart: 0 for done, 1 for a request refused, 2 for a
        // command line that cannot be read. Text goes to out for the first and to err for the
        // others.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<bool>("running");
        QTest::newRow("a start with a client")
            << QStringList { "start", "--client", "acme" } << 0
            << "Lee, Ann / Acme / Audit / Ledgers, since 9:00 AM (0:00 elapsed)\n"
            << "" << true;
        QTest::newRow("a status") << QStringList { "status" } << 0 << "No task is running.\n"
                                  << "" << false;
        QTest::newRow("a refusal") << QStringList { "stop" } << 1 << ""
                                   << "tempolog stop: No task is running.\n"
                                   << false;
        QTest::newRow("a bad option") << QStringList { "start", "--colour" } << 2 << ""
                                      << "tempolog start: Unknown option 'colour'.\n"
                                      << false;
        // The escape character becomes U+FFFD and the rest, "[2J", stays as plain text, so a
        // terminal printing the line does not take it for a command to clear the screen.
        QTest::newRow("a task's control characters shown, not obeyed")
            << QStringList { "start", "--task", "Roof\x1b[2J" } << 0
            << "Lee, Ann / Beta / Build / Roof\uFFFD[2J, since 9:00 AM (0:00 elapsed)\n"
            << "" << true;
        // Help wins over the command: the text comes back with status 0 and the timer is left
        // alone.
        QTest::newRow("help") << QStringList { "status", "--help" } << 0
                              << timerCommandHelp() + "\n"
                              << "" << false;
    }

    void runCommandRunsTheCommandLineHere()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(bool, running);
        Office o;
        QVERIFY(o.service->publish(program()));
        // The braces wrap the whole list as one argument, an array of strings, unlike Start, which
        // takes its strings one by one.
        const QDBusMessage reply = call("RunCommand", { arguments });
        // Even a refused or misread command is an ordinary reply; its failure is in the exit
        // status, not in a D-Bus error.
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments(), QVariantList({ status, out, err }));
        QCOMPARE(o.f.form->isRunning(), running);
        QVERIFY(o.f.env.dialogs.calls().isEmpty());
    }

    // A save the database refuses, as the command line hears it.
    void runCommandTellsAFailedSave()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        o.f.context.db().write(QStringLiteral("PRAGMA busy_timeout = 200"));
        testing::OtherCopyHoldingTheFile otherCopy(
            o.f.env.databasePath(), std::chrono::seconds(60));
        QVERIFY(otherCopy.holding());
        o.f.env.dialogs.answer(platform::Answer::Ok);
        const QDBusMessage reply = call("RunCommand", { QStringList { "stop" } });
        // The status is 1 and the reason goes to the error text, with the command's name in front;
        // out stays empty.
        QCOMPARE(reply.arguments(),
            QVariantList({ 1, QString(),
                QStringLiteral("tempolog stop: error 3260: The database is in use by another "
                               "program.  Try again in a moment.\n") }));
        QVERIFY(o.f.form->isRunning());
    }

    // RunCommand runs the timer's commands, no other of the program's.
    void runCommandRefusesOtherCommands()
    {
        Office o;
        QVERIFY(o.service->publish(program()));
        const QDBusMessage reply = call("RunCommand", { QStringList { "report" } });
        // An unknown command is a misuse of the method itself, so it comes back as a D-Bus error
        // and not as an exit status with text.
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(reply.errorMessage(),
            QStringLiteral("RunCommand runs start, stop or status, not \"report\""));
    }

    // A second copy on the same bus leaves the name to the first.
    void aSecondCopyLeavesTheNameToTheFirst()
    {
        Office first;
        Office second;
        QVERIFY(first.service->publish(program()));
        // Needs a connection of its own: over "program" the second service would be the same
        // client of the bus that already holds the name, and nothing would be contested.
        QVERIFY(!second.service->publish(QDBusConnection::connectToBus(m_address, "other copy")));
        // Sent to the service's name, so the bus hands it to whoever owns that name; the two
        // checks below show which window it reached.
        QVERIFY(!status(call("Start", { "", "", "" })).isEmpty());
        QVERIFY(first.f.form->isRunning());
        QVERIFY(!second.f.form->isRunning());
    }
};

// Supplies main() with the QApplication the windows need. The moc file is included after it
// because a Q_OBJECT class declared in a .cpp has no header for its generated code.
QTEST_MAIN(TestTimerService)
#include "tst_timerservice.moc"
