// The program as a process: killed or left without its display while it
// times a task, or sent a signal while a box of its load is open. The main window's process is the
// harness (the program's start-up driven over stdin and stdout, see
// tests/harness/tempolog_harness.cpp) or, where no box needs an answer, the
// program itself.
#include "data/Database.h"
#include "settings/SettingsStore.h"
#include "support/PrivateBus.h"
#include "support/Seed.h"
#include "timing/CarriedTask.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimingFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace tempolog;

namespace {

const QString kResumeQuestion = QStringLiteral(
    "A task was cancelled when the desktop session was last ended.  Do you wish to continue the "
    "timing of the task?");
constexpr int kWaitMs = 15000;

// A home of its own: the settings under XDG_CONFIG_HOME, a data directory
// with a database of one employee and one client.
class Home {
public:
    Home()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        {
            const auto db = Database::create(databasePath());
            testing::addEmployee(*db, QStringLiteral("Lee"), QStringLiteral("Ann"));
            testing::addClient(*db, QStringLiteral("Acme"));
        }
        settings().createSettingsKey(SettingsStore::kKeyPath);
        settings().write(QStringLiteral("DataDir"), dataDirectory());
    }

    QString dataDirectory() const { return QDir(m_dir.path()).filePath(QStringLiteral("data")); }
    QString databasePath() const { return QDir(dataDirectory()).filePath(Database::kFileName); }
    SettingsStore settings() const
    {
        return SettingsStore(
            QDir(m_dir.path()).filePath(QStringLiteral("config/Tempolog/Tempolog.conf")));
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
            QDir(m_dir.path()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

// One start of a program in the home, read line by line.
class Run {
public:
    Run(const Home &home, const QString &program, const QString &display = QString(),
        const QString &sessionBus = QString())
    {
        QProcessEnvironment env = home.environment();
        if (!sessionBus.isEmpty())
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
        if (!display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(home.dataDirectory());
        m_process.setProgram(program);
        m_process.start();
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kWaitMs);
        }
    }

    bool started() { return m_process.waitForStarted(kWaitMs); }
    void send(const QString &line) { m_process.write((line + QLatin1Char('\n')).toUtf8()); }
    // The next line that begins with `prefix`; empty when none came in time.
    QString waitFor(const QString &prefix)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kWaitMs) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_seen.append(line);
                if (line.startsWith(prefix))
                    return line;
            }
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(100);
        }
        qWarning("no \"%s\" line; seen: %s", qPrintable(prefix), qPrintable(m_seen.join(" / ")));
        return {};
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QStringList m_seen;
};

// Whether the process has a handler of its own for SIGTERM ("SigCgt" of /proc/<pid>/status).
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

