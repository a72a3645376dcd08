// The file store beside a PostgreSQL server at 1,000,000 Times rows: a
// Start/Stop pair (the Stop's insert), the hours list's read of 100,000
// entries and the report's rows of the same range. The server is named by
// TEMPOLOG_BENCH_SERVER (a connection string or URI of an empty database,
// or one this benchmark filled before); its Times rows are copied from the
// generated file on the first run.
#include "data/Database.h"
#include "data/HoursQuery.h"
#include "data/ReportRows.h"
#include "data/TimesSelection.h"
#include "data/TimesTable.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/Measurements.h"

#include <QSqlQuery>
#include <QTextStream>
#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kRows = 1'000'000;
constexpr qint64 kRange = 100'000;
constexpr int kWarmUpRounds = 2;
// With nine columns a full batch binds 2000 * 9 = 18,000 values, well below the 65,535 parameters
// PostgreSQL accepts in one statement. Another column or a larger batch must stay under that
// limit.
constexpr int kCopyBatch = 2000;

// Used for both the SELECT and the INSERT, so values are bound in the order they are read. The
// commas are counted to get the number of fields, so no column name here may contain one. ID is
// left out: rows do not carry their file IDs over.
const QString kCopied = QStringLiteral(
    "EmployeeID, Client, Project, Task, DateToday, \"Start Time\", \"End Time\", Hours, Billable");

// The range is filled in only once the store has its rows. The line count is overwritten by each
// timed read, so it belongs to the latest operation.
struct Store {
    QString what;
    std::unique_ptr<tempolog::Database> db;
    tempolog::TimesSelection range;
    qint64 lines = 0;
};

