// "tempolog start", "stop" and "status" from start to exit, as a desktop
// shortcut runs them, beside Timewarrior's "timew start", "timew stop" and
// "timew" (its status) where it is installed. The program runs offscreen on
// a session bus of the benchmark's own, in a home of its own.
#include "data/Database.h"
#include "data/StoredForms.h"
#include "lib/BenchProgram.h"
#include "lib/Measurements.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>

namespace {

constexpr int kWarmUpRounds = 3;

// A home with one employee, one client and one entry, so the program's load chooses them.
class Home {
public:
    Home()
    {
        const QDir home(m_dir.path());
        home.mkpath(QStringLiteral("data"));
        home.mkpath(QStringLiteral("timew"));
        const auto db = tempolog::Database::create(
            home.filePath(QStringLiteral("data/") + tempolog::Database::kFileName));
        db->write(
            QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES ('Lee', 'Ann')"));
        db->write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')"));
        const QDateTime start(QDate(2027, 1, 1), QTime(9, 0));
        db->write(QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, "
                                 "[Start Time], [End Time], Hours, Billable) "
                                 "VALUES (1, 'Acme', 'Web', 'Layout', ?, ?, ?, 1.0, 0)"),
            { tempolog::stored::fromDate(start.date()), tempolog::stored::fromDateTime(start),
                tempolog::stored::fromDateTime(start.addSecs(3600)) });
        tempolog::SettingsStore settings(
            home.filePath(QStringLiteral("config/Tempolog/Tempolog.conf")));
        settings.createSettingsKey(tempolog::SettingsStore::kKeyPath);
        settings.write(QStringLiteral("DataDir"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TIMEWARRIORDB"), home.filePath(QStringLiteral("timew")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

private:
    QTemporaryDir m_dir;
};

// A command run to its end with its output thrown away; fails on an exit
// status above `highestStatus`.
double timeCommand(const QProcessEnvironment &env, const QString &program,
    const QStringList &arguments, int highestStatus = 0)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    const double ms = bench::millisecondsOf([&] {
        p.start(program, arguments);
        p.waitForFinished(-1);
    });
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > highestStatus)
        throw std::runtime_error(
            qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))
                + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())));
    return ms;
}

// The program has taken its name on the bus once "tempolog stop" is refused
// by it (nothing runs) rather than for want of it.
void waitUntilOnTheBus(const QProcessEnvironment &env, const QString &tempolog)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(tempolog, { QStringLiteral("stop") });
        probe.waitForFinished(-1);
        if (QString::fromUtf8(probe.readAllStandardError()).contains(QLatin1String("No task")))
            return;
        if (waited.elapsed() > 20000)
            throw std::runtime_error("the program did not come up on the session bus");
        QThread::msleep(100);
    }
}

// What one row of the table runs, one round at a time.
struct Subject {
    QString label;
    QString program;
    QList<QStringList> commands; // run one after the other, timed together
    int highestStatus = 0; // "timew" with nothing tracked ends with 1
};

QStringList row(const Subject &s, const QVector<double> &times)
{
    const bench::Summary summary = bench::summarize(times);
    return { s.label, QString::number(summary.runs), bench::milliseconds(summary.medianMs),
        bench::milliseconds(summary.minMs) };
}