QString truncatedToSeconds(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

class TestProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endedWhileTimingIsOfferedWithItsStart_data()
    {
        QTest::addColumn<bool>("displayLost"); // else killed
        QTest::newRow("kill -9") << false;
        QTest::newRow("the display goes away") << true;
    }

    void endedWhileTimingIsOfferedWithItsStart()
    {
        QFETCH(bool, displayLost);
        Home home;
        // A display of its own to lose; the machine's is never touched.
        QProcess xserver;
        QString display;
        if (displayLost) {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            if (xvfb.isEmpty())
                QSKIP("no Xvfb here to start a display and lose it");
            xserver.start(
                xvfb, { "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24" });
            QVERIFY(xserver.waitForStarted(kWaitMs));
            QElapsedTimer timer;
            timer.start();
            while (!xserver.canReadLine() && timer.elapsed() < kWaitMs)
                xserver.waitForReadyRead(100);
            display = QLatin1Char(':') + QString::fromLatin1(xserver.readLine()).trimmed();
            QVERIFY(display.size() > 1);
        }
        QDateTime before, after;
        {
            Run first(home, QStringLiteral(TEMPOLOG_HARNESS), display);
            QVERIFY(first.started());
            first.send(QStringLiteral("choose EmployeeList Lee, Ann"));
            QCOMPARE(first.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
            before = QDateTime::currentDateTime();
            first.send(QStringLiteral("click SSCommand1_0"));
            QCOMPARE(first.waitFor(QStringLiteral("state:")), QStringLiteral("state: running"));
            after = QDateTime::currentDateTime();
            if (displayLost) {
                xserver.kill();
                xserver.waitForFinished(kWaitMs);
            } else {
                first.process().kill(); // SIGKILL: nothing of the program runs any more
            }
            QVERIFY(first.process().waitForFinished(kWaitMs));
            // Ended by the loss, not by the program's own end.
            QVERIFY(first.process().exitStatus() == QProcess::CrashExit
                || first.process().exitCode() != 0);
        }
        QVERIFY(testing::storedRows(home.databasePath()).isEmpty());
        // A start from now would be seconds later than the original one.
        QTest::qWait(1100);

        Run second(home, QStringLiteral(TEMPOLOG_HARNESS));
        QVERIFY(second.started());
        QCOMPARE(second.waitFor(QStringLiteral("box:")), QStringLiteral("box: ") + kResumeQuestion);
        second.send(QStringLiteral("answer Yes"));
        second.send(QStringLiteral("click SSCommand1_0")); // the resumed task stops
        QCOMPARE(second.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
        second.send(QStringLiteral("click SSCommand1_3")); // Exit
        QVERIFY(second.process().waitForFinished(kWaitMs));

        const QVector<testing::StoredRow> rows = testing::storedRows(home.databasePath());
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows[0].start >= truncatedToSeconds(before)
                && rows[0].start <= truncatedToSeconds(after),
            qPrintable(rows[0].start));
        QCOMPARE(rows[0].dateToday, rows[0].start.left(10));

        // Saved once: the third start offers nothing.
        Run third(home, QStringLiteral(TEMPOLOG_HARNESS));
        QVERIFY(third.started());
        third.send(QStringLiteral("click SSCommand1_3"));
        QCOMPARE(third.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
        QVERIFY(third.process().waitForFinished(kWaitMs));
    }

    // Killed after the Stop's row was saved and before its record went: the
    // record, copied aside while the task ran and put back after the Exit,
    // stands for that moment. The task is saved once and not offered.
    void taskSavedBeforeItsRecordWentIsNotOffered()
    {
        Home home;
        const QDir records(RunningTaskRecords::directoryBeside(home.settings()));
        QByteArray record;
        QString recordName;
        {
            Run first(home, QStringLiteral(TEMPOLOG_HARNESS));
            QVERIFY(first.started());
            first.send(QStringLiteral("choose EmployeeList Lee, Ann"));
            first.send(QStringLiteral("click SSCommand1_0"));
            QCOMPARE(first.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
            QCOMPARE(first.waitFor(QStringLiteral("state:")), QStringLiteral("state: running"));
            const QStringList files = records.entryList({ QStringLiteral("*.task") }, QDir::Files);
            QCOMPARE(files.size(), 1);
            recordName = files[0];
            QFile file(records.filePath(recordName));
            QVERIFY(file.open(QIODevice::ReadOnly));
            record = file.readAll();
            first.send(QStringLiteral("click SSCommand1_0"));
            QCOMPARE(first.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
            first.send(QStringLiteral("click SSCommand1_3"));
            QVERIFY(first.process().waitForFinished(kWaitMs));
        }
        QCOMPARE(testing::storedRows(home.databasePath()).size(), 1);
        {
            QFile back(records.filePath(recordName));
            QVERIFY(back.open(QIODevice::WriteOnly));
            QCOMPARE(back.write(record), record.size());
        }

        // No question stands in the way of the Exit click.
        Run second(home, QStringLiteral(TEMPOLOG_HARNESS));
        QVERIFY(second.started());
        second.send(QStringLiteral("click SSCommand1_3"));
        QCOMPARE(second.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
        QVERIFY(second.process().waitForFinished(kWaitMs));
        QCOMPARE(testing::storedRows(home.databasePath()).size(), 1);
        QVERIFY(records.entryList({ QStringLiteral("*.task") }, QDir::Files).isEmpty());
    }

    // The box comes back as a No when the program ends under it: that is no answer.
    void signalWhileTheResumeQuestionIsOpenKeepsTheCarry()
    {
        Home home;
        SettingsStore settings = home.settings();
        CarriedTask { "Lee, Ann", "Acme", "Audit", "Ledgers", "12/18/26 4:50 PM", "12/18/26", "1" }
            .write(settings);
        Run program(home, QStringLiteral(TEMPOLOG_HARNESS));
        QVERIFY(program.started());
        QCOMPARE(
            program.waitFor(QStringLiteral("box:")), QStringLiteral("box: ") + kResumeQuestion);
        program.process().terminate(); // SIGTERM
        QVERIFY(program.process().waitForFinished(kWaitMs));
        QCOMPARE(program.process().exitCode(), 0);
        QCOMPARE(settings.read(QStringLiteral("Cancelled")).text(), QStringLiteral("True"));

        Run next(home, QStringLiteral(TEMPOLOG_HARNESS));
        QVERIFY(next.started());
        QCOMPARE(next.waitFor(QStringLiteral("box:")), QStringLiteral("box: ") + kResumeQuestion);
        next.send(QStringLiteral("answer No"));
        next.send(QStringLiteral("click SSCommand1_3"));
        QCOMPARE(next.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
        QVERIFY(next.process().waitForFinished(kWaitMs));
        QCOMPARE(settings.read(QStringLiteral("Cancelled")).text(), QStringLiteral("False"));
    }

    void signalDuringTheLoadEndsTheProgram()
    {
        Home home;
        QVERIFY(QFile::remove(home.databasePath())); // the load reports the missing file and waits
        Run program(home, QStringLiteral(TEMPOLOG_PROGRAM));
        QVERIFY(program.started());
        // Once the program handles SIGTERM itself, the signal reaches it wherever
        // the start-up is; a little later the load's error box is up.
        QTRY_VERIFY_WITH_TIMEOUT(catchesSigterm(program.process().processId()), kWaitMs);
        QTest::qWait(500);
        QCOMPARE(program.process().state(), QProcess::Running);
        program.process().terminate(); // SIGTERM
        QVERIFY(program.process().waitForFinished(kWaitMs));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        QVERIFY(!QFile::exists(home.databasePath())); // nothing created
    }

    // The commands with the program running on a session bus of the test's
    // own, and once it has gone: a kill leaves its task to the record.
    void commandsReachTheRunningProgram()
    {
        if (!testing::PrivateBus::available())
            QSKIP("no dbus-daemon to run a session bus of the test's own");
        testing::PrivateBus bus;
        const QString address = bus.start(kWaitMs);
        QVERIFY(!address.isEmpty());
        Home home;
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // One command line: its exit status, and what it printed on stdout or stderr.
        const auto command = [&](const QStringList &arguments) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(TEMPOLOG_PROGRAM), arguments);
            p.waitForFinished(kWaitMs);
            return QStringLiteral("%1 %2%3")
                .arg(p.exitCode())
                .arg(QString::fromUtf8(p.readAllStandardOutput()),
                    QString::fromUtf8(p.readAllStandardError()))
                .trimmed();
        };
        QCOMPARE(
            command({ "start" }), QStringLiteral("1 tempolog start: Tempolog is not running."));
        QCOMPARE(command({ "status" }), QStringLiteral("0 No task is running."));
        {
            Run program(home, QStringLiteral(TEMPOLOG_HARNESS), QString(), address);
            QVERIFY(program.started());
            program.send(QStringLiteral("choose EmployeeList Lee, Ann"));
            QCOMPARE(program.waitFor(QStringLiteral("state:")), QStringLiteral("state: idle"));
            QCOMPARE(command({ "status" }), QStringLiteral("0 No task is running."));
            const QString started
                = command({ "start", "--client", "acme", "--project", "Web", "--task", "Layout" });
            QVERIFY2(started.startsWith("0 Lee, Ann / Acme / Web / Layout, since "),
                qPrintable(started));
            QVERIFY(command({ "status" }).startsWith("0 Lee, Ann / Acme / Web / Layout, since "));
            QCOMPARE(command({ "stop" }), QStringLiteral("0 No task is running."));
            QCOMPARE(testing::storedRows(home.databasePath()).size(), 1);
            QCOMPARE(
                testing::storedRows(home.databasePath()).first().task, QStringLiteral("Layout"));
            QVERIFY(command({ "start" }).startsWith("0 Lee, Ann / Acme / Web / Layout"));
            program.process().kill();
            QVERIFY(program.process().waitForFinished(kWaitMs));
        }
        QCOMPARE(command({ "stop" }), QStringLiteral("1 tempolog stop: Tempolog is not running."));
        const QString left = command({ "status" });
        QVERIFY2(left.startsWith("0 Lee, Ann / Acme / Web / Layout, since ")
                && left.endsWith("(its copy of Tempolog has ended: the next start offers to "
                                 "resume the task)"),
            qPrintable(left));
    }
};

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
