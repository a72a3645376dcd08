// The installed "tempolog", the launcher, run as a process beside a stand-in
// for the running program on a session bus of the test's own: the timer
// commands handed to the program whole (RunCommand) and its answer written
// out, the bus found at each kind of address, and every case it leaves to
// the program's own command line, which asks the older methods.
#include "settings/SettingsStore.h"
#include "support/PrivateBus.h"
#include "timing/RunningTaskRecord.h"
#include "timing/ui/TimerService.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tempolog;

namespace {

constexpr int kWaitMs = 20000;

// The running program as the launcher reaches it: what it heard, and the
// answer it gives RunCommand.
class StandInProgram : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tempolog.Tempolog.Timer")
public:
    QStringList heard;
    bool older = false; // a program from before RunCommand
    QString errorName; // answer RunCommand with this error
    int status = 0;
    QString out;
    QString err;

public Q_SLOTS:
    int RunCommand(const QStringList &arguments, QString &outText, QString &errText)
    {
        heard.append(QStringLiteral("RunCommand ") + arguments.join(QLatin1Char(' ')));
        if (older)
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        else if (!errorName.isEmpty())
            sendErrorReply(errorName, QStringLiteral("it broke"));
        outText = out;
        errText = err;
        return status;
    }
    QVariantMap Status()
    {
        heard.append(QStringLiteral("Status"));
        return { { QStringLiteral("text"), QStringLiteral("the older status") } };
    }
    QVariantMap Start(const QString &client, const QString &project, const QString &task)
    {
        heard.append(QStringLiteral("Start %1|%2|%3").arg(client, project, task));
        return { { QStringLiteral("text"), QStringLiteral("started the older way") } };
    }
};

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// The stand-in on the bus at `address` (none when `onTheBus` is false), for one test.
class Program {
public:
    Program(const QString &address, bool onTheBus = true)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("stand-in")))
    {
        if (onTheBus) {
            m_bus.registerObject(kTimerPath, &standIn, QDBusConnection::ExportAllSlots);
            m_bus.registerService(kTimerService);
        }
    }
    ~Program() { QDBusConnection::disconnectFromBus(QStringLiteral("stand-in")); }

    StandInProgram standIn;

private:
    QDBusConnection m_bus;
};

// The launcher run to its end while this event loop lets the stand-in answer.
Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kWaitMs))
        qWarning("%s did not end", qPrintable(arguments.join(QLatin1Char(' '))));
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
}