void timeCommands(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        throw std::runtime_error("no dbus-daemon to run a session bus");
    QProcess bus;
    bus.start(daemon, { "--session", "--nofork", "--print-address=1" });
    if (!bus.waitForReadyRead(10000))
        throw std::runtime_error("the session bus did not start");
    Home home;
    home.env.insert(
        QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(bus.readLine().trimmed()));
    const QString tempolog = QStringLiteral(TEMPOLOG_PROGRAM);

    // Timed first, before the program starts: the timer's module answers
    // (the running-task records read), beside timew's status in the same rounds.
    const QString timew = QStandardPaths::findExecutable(QStringLiteral("timew"));
    const Subject timewStatus { QStringLiteral("timew (its status)"), timew, { {} }, 1 };
    std::vector<Subject> first { { QStringLiteral("tempolog status, no program running"), tempolog,
                                     { { QStringLiteral("status") } } },
        { QStringLiteral("tempolog start, no program running"), tempolog,
            { { QStringLiteral("start") } }, 1 } };
    if (!timew.isEmpty()) {
        // Its first run asks whether to make its database; ":yes" answers.
        QProcess firstRun;
        firstRun.setProcessEnvironment(home.env);
        firstRun.start(timew, { QStringLiteral(":yes") });
        firstRun.waitForFinished(-1);
        first.push_back(timewStatus);
    }
    const auto run = [&](Subject &s, int) {
        double ms = 0;
        for (const QStringList &arguments : s.commands)
            ms += timeCommand(home.env, s.program, arguments, s.highestStatus);
        return ms;
    };
    const QVector<QVector<double>> timesFirst
        = bench::timeRounds(first, kWarmUpRounds, options.runs, run);

    QProcess program;
    program.setProcessEnvironment(home.env);
    program.start(tempolog, {});
    waitUntilOnTheBus(home.env, tempolog);
    // The program's own floor: its libraries loaded, nothing asked.
    std::vector<Subject> rest { { QStringLiteral("tempolog --version"), tempolog,
                                    { { QStringLiteral("--version") } } },
        { QStringLiteral("tempolog status"), tempolog, { { QStringLiteral("status") } } },
        { QStringLiteral("tempolog start + tempolog stop"), tempolog,
            { { QStringLiteral("start") }, { QStringLiteral("stop") } } } };
    if (!timew.isEmpty()) {
        rest.push_back(timewStatus);
        // Its intervals are whole seconds: a stop in the second of its start is
        // refused, so each start lies a second back (":adjust" lets it meet the last stop).
        rest.push_back({ QStringLiteral("timew start + timew stop"), timew,
            { { QStringLiteral("start"), QStringLiteral("1s"), QStringLiteral("ago"),
                  QStringLiteral("Layout"), QStringLiteral(":adjust") },
                { QStringLiteral("stop") } } });
    }
    const QVector<QVector<double>> timesRest
        = bench::timeRounds(rest, kWarmUpRounds, options.runs, run);
    program.kill();
    program.waitForFinished(-1);
    bus.kill();
    bus.waitForFinished(-1);

    QList<QStringList> table;
    for (std::size_t i = 0; i < first.size(); ++i)
        table.append(row(first[i], timesFirst[qsizetype(i)]));
    for (std::size_t i = 0; i < rest.size(); ++i)
        table.append(row(rest[i], timesRest[qsizetype(i)]));
    out << "\nThe timer from the command line, from start to exit\n\n";
    bench::printTable(out,
        { QStringLiteral("command"), QStringLiteral("runs"), QStringLiteral("median ms"),
            QStringLiteral("min ms") },
        table);
    if (timew.isEmpty()) {
        out << "\nTimewarrior (timew) is not installed: nothing to time beside.\n";
        return;
    }
    // The goal: each within twice Timewarrior's time, medians of the same rounds
    // (first: status and start with no program, timew's status; rest:
    // --version, status, start + stop, then timew's status and its pair).
    const auto median = [](const QVector<QVector<double>> &times, std::size_t i) {
        return bench::summarize(times[qsizetype(i)]).medianMs;
    };
    out << "\nMedian over timew's: tempolog status "
        << QString::number(median(timesRest, 1) / median(timesRest, 3), 'f', 2)
        << "x, start + stop "
        << QString::number(median(timesRest, 2) / median(timesRest, 4), 'f', 2)
        << "x; with no program running, status "
        << QString::number(median(timesFirst, 0) / median(timesFirst, 2), 'f', 2)
        << "x (the goal: at most 2x)\n";
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("tempolog start, stop and status beside timew start, stop and status."), 30,
        timeCommands);
}
