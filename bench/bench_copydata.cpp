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
#include "lib/ServerAdmin.h"
#include "maintenance/ImportMerge.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kDatabase = QStringLiteral("tempolog_bench_copy");

// One kind of copy: its times, and the most memory the process held during one.
struct Measured {
    QVector<double> ms;
    // Stays 0 for psqlCopy, whose work happens in a child process that this process's memory
    // figures leave out; the table prints a dash there.
    double peakMb = 0;
};

struct Times {
    Measured there, psqlCopy, thereAgain, back, backAgain;
};

// The reset comes first, so the peak read afterwards belongs to this work alone, and the largest
// of the runs is kept: 180, 210 and 195 MB leave 210. If the work throws, no time is added.
template <class Work> void measure(Measured &into, Work &&work)
{
    bench::resetPeakMegabytes();
    into.ms.append(bench::millisecondsOf(work));
    into.peakMb = std::max(into.peakMb, bench::peakMegabytes());
}

// The Times fields psql's \copy fills: every one but the counter.
const QString kTimesFields = QStringLiteral(
    "employeeid, client, project, task, datetoday, \"Start Time\", \"End Time\", hours, "
    "billable, clientkey");

// Waits without a time limit and throws unless the tool started, ended normally and returned 0, so
// no caller goes on with half a result. The message carries what the tool wrote to standard error.
void runTool(const QString &program, const QStringList &arguments, const QString &output = {})
{
    QProcess tool;
    // Sends standard output straight to the file, so a million rows of CSV need not pass through
    // this process's memory.
    if (!output.isEmpty())
        tool.setStandardOutputFile(output);
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ")
            + QString::fromLocal8Bit(tool.readAllStandardError()))
                                     .toStdString());
}

// The file's Times rows as CSV, the way an administrator would hand them to psql.
QString timesCsv(const QString &file, const QTemporaryDir &dir)
{
    // The SELECT lists its columns in the order of kTimesFields, because \copy matches CSV fields
    // by position; a change to one needs the same change to the other. The file carries no header
    // line, and \copy is told of none. It lasts as long as dir.
    const QString csv = dir.filePath(QStringLiteral("times.csv"));
    runTool(QStringLiteral("sqlite3"),
        { QStringLiteral("-csv"), QStringLiteral("-readonly"), file,
            QStringLiteral("SELECT EmployeeID, Client, Project, Task, DateToday, \"Start Time\", "
                           "\"End Time\", Hours, Billable, ClientKey FROM Times ORDER BY rowid") },
        csv);
    return csv;
}

// psql's \copy of the same rows into the same tables (the program's schema,
// indexes and trigger) of an empty database.
double psqlCopyMs(const QString &server, const QString &csv)
{
    const QString database = kDatabase + QStringLiteral("_psql");
    // Clears away what an interrupted run left behind, as CREATE DATABASE fails on an existing
    // name.
    bench::onServer(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    bench::onServer(server, QStringLiteral("CREATE DATABASE %1").arg(database));
    const QString target = server + QStringLiteral(" dbname=") + database;
    // The returned connection is dropped at once: only the tables it sets up are wanted, and an
    // open session would make the DROP below fail.
    tempolog::Database::openServer(target); // the schema
    // The time includes psql's start and connection. -X keeps the user's psqlrc out of it.
    const double ms = bench::millisecondsOf([&] {
        runTool(QStringLiteral("psql"),
            { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), target,
                QStringLiteral("-c"),
                QStringLiteral("\\copy Times (%1) FROM '%2' CSV").arg(kTimesFields, csv) });
    });
    bench::onServer(server, QStringLiteral("DROP DATABASE %1").arg(database));
    return ms;
}

// Passes the summary through or throws, so a copy whose counts are off yields no figure. With
// 100,000 entries the first copy must report 100,000 added and 0 present, the repeat 0 and
// 100,000.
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

// Each step feeds on an earlier one: the repeat needs the rows of the first copy, and the way back
// needs a full server. Reordering them would break the expected counts.
void copyRound(
    const QString &file, const QString &csv, qint64 rows, const QString &server, Times &times)
{
    const auto ignore = [](const QString &, qint64, qint64) {};
    bench::onServer(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(kDatabase));
    bench::onServer(server, QStringLiteral("CREATE DATABASE %1").arg(kDatabase));
    const QString copy = server + QStringLiteral(" dbname=") + kDatabase;
    {
        // Both connections close at the end of this block, ahead of the final DROP DATABASE, which
        // PostgreSQL refuses while a session is connected.
        const auto target = tempolog::Database::openServer(copy);
        measure(
            times.there, [&] { checked(tempolog::copyDatabase(*target, file, ignore), rows, 0); });
        // Runs in a database of its own, so target keeps exactly the rows the repeat expects.
        times.psqlCopy.ms.append(psqlCopyMs(server, csv));
        measure(times.thereAgain,
            [&] { checked(tempolog::copyDatabase(*target, file, ignore), 0, rows); });
        // Declared before back, so the new file is closed before its directory is removed.
        QTemporaryDir dir;
        const auto back
            = tempolog::Database::create(QDir(dir.path()).filePath(tempolog::Database::kFileName));
        measure(
            times.back, [&] { checked(tempolog::copyDatabase(*back, *target, ignore), rows, 0); });
        measure(times.backAgain,
            [&] { checked(tempolog::copyDatabase(*back, *target, ignore), 0, rows); });
    }
    bench::onServer(server, QStringLiteral("DROP DATABASE %1").arg(kDatabase));
}

void timeCopies(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString server = qEnvironmentVariable("TEMPOLOG_BENCH_SERVER");
    // Checked before any database is generated or exported, which can take long.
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
        // One export serves every run of this size and stays outside the timings.
        const QTemporaryDir csvDir;
        const QString csv = timesCsv(file, csvDir);
        Times times;
        for (int run = 0; run < options.runs; ++run)
            copyRound(file, csv, entries, server, times);
        // The pointers lead into this pass's times, so the list must not outlive it; they also
        // tell the psql row from the others when the peak is printed.
        const QList<std::pair<QString, const Measured *>> kinds = {
            { QStringLiteral("file -> empty server"), &times.there },
            { QStringLiteral("psql \\copy of its Times rows, same tables"), &times.psqlCopy },
            { QStringLiteral("file -> server again (all present)"), &times.thereAgain },
            { QStringLiteral("server -> new file"), &times.back },
            { QStringLiteral("server -> file again (all present)"), &times.backAgain },
        };
        for (const auto &[what, measured] : kinds) {
            const bench::Summary s = bench::summarize(measured->ms);
            table.append({ what, QString::number(entries), QString::number(s.runs),
                bench::milliseconds(s.medianMs), bench::milliseconds(s.minMs),
                measured == &times.psqlCopy ? QStringLiteral("-")
                                            : QString::number(measured->peakMb, 'f', 0) });
        }
    }
    out << "\ncopy-data of every table (50 employees, 60 clients)\n\n";
    bench::printTable(
        out, { "what", "Times rows", "runs", "median ms", "min ms", "peak MB" }, table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("copy-data between a file and a PostgreSQL server "
                       "(TEMPOLOG_BENCH_SERVER) at 100,000 and 1,000,000 rows."),
        3, timeCopies);
}
