// copy-data between a generated database file and a PostgreSQL server, at
// 100,000 and 1,000,000 Times rows: the file into an empty server, the same
// again (every row already there), the server into a new file, and that
// again. TEMPOLOG_BENCH_SERVER names the server as a key=value connection
// string of a role that may create databases: each run copies into a
// database of its own, dropped at its end.
#include "data/Database.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/Measurements.h"
#include "maintenance/ImportMerge.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

namespace {

const QString kDatabase = QStringLiteral("tempolog_bench_copy");

// CREATE and DROP DATABASE run outside any transaction, on a connection of their own.
void onServer(const QString &server, const QString &statement)
{
    const QString name = QStringLiteral("bench admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(server);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlDatabase::removeDatabase(name);
}

struct Times {
    QVector<double> there, thereAgain, back, backAgain;
};

tempolog::ImportSummary checked(
    const tempolog::ImportSummary &summary, qint64 added, qint64 present)
{
    if (summary.entriesAdded != added || summary.entriesPresent != present)
        throw std::runtime_error(QStringLiteral("copy-data did not copy every row once: %1 added, "
                                                "%2 present, not %3 and %4")
                                     .arg(summary.entriesAdded)
                                     .arg(summary.entriesPresent)
                                     .arg(added)
                                     .arg(present)
                                     .toStdString());
    return summary;
}

void copyRound(const QString &file, qint64 rows, const QString &server, Times &times)
{
    const auto ignore = [](const QString &, qint64, qint64) {};
    onServer(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kDatabase));
    onServer(server, QStringLiteral("CREATE DATABASE %1").arg(kDatabase));
    const QString copy = server + QStringLiteral(" dbname=") + kDatabase;
    {
        const auto target = tempolog::Database::openServer(copy);
        times.there.append(bench::millisecondsOf(
            [&] { checked(tempolog::copyDatabase(*target, file, ignore), rows, 0); }));
        times.thereAgain.append(bench::millisecondsOf(
            [&] { checked(tempolog::copyDatabase(*target, file, ignore), 0, rows); }));
        QTemporaryDir dir;
        const auto back
            = tempolog::Database::create(QDir(dir.path()).filePath(tempolog::Database::kFileName));
        times.back.append(bench::millisecondsOf(
            [&] { checked(tempolog::copyDatabase(*back, *target, ignore), rows, 0); }));
        times.backAgain.append(bench::millisecondsOf(
            [&] { checked(tempolog::copyDatabase(*back, *target, ignore), 0, rows); }));
    }
    onServer(server, QStringLiteral("DROP DATABASE %1").arg(kDatabase));
}

void timeCopies(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString server = qEnvironmentVariable("TEMPOLOG_BENCH_SERVER");
    if (server.isEmpty())
        throw std::runtime_error("set TEMPOLOG_BENCH_SERVER to a PostgreSQL connection string");
    QList<QStringList> table;
    for (const qint64 rows : { qint64(100'000), qint64(1'000'000) }) {
        const QString file
            = bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(rows), out);
        // The generated file's rows, the blank first row among them.
        const qint64 entries = tempolog::Database::openReadOnly(file)
                                   ->scalar(QStringLiteral("SELECT count(*) FROM Times"))
                                   .toLongLong();
        Times times;
        for (int run = 0; run < options.runs; ++run)
            copyRound(file, entries, server, times);
        const QList<std::pair<QString, QVector<double>>> kinds = {
            { QStringLiteral("file -> empty server"), times.there },
            { QStringLiteral("file -> server again (all present)"), times.thereAgain },
            { QStringLiteral("server -> new file"), times.back },
            { QStringLiteral("server -> file again (all present)"), times.backAgain },
        };
        for (const auto &[what, ms] : kinds) {
            const bench::Summary s = bench::summarize(ms);
            table.append({ what, QString::number(entries), QString::number(s.runs),
                bench::milliseconds(s.medianMs), bench::milliseconds(s.minMs) });
        }
    }
    out << "\ncopy-data of every table (50 employees, 60 clients)\n\n";
    bench::printTable(out, { "what", "Times rows", "runs", "median ms", "min ms" }, table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("copy-data between a file and a PostgreSQL server "
                       "(TEMPOLOG_BENCH_SERVER) at 100,000 and 1,000,000 rows."),
        3, timeCopies);
}
