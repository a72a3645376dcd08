// An office on one PostgreSQL server: N copies of the store (10 and 40),
// each its own employee on a connection of its own, saving Stops as fast as
// they can for a while, straight to the server and through PgBouncer in
// transaction mode; then the same with every server session ended in the
// middle. TEMPOLOG_BENCH_SERVER names the server as a key=value connection
// string of a role that may create databases, TEMPOLOG_BENCH_POOLER the
// pooler before it (the same role, without dbname); each run saves into a
// database of its own, dropped at its end (the pooler's sessions to it too).
#include "data/Database.h"
#include "data/TimesTable.h"
#include "lib/BenchProgram.h"
#include "lib/Measurements.h"
#include "lib/ServerAdmin.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

const QString kDatabase = QStringLiteral("tempolog_bench_office");

// One copy's Stops: how long each confirmed one took, and the failures.
struct CopyRun {
    QVector<double> confirmedMs;
    int errors = 0;
    // After the sessions were ended: the Stops that failed before the next saved one.
    int failedAfterEnd = 0;
};

tempolog::TimeEntry stopOf(int copy, int n)
{
    tempolog::TimeEntry e;
    e.employeeId = copy + 1;
    e.client = QStringLiteral("Client %1").arg(copy % 7);
    e.project = QStringLiteral("Project");
    e.task = QStringLiteral("copy %1 stop %2").arg(copy).arg(n);
    e.taskKey = QStringLiteral("bench-%1-%2").arg(copy).arg(n); // as each started task has
    e.start = QDateTime(QDate(2026, 12, 18), QTime(8, 0)).addSecs(n);
    e.end = e.start->addSecs(60);
    e.dateToday = e.start->date();
    e.hours = 0.02;
    e.billable = true;
    return e;
}

using Clock = std::chrono::steady_clock;

// Saves Stops until the deadline; `ended` says when the sessions were ended.
void saveStops(const QString &connection, int copy, Clock::time_point deadline,
    const std::atomic<bool> &ended, CopyRun &run)
{
    const auto db = tempolog::Database::openServer(connection);
    bool sawEnd = false;
    bool savedSinceEnd = false;
    for (int n = 0; Clock::now() < deadline; ++n) {
        if (ended && !sawEnd)
            sawEnd = true;
        QElapsedTimer timer;
        timer.start();
        try {
            tempolog::TimesTable::insert(*db, stopOf(copy, n));
        } catch (const tempolog::AppError &) {
            ++run.errors;
            if (sawEnd && !savedSinceEnd)
                ++run.failedAfterEnd;
            continue;
        }
        run.confirmedMs.append(double(timer.nsecsElapsed()) / 1e6);
        if (sawEnd)
            savedSinceEnd = true;
    }
}

double percentile(QVector<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qsizetype(p * double(values.size() - 1)));
}

struct Round {
    QString route;
    int copies = 0;
    bool endSessions = false;
};

QStringList runRound(
    const Round &round, const QString &server, const QString &target, std::chrono::seconds length)
{
    bench::onServer(
        server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kDatabase));
    bench::onServer(server, QStringLiteral("CREATE DATABASE %1").arg(kDatabase));
    const QString direct = server + QStringLiteral(" dbname=") + kDatabase;
    tempolog::Database::openServer(direct); // the schema
    QVector<CopyRun> runs(round.copies);
    std::atomic<bool> ended = false;
    const auto deadline = Clock::now() + length;
    std::vector<std::thread> copies;
    for (int i = 0; i < round.copies; ++i)
        copies.emplace_back([&, i] { saveStops(target, i, deadline, ended, runs[i]); });
    if (round.endSessions) {
        std::this_thread::sleep_until(deadline - length / 2);
        bench::onServer(direct,
            QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                           "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                .arg(kDatabase));
        ended = true;
    }
    for (std::thread &copy : copies)
        copy.join();
    QVector<double> all;
    int errors = 0;
    int worstAfterEnd = 0;
    for (const CopyRun &run : runs) {
        all += run.confirmedMs;
        errors += run.errors;
        worstAfterEnd = std::max(worstAfterEnd, run.failedAfterEnd);
    }
    const qint64 saved = tempolog::Database::openServer(direct)
                             ->scalar(QStringLiteral("SELECT count(*) FROM Times"))
                             .toLongLong();
    const qint64 distinct = tempolog::Database::openServer(direct)
                                ->scalar(QStringLiteral("SELECT count(DISTINCT Task) FROM Times"))
                                .toLongLong();
    bench::onServer(server, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(kDatabase));
    return { round.route, QString::number(round.copies),
        round.endSessions ? QStringLiteral("ended") : QStringLiteral("-"),
        QString::number(all.size()), QString::number(saved), QString::number(saved - distinct),
        QString::number(errors),
        QString::number(double(all.size()) / double(length.count()), 'f', 0),
        bench::milliseconds(percentile(all, 0.5)), bench::milliseconds(percentile(all, 0.99)),
        round.endSessions ? QString::number(worstAfterEnd) : QStringLiteral("-") };
}

void timeOffice(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString server = qEnvironmentVariable("TEMPOLOG_BENCH_SERVER");
    const QString pooler = qEnvironmentVariable("TEMPOLOG_BENCH_POOLER");
    if (server.isEmpty() || pooler.isEmpty())
        throw std::runtime_error("set TEMPOLOG_BENCH_SERVER and TEMPOLOG_BENCH_POOLER");
    const std::chrono::seconds length(qEnvironmentVariableIntValue("TEMPOLOG_BENCH_SECONDS") > 0
            ? qEnvironmentVariableIntValue("TEMPOLOG_BENCH_SECONDS")
            : 30);
    QList<Round> rounds;
    for (const int copies : { 10, 40 })
        for (const QString &route : { QStringLiteral("direct"), QStringLiteral("PgBouncer") })
            rounds.append({ route, copies, false });
    rounds.append({ QStringLiteral("direct"), 10, true });
    rounds.append({ QStringLiteral("PgBouncer"), 10, true });
    QList<QStringList> table;
    for (int run = 0; run < options.runs; ++run)
        for (const Round &round : rounds) {
            const QString target = (round.route == QLatin1String("direct") ? server : pooler)
                + QStringLiteral(" dbname=") + kDatabase;
            table.append(runRound(round, server, target, length));
        }
    out << "\nStops saved as fast as each copy can, " << length.count() << " s a run\n\n";
    bench::printTable(out,
        { "route", "copies", "sessions", "confirmed", "rows", "doubled", "errors", "Stops/s",
            "p50 ms", "p99 ms", "failed before saving again" },
        table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("An office's copies saving Stops on one PostgreSQL server "
                       "(TEMPOLOG_BENCH_SERVER), directly and through PgBouncer "
                       "(TEMPOLOG_BENCH_POOLER)."),
        1, timeOffice);
}
