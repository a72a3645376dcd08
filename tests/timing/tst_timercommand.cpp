// "tempolog start|stop|status" over a stand-in for the running program, and
// with none running: what is printed, on which stream, and the exit status.
#include "settings/SettingsStore.h"
#include "support/Fakes.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimerCommand.h"
#include "timing/TimerRequests.h"

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;

namespace {

// The running program as the command reaches it: it answers with its line,
// refuses with one, or is not there.
class StandInProgram final : public TimerLink {
public:
    bool running = true;
    // When set, a request to the running program throws this text instead of answering.
    std::optional<QString> refusal;
    // The requests as text, in order, including those that were refused or found no program.
    QStringList asked;

    std::optional<QString> status() override { return answer(QStringLiteral("status")); }
    std::optional<QString> start(
        const QString &client, const QString &project, const QString &task) override
    {
        // The bars keep empty fields visible: a start without options becomes "start ||".
        return answer(QStringLiteral("start %1|%2|%3").arg(client, project, task));
    }
    // The end is passed on as it was typed; without --at it is empty, which leaves "stop " with
    // its trailing space.
    std::optional<QString> stopAt(const QString &end) override
    {
        return answer(QStringLiteral("stop %1").arg(end));
    }

private:
    // Notes the request before anything else, so a test can also see an attempt that failed. A
    // missing program comes before a refusal: with running false, refusal has no effect.
    std::optional<QString> answer(const QString &request)
    {
        asked.append(request);
        if (!running)
            return std::nullopt;
        if (refusal)
            throw CommandFailure { kExitDataError, *refusal };
        return QStringLiteral("the line after ") + request;
    }
};

struct Command {
    // Declared before settings, whose file lies in it; the directory goes when the object does.
    QTemporaryDir dir;
    SettingsStore settings { QDir(dir.path()).filePath(QStringLiteral("Tempolog.conf")) };
    // Stands still at 10:30 AM on January 2, 2027, so elapsed times in the expected lines are
    // exact.
    testing::FakeClock clock { QDateTime(QDate(2027, 1, 2), QTime(10, 30)) };
    StandInProgram program;
    QBuffer out;
    QBuffer err;

    // Runs the command with both streams caught and gives its exit status. The buffers are emptied
    // while still closed, as setData() does nothing on an open one, so a second run would hold
    // just its own output.
    int run(const QString &command, const QStringList &arguments = {})
    {
        out.setData({});
        err.setData({});
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        TimerCommandEnvironment env { out, err, clock, settings, program };
        const int status = runTimerCommand(command, arguments, env);
        out.close();
        err.close();
        return status;
    }
    QString printed() const { return QString::fromUtf8(out.data()); }
    QString failed() const { return QString::fromUtf8(err.data()); }

    // A record as a copy of the program writes it at a task's start: a copy
    // that still runs (one in this process, kept), or one whose process ended.
    std::optional<RunningTaskRecords> copy;
    void record(const RecordedTask &task, bool copyRuns)
    {
        // The records go where the command looks for them, in the directory that belongs to the
        // settings. Being a member, the object stays alive while the command runs, and this
        // process then counts as the copy that still runs.
        copy.emplace(RunningTaskRecords::directoryBeside(settings));
        QVERIFY(!copy->write(task, false));
        if (copyRuns)
            return;
        // For a copy that has ended, the record stays as written except for its process id.
        const QString path = copy->all().constFirst().file;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        o[QStringLiteral("pid")] = 0x3fffffff; // past the system's limit: runs no more
        // Emptied before writing, or the end of the old text could remain behind a shorter new
        // one.
        QVERIFY(file.resize(0));
        file.write(QJsonDocument(o).toJson());
    }
};

// Employee, project and task are fixed; the tests vary the client and the start.
RecordedTask task(const QString &client, const QDateTime &start)
{
    return { QStringLiteral("Lee, Ann"), client, QStringLiteral("Web"), QStringLiteral("Layout"),
        start, start.date(), false, QStringLiteral("key") };
}

} // namespace

class TestTimerCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningTaskLine_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("line");
        const QDateTime now(QDate(2027, 1, 2), QTime(10, 30));
        // 85 minutes and 30 seconds before 10:30:00 is 9:04:30. The start is printed as 9:04 and
        // the elapsed time as 1:26, so the two printed times and the duration agree.
        QTest::newRow("today") << "Acme" << now.addSecs(-85 * 60 - 30)
                               << "Lee, Ann / Acme / Web / Layout, since 9:04 AM (1:26 elapsed)";
        // A start on another day is shown with its date, and the hours count on past 23 instead of
        // turning into days.
        QTest::newRow("another day")
            << "Acme" << now.addDays(-1)
            << "Lee, Ann / Acme / Web / Layout, since 1/1/27 10:30 AM (24:00 elapsed)";
        QTest::newRow("no client") << "" << now
                                   << "Lee, Ann / (no client) / Web / Layout, since 10:30 AM "
                                      "(0:00 elapsed)";
        // The escape character is replaced and the line break becomes a space, so a client's name
        // can neither steer the terminal nor split the line.
        QTest::newRow("a terminal's control characters")
            << "Ac\x1b[2Jme\nCo" << now
            << QStringLiteral("Lee, Ann / Ac\uFFFD[2Jme Co / Web / Layout, since 10:30 AM (0:00 "
                              "elapsed)");
    }

    void runningTaskLine()
    {
        QFETCH(QString, client);
        QFETCH(QDateTime, start);
        // The same moment as now in the data, on which the expected durations rest.
        QTEST(tempolog::runningTaskLine(
                  task(client, start), QDateTime(QDate(2027, 1, 2), QTime(10, 30))),
            "line");
    }

    // Each command asks the running program and prints its line.
    void askTheRunningProgram_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("asked");
        QTest::newRow("status") << "status" << QStringList {} << "status";
        // Without options the request still goes out, with three empty fields; what to start is
        // left to the program.
        QTest::newRow("start") << "start" << QStringList {} << "start ||";
        QTest::newRow("start a task")
            << "start"
            << QStringList { "--client", "Acme", "--project", "Web site", "--task", "Layout" }
            << "start Acme|Web site|Layout";
        QTest::newRow("stop") << "stop" << QStringList {} << "stop ";
        QTest::newRow("stop at") << "stop" << QStringList { "--at", "9:30 AM" } << "stop 9:30 AM";
    }

    void askTheRunningProgram()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QFETCH(QString, asked);
        Command c;
        QCOMPARE(c.run(command, arguments), kExitOk);
        // The whole list is compared, so a second request would fail the test too.
        QCOMPARE(c.program.asked, QStringList { asked });
        QCOMPARE(c.printed(), "the line after " + asked + "\n");
        QCOMPARE(c.failed(), QString());
    }

    // What the program refuses, or a program not there, is one line and status 1.
    void failures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("failed");
        QTest::newRow("start refused")
            << "start" << true << "tempolog start: There is no client \"Zeta\".\n";
        QTest::newRow("stop refused")
            << "stop" << true << "tempolog stop: There is no client \"Zeta\".\n";
        QTest::newRow("start, no program")
            << "start" << false << "tempolog start: Tempolog is not running.\n";
        QTest::newRow("stop, no program")
            << "stop" << false << "tempolog stop: Tempolog is not running.\n";
    }

    void failures()
    {
        QFETCH(QString, command);
        QFETCH(bool, running);
        Command c;
        c.program.running = running;
        c.program.refusal = QStringLiteral("There is no client \"Zeta\".");
        QCOMPARE(c.run(command), kExitDataError);
        QTEST(c.failed(), "failed");
        // Errors belong on the error stream; a script that reads the output must get nothing.
        QCOMPARE(c.printed(), QString());
    }

    void badOptions_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("failed");
        QTest::newRow("another command's option") << "stop" << QStringList { "--client", "Acme" }
                                                  << "tempolog stop: Unknown option 'client'.\n";
        QTest::newRow("a stray word")
            << "status" << QStringList { "now" } << "tempolog status: unexpected argument 'now'\n";
        // A blank value counts as no time. Passed on, it could be taken for a stop without --at,
        // which sends an empty end.
        QTest::newRow("an empty end")
            << "stop" << QStringList { "--at", " " } << "tempolog stop: --at needs a time\n";
        QTest::newRow("a value missing") << "start" << QStringList { "--client" }
                                         << "tempolog start: Missing value after '--client'.\n";
    }

    void badOptions()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        Command c;
        // Mistakes in the command line have a status of their own, apart from what the program
        // refuses.
        QCOMPARE(c.run(command, arguments), kExitUsageError);
        QTEST(c.failed(), "failed");
        // The options are checked before the program is reached, so a mistyped command cannot
        // touch the running task.
        QVERIFY(c.program.asked.isEmpty());
    }

    void help()
    {
        Command c;
        QCOMPARE(c.run(QStringLiteral("start"), { QStringLiteral("--help") }), kExitOk);
        // Help was asked for, so it goes to the output with status 0, and the running program is
        // left alone.
        QCOMPARE(c.printed(), timerCommandHelp() + QLatin1Char('\n'));
        QVERIFY(c.program.asked.isEmpty());
    }

    // Without a program, status tells what the running-task records hold:
    // a copy that still runs times its task; one that ended left it behind.
    void statusWithoutTheProgram_data()
    {
        QTest::addColumn<bool>("copyRuns");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no record") << false << "No task is running.\n";
        QTest::newRow("a copy running elsewhere")
            << true << "Lee, Ann / Acme / Web / Layout, since 9:00 AM (1:30 elapsed)\n";
        // The same line as for a live copy, with a remark that the task was left behind. From 9:00
        // to the clock's 10:30 are 1:30.
        QTest::newRow("a copy that ended")
            << false
            << "Lee, Ann / Acme / Web / Layout, since 9:00 AM (1:30 elapsed) (its copy of "
               "Tempolog has ended: the next start offers to resume the task)\n";
    }

    void statusWithoutTheProgram()
    {
        QFETCH(bool, copyRuns);
        QFETCH(QString, printed);
        Command c;
        c.program.running = false;
        // The row without a record is known by its expected text; for it nothing is written and
        // copyRuns does not matter.
        if (!printed.startsWith(QLatin1String("No task"))) {
            c.record(
                task(QStringLiteral("Acme"), QDateTime(QDate(2027, 1, 2), QTime(9, 0))), copyRuns);
        }
        // Unlike start and stop, status succeeds without a running program, since "no task" is an
        // answer too.
        QCOMPARE(c.run(QStringLiteral("status")), kExitOk);
        QCOMPARE(c.printed(), printed);
        QCOMPARE(c.failed(), QString());
    }
};

// The command prints text and opens no window, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestTimerCommand)
#include "tst_timercommand.moc"