// The file's Times rows into the server, in steps of one transaction each.
void copyTimes(const tempolog::Database &from, tempolog::Database &to, QTextStream &log)
{
    QSqlQuery rows = from.read(QStringLiteral("SELECT %1 FROM Times ORDER BY ID").arg(kCopied));
    const int fields = int(kCopied.count(QLatin1Char(',')) + 1);
    const QString one = QStringLiteral("(") + QStringList(fields, QStringLiteral("?")).join(", ")
        + QStringLiteral(")");
    qint64 copied = 0;
    bool more = true;
    while (more) {
        QVariantList values;
        int batch = 0;
        // The batch limit is tested before next() is called. The other way round, a full batch
        // would fetch one row more and lose it.
        while (batch < kCopyBatch && (more = rows.next())) {
            for (int i = 0; i < fields; ++i)
                values.append(rows.value(i));
            ++batch;
        }
        // When the row count is a multiple of the batch size, as 1,000,000 is of 2000, the last
        // pass finds no row, and an INSERT without values would be invalid SQL.
        if (batch == 0)
            break;
        to.inTransaction([&] {
            to.write(QStringLiteral("INSERT INTO Times (%1) VALUES %2")
                         .arg(kCopied, QStringList(batch, one).join(", ")),
                values);
        });
        copied += batch;
        if (copied % 100'000 == 0)
            log << "  copied " << copied << " rows\n" << Qt::flush;
    }
    // Refreshes the planner's statistics after the bulk load, so the timed queries are not planned
    // on those of an empty table.
    to.write(QStringLiteral("ANALYZE"));
}

// Sorted newest first, the row at offset entries - 1 is the oldest one wanted: for 100,000
// entries, offset 99,999. The range starts at midnight of that row's day, so it takes in the whole
// day and can hold somewhat more than the number asked for.
tempolog::TimesSelection lastEntries(const tempolog::Database &db, qint64 entries)
{
    const QString first = db.scalar(QStringLiteral("SELECT DateToday FROM Times ORDER BY "
                                                   "DateToday DESC LIMIT 1 OFFSET ?"),
                                { entries - 1 })
                              .toString();
    return { QString(), false, std::nullopt,
        QDateTime(QDate::fromString(first, QStringLiteral("yyyy-MM-dd")), QTime(0, 0)),
        QDateTime(bench::lastGeneratedDay(), QTime(23, 59, 59)) };
}

// The day after the last generated one keeps these rows outside the range that lastEntries()
// builds, so the timed inserts do not add to the timed reads. Employees cycle through 1 to 50, the
// number benchDatabase() generates: n = 49 gives 50, n = 50 gives 1 again. Hours must agree with
// the 1800 seconds between start and end; n = 3 runs from 09:00:03 to 09:30:03.
tempolog::TimeEntry stoppedTask(int n)
{
    tempolog::TimeEntry e;
    e.employeeId = 1 + n % 50;
    e.client = QStringLiteral("Bench client");
    e.project = QStringLiteral("Bench");
    e.task = QStringLiteral("Stop %1").arg(n);
    e.dateToday = bench::lastGeneratedDay().addDays(1);
    e.start = QDateTime(*e.dateToday, QTime(9, 0)).addSecs(n);
    e.end = e.start->addSecs(1800);
    e.hours = 0.5;
    return e;
}

QStringList row(const Store &s, const QString &operation, qint64 lines, const QVector<double> &t)
{
    const bench::Summary sum = bench::summarize(t);
    return { operation, s.what, QString::number(lines), QString::number(sum.runs),
        bench::milliseconds(sum.medianMs), bench::milliseconds(sum.minMs) };
}

void timeStores(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString server = qEnvironmentVariable("TEMPOLOG_BENCH_SERVER");
    if (server.isEmpty())
        throw std::runtime_error("set TEMPOLOG_BENCH_SERVER to a PostgreSQL connection");
    const QString file
        = bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(kRows), out);
    // The Stops are inserted into this copy, not the cached file. It is declared before the stores
    // because locals are destroyed in reverse order: the database closes before its directory's
    // copy goes.
    const bench::DataDirectoryCopy copy(file);
    std::vector<Store> stores;
    stores.push_back({ QStringLiteral("SQLite file"),
        tempolog::Database::open(tempolog::Database::filePathIn(copy.path())), {}, 0 });
    stores.push_back(
        { QStringLiteral("PostgreSQL"), tempolog::Database::openServer(server), {}, 0 });
    // Relies on the order of the two push_back calls: 0 is the file, 1 the server. A server that
    // already holds rows is used as it is.
    if (tempolog::TimesTable(*stores[1].db).isEmpty()) {
        out << "Copying " << kRows << " rows into the server...\n" << Qt::flush;
        copyTimes(*stores[0].db, *stores[1].db, out);
    }
    // Has to follow the copy, since the range is read from each store's own rows.
    for (Store &s : stores)
        s.range = lastEntries(*s.db, kRange);

    QList<QStringList> rows;
    const auto stops = bench::timeRounds(stores, kWarmUpRounds, options.runs, [](Store &s, int n) {
        return bench::millisecondsOf([&] { tempolog::TimesTable::insert(*s.db, stoppedTask(n)); });
    });
    const auto hours = bench::timeRounds(stores, kWarmUpRounds, options.runs, [](Store &s, int) {
        return bench::millisecondsOf(
            [&] { s.lines = tempolog::readHoursEntries(*s.db, s.range).size(); });
    });
    for (size_t i = 0; i < stores.size(); ++i)
        rows.append(row(stores[i], QStringLiteral("Stop (the saved row)"), 1, stops[qsizetype(i)]));
    // These rows must be built before the report rounds below, which overwrite each store's line
    // count.
    for (size_t i = 0; i < stores.size(); ++i)
        rows.append(row(
            stores[i], QStringLiteral("Hours list read"), stores[i].lines, hours[qsizetype(i)]));
    const auto reports = bench::timeRounds(stores, kWarmUpRounds, options.runs, [](Store &s, int) {
        return bench::millisecondsOf(
            [&] { s.lines = tempolog::reportRows(*s.db, s.range).size(); });
    });
    for (size_t i = 0; i < stores.size(); ++i)
        rows.append(
            row(stores[i], QStringLiteral("Report rows"), stores[i].lines, reports[qsizetype(i)]));
    bench::printTable(out, { "Operation", "Store", "Lines", "Runs", "Median ms", "Min ms" }, rows);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("The file store beside a PostgreSQL server (TEMPOLOG_BENCH_SERVER) at "
                       "1,000,000 rows."),
        10, timeStores);
}