// The socket's path in a "unix:path=...,guid=..." address.
QString socketPathOf(const QString &address)
{
    const QString path = address.section(QLatin1Char(','), 0, 0);
    return path.startsWith(QLatin1String("unix:path=")) ? path.mid(10) : QString();
}

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT

    testing::PrivateBus m_bus;
    QString m_address;
    QTemporaryDir m_home;

    // A home of its own (the settings beside which the running-task records
    // lie) on the test's bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        return env;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!testing::PrivateBus::available())
            QSKIP("no dbus-daemon to run a session bus of the test's own");
        m_address = m_bus.start(kWaitMs);
        QVERIFY(!m_address.isEmpty());
        QVERIFY(m_home.isValid());
    }

    // The program's answer written out as it gave it, whatever its size
    // and its characters, with its exit status.
    void writesTheProgramsAnswer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("a status") << QStringList { "status" } << 0
                                  << "Lee, Ann / Acme / Web / Layout, since 9:00 AM\n"
                                  << "";
        QTest::newRow("names beyond ASCII")
            << QStringList { "start", "--client", "Café Noël", "--task", "Überprüfung ✓" } << 0
            << "Lee, Ann / Café Noël / Web / Überprüfung ✓, since 9:00 AM\n"
            << "";
        QTest::newRow("a refusal on stderr")
            << QStringList { "stop", "--at", "soon" } << 1 << ""
            << "tempolog stop: \"soon\" is no time between the start of the task and now.\n";
        QTest::newRow("a bad option") << QStringList { "start", "--colour" } << 2 << ""
                                      << "tempolog start: Unknown option 'colour'.\n";
        QTest::newRow("an answer of many reads")
            << QStringList { "start", "--help" } << 0 << QString(200000, QLatin1Char('x')) << "";
        QTest::newRow("an empty argument")
            << QStringList { "start", "--task", "" } << 0 << "started\n"
            << "";
    }

    void writesTheProgramsAnswer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Program program(m_address);
        program.standIn.status = status;
        program.standIn.out = out;
        program.standIn.err = err;
        const Result result = run(QStringLiteral(TEMPOLOG_PROGRAM), arguments, environment());
        QCOMPARE(program.standIn.heard,
            QStringList { QStringLiteral("RunCommand ") + arguments.join(QLatin1Char(' ')) });
        QCOMPARE(result.exitCode, status);
        QCOMPARE(result.out, out);
        QCOMPARE(result.err, err);
    }

    // An error the program answers with is no answer: the command says so,
    // and does not ask again (a start may have been done).
    void anErrorIsNoAnswer()
    {
        Program program(m_address);
        program.standIn.errorName = QStringLiteral("org.example.Broken");
        const Result result = run(QStringLiteral(TEMPOLOG_PROGRAM), { "start" }, environment());
        QCOMPARE(program.standIn.heard, QStringList { "RunCommand start" });
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err,
            QStringLiteral(
                "tempolog start: Tempolog did not answer (org.example.Broken: it broke).\n"));
    }

    // Each kind of address the desktop may give finds the bus.
    void findsTheBusAtEachAddress_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("unix:path") << "path";
        QTest::newRow("escaped, after an entry of another transport") << "list";
        QTest::newRow("unix:abstract") << "abstract";
        QTest::newRow("none set: the user's bus in XDG_RUNTIME_DIR") << "runtime dir";
    }

    void findsTheBusAtEachAddress()
    {
        QFETCH(QString, kind);
        const QString path = socketPathOf(m_address);
        QVERIFY2(!path.isEmpty(), qPrintable(m_address));
        QProcessEnvironment env = environment();
        testing::PrivateBus abstractBus;
        QTemporaryDir runtime;
        QString address = m_address;
        if (kind == QLatin1String("list")) {
            address = QStringLiteral("tcp:host=localhost,port=1;unix:path=")
                + QString::fromLatin1(QUrl::toPercentEncoding(path));
        } else if (kind == QLatin1String("abstract")) {
            address = abstractBus.start(kWaitMs,
                QStringLiteral("unix:abstract=/tmp/tempolog-test-%1")
                    .arg(QCoreApplication::applicationPid()));
            QVERIFY2(address.startsWith(QLatin1String("unix:abstract=")), qPrintable(address));
        } else if (kind == QLatin1String("runtime dir")) {
            QVERIFY(QFile::link(path, runtime.filePath(QStringLiteral("bus"))));
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        }
        if (kind != QLatin1String("runtime dir"))
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        Program program(address);
        program.standIn.out = QStringLiteral("No task is running.\n");
        const Result result = run(QStringLiteral(TEMPOLOG_PROGRAM), { "status" }, env);
        // The program's own command line would have asked Status.
        QCOMPARE(program.standIn.heard, QStringList { "RunCommand status" });
        QCOMPARE(result.out, QStringLiteral("No task is running.\n"));
        QCOMPARE(result.exitCode, 0);
    }

    // What the launcher does not answer, the program's own command line
    // does, as before the launcher: through the older methods, or from the
    // running-task records when no program runs.
    void leavesTheRestToTheProgram_data()
    {
        QTest::addColumn<QString>("program"); // "running", "older" or "none"
        QTest::addColumn<QString>("command"); // for sh -c, "$0" the launcher
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("a program from before RunCommand")
            << "older"
            << "\"$0\" status" << QStringList { "RunCommand status", "Status" } << 0
            << "the older status\n"
            << "";
        QTest::newRow("an argument that is no UTF-8")
            << "running"
            << "\"$0\" start --task \"$(printf '\\377')\"" << QStringList { "Start ||\uFFFD" } << 0
            << "started the older way\n"
            << "";
        QTest::newRow("--database, which the program's start takes")
            << "running"
            << "\"$0\" status --database=service=elsewhere" << QStringList { "Status" } << 0
            << "the older status\n"
            << "";
        QTest::newRow("no program: status reads the records")
            << "none"
            << "\"$0\" status" << QStringList {} << 0 << "No task is running.\n"
            << "";
        QTest::newRow("no program: start fails") << "none"
                                                 << "\"$0\" start" << QStringList {} << 1 << ""
                                                 << "tempolog start: Tempolog is not running.\n";
    }

    void leavesTheRestToTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, command);
        QFETCH(QStringList, heard);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        Program running(m_address, program != QLatin1String("none"));
        running.standIn.older = program == QLatin1String("older");
        const Result result = run(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("exec ") + command,
                QStringLiteral(TEMPOLOG_PROGRAM) },
            environment());
        QCOMPARE(running.standIn.heard, heard);
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
    }

    // A status that cannot be written out (a full disk) is a failure, told
    // alike whether the program answered or the timer's module did.
    void anUnwrittenAnswerFails_data()
    {
        QTest::addColumn<bool>("programRuns");
        QTest::newRow("the program's answer") << true;
        QTest::newRow("no program") << false;
    }

    void anUnwrittenAnswerFails()
    {
        QFETCH(bool, programRuns);
        Program running(m_address, programRuns);
        running.standIn.out = QStringLiteral("Lee, Ann / Acme / Web / Layout, since 9:00 AM\n");
        const Result result = run(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("exec \"$0\" status > /dev/full"),
                QStringLiteral(TEMPOLOG_PROGRAM) },
            environment());
        QCOMPARE(running.standIn.heard,
            programRuns ? QStringList { QStringLiteral("RunCommand status") } : QStringList());
        QCOMPARE(result.err,
            QStringLiteral("tempolog status: error 75: The file could not be written. standard "
                           "output: No space left on device\n"));
        QCOMPARE(result.exitCode, 1);
    }

    // With no program on the bus the timer's module answers, from the same
    // records as the program's command line reads: a task left running shows.
    void noProgramStatusShowsTheRecordedTasks()
    {
        const SettingsStore settings(
            m_home.filePath(QStringLiteral("config/Tempolog/Tempolog.conf")));
        RunningTaskRecords records(RunningTaskRecords::directoryBeside(settings));
        RecordedTask task;
        task.employee = QStringLiteral("Lee, Ann");
        task.client = QStringLiteral("Acme");
        task.project = QStringLiteral("Web");
        task.task = QStringLiteral("Layout");
        task.start = QDateTime::currentDateTime().addSecs(-3600);
        task.date = task.start.date();
        QCOMPARE(records.write(task, false), std::nullopt);
        const Result result = run(QStringLiteral(TEMPOLOG_PROGRAM), { "status" }, environment());
        records.remove();
        QCOMPARE(result.err, QString());
        QVERIFY2(result.out.startsWith(QStringLiteral("Lee, Ann / Acme / Web / Layout, since "))
                && result.out.endsWith(QStringLiteral(" elapsed)\n")),
            qPrintable(result.out));
        QCOMPARE(result.exitCode, 0);
    }

    // An install without the timer's module still answers the timer
    // commands with no program running: the program's module does, the same.
    void withoutTheTimerModuleTheProgramsAnswers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("status") << "status" << 0 << "No task is running.\n"
                                << "";
        QTest::newRow("stop") << "stop" << 1 << ""
                              << "tempolog stop: Tempolog is not running.\n";
    }

    void withoutTheTimerModuleTheProgramsAnswers()
    {
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir install;
        const QString launcher = install.filePath(QStringLiteral("bin/tempolog"));
        QVERIFY(QDir().mkpath(install.filePath(QStringLiteral("bin"))));
        QVERIFY(QDir().mkpath(install.filePath(QStringLiteral("lib/tempolog"))));
        QVERIFY(QFile::copy(QStringLiteral(TEMPOLOG_PROGRAM), launcher));
        const QString built = QFileInfo(QStringLiteral(TEMPOLOG_PROGRAM)).absolutePath();
        QVERIFY(QFile::link(built + QStringLiteral("/../lib/tempolog/tempolog_program.so"),
            install.filePath(QStringLiteral("lib/tempolog/tempolog_program.so"))));
        const Result result = run(launcher, { command }, environment());
        QCOMPARE(result.err, err);
        QCOMPARE(result.out, out);
        QCOMPARE(result.exitCode, exitCode);
    }

    // The timer commands need nothing of the program's module; every other
    // start does, and says so when it is missing.
    void theTimerCommandsNeedNoModule()
    {
        QTemporaryDir install;
        const QString launcher = install.filePath(QStringLiteral("bin/tempolog"));
        QVERIFY(QDir().mkpath(install.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(QStringLiteral(TEMPOLOG_PROGRAM), launcher));
        Program program(m_address);
        program.standIn.out = QStringLiteral("No task is running.\n");
        const Result status = run(launcher, { "status" }, environment());
        QCOMPARE(status.out, QStringLiteral("No task is running.\n"));
        QCOMPARE(status.exitCode, 0);
        const Result version = run(launcher, { "--version" }, environment());
        QCOMPARE(version.exitCode, 1);
        QVERIFY2(version.err.startsWith(
                     QStringLiteral("tempolog: the program's module cannot be loaded: ")
                     + install.filePath(QStringLiteral("bin/../lib/tempolog/tempolog_program.so"))),
            qPrintable(version.err));
        QCOMPARE(program.standIn.heard, QStringList { "RunCommand status" });
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
