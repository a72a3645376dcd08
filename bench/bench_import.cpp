// Import of a 1,000,000-row file into a 1,000,000-row database, beside the
// sqlite3 command-line tool appending the same Times rows with a plain
// ATTACH and INSERT ... SELECT (no mapping, no check for rows already there).
// Reports wall time and the import's peak memory (the tool's is not measured:
// a child's high-water mark counts the parent's pages from before its exec).
#include "data/Database.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/Measurements.h"
#include "maintenance/ImportMerge.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kRows = 1'000'000;
// The table's counter is left out, so the rows taken over get new ones instead of clashing with
// those already there.
const QString kTimesColumns = QStringLiteral(
    "EmployeeID, Client, Project, Task, DateToday, [Start Time], [End Time], Hours, Billable");

// The peak resident memory of this process since the last reset, in MB.
QString sqlText(QString text)
{
    // Doubles each quote and wraps the text: O'Brien becomes 'O''Brien'. text is a copy, so
    // replace() leaves the caller's string alone.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''"))
        + QLatin1Char('\'');
}

struct Run {
    double firstMs = 0; // every entry new
    double againMs = 0; // the same file again: every entry already there
    tempolog::ImportSummary first;
};

tempolog::ImportSummary timedMerge(tempolog::Database &db, const QString &theirs, double &ms)
{
    tempolog::ImportSummary summary;
    qint64 calls = 0;
    ms = bench::millisecondsOf([&] {
        summary = tempolog::mergeDatabase(
            db, theirs, [&calls](const QString &, qint64, qint64) { ++calls; });
    });
    // Each of their rows has to be counted once, as added or as already present: 999,000 and 1,000
    // would pass, 999,000 and 0 would not. calls shows that the progress callback was used.
    if (summary.entriesAdded + summary.entriesPresent != kRows || calls == 0)
        throw std::runtime_error("the import did not read every row");
    return summary;
}

Run importTwice(const QString &ours, const QString &theirs, double &peakMb)
{
    bench::DataDirectoryCopy copy(ours);
    const auto db = tempolog::Database::open(tempolog::Database::filePathIn(copy.path()));
    // Reset after the copying and opening, so the peak covers the two merges and nothing before
    // them. There is one figure for both, which is why the table shows the same MB on both import
    // lines.
    bench::resetPeakMegabytes();
    Run run;
    run.first = timedMerge(*db, theirs, run.firstMs);
    // Same db and same file, so every entry must be found present; even one added would mean that
    // a duplicate got by.
    if (timedMerge(*db, theirs, run.againMs).entriesAdded != 0)
        throw std::runtime_error("the second import added entries");
    peakMb = std::max(peakMb, bench::peakMegabytes());
    return run;
}

// The tool with its default page cache, or with the one the import sets.
double sqliteToolOnce(
    const QString &tool, const QString &ours, const QString &theirs, const QString &pragma)
{
    // A fresh copy each time, so the tool starts from the same rows as the import and no run sees
    // another's.
    bench::DataDirectoryCopy copy(ours);
    const QString target = tempolog::Database::filePathIn(copy.path());
    const QString sql = pragma
        + QStringLiteral("ATTACH DATABASE %1 AS theirs; "
                         "INSERT INTO main.Times (%2) SELECT %2 FROM theirs.Times;")
              .arg(sqlText(theirs), kTimesColumns);
    QProcess process;
    const double ms = bench::millisecondsOf([&] {
        process.start(tool, { target, sql });
        process.waitForFinished(-1);
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(process.readAllStandardError().toStdString());
    return ms;
}

void timeImports(const bench::BenchCommandLine &options, QTextStream &out)
{
    const QString ours
        = bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(kRows), out);
    bench::GeneratorOptions colleague = bench::benchDatabase(kRows);
    // Another seed gives a file of the same size with other rows, so the first import finds
    // entries to add.
    colleague.seed = 2;
    const QString theirs = bench::cachedDatabase(options.cacheDirectory, colleague, out);
    // Empty when the tool is not on the PATH; ms[2] and ms[3] then stay empty and their lines are
    // left out.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));

    // A negative cache_size counts KiB: 65,536 KiB is 64 MB.
    const QString sameCache = QStringLiteral("PRAGMA cache_size = -65536; ");
    QVector<QVector<double>> ms(4);
    double peakMb = 0;
    tempolog::ImportSummary summary;
    // The kinds take turns within a round, so a slow spell of the machine is spread over them
    // rather than falling on one.
    for (int round = 0; round < options.runs; ++round) {
        const Run run = importTwice(ours, theirs, peakMb);
        ms[0].append(run.firstMs);
        ms[1].append(run.againMs);
        summary = run.first;
        if (!tool.isEmpty()) {
            ms[2].append(sqliteToolOnce(tool, ours, theirs, QString()));
            ms[3].append(sqliteToolOnce(tool, ours, theirs, sameCache));
        }
    }

    const QStringList names { QStringLiteral("Import, every entry new"),
        QStringLiteral("Import of the same file again"),
        QStringLiteral("sqlite3 ATTACH + INSERT ... SELECT"),
        QStringLiteral("the same with a 64 MB page cache") };
    QList<QStringList> table;
    for (int i = 0; i < 4; ++i) {
        if (ms[i].isEmpty())
            continue;
        const bench::Summary s = bench::summarize(ms[i]);
        table.append({ names[i], QString::number(s.runs), bench::milliseconds(s.medianMs),
            bench::milliseconds(s.minMs),
            i < 2 ? QString::number(peakMb, 'f', 1) : QStringLiteral("-") });
    }
    out << "\nImport of a 1,000,000-row file into a 1,000,000-row database "
           "(50 employees, 60 clients; the file generated with another seed)\n"
        << "Took in: " << summary.clientsAdded << " clients, " << summary.employeesAdded
        << " employees, " << summary.entriesAdded << " entries; " << summary.entriesPresent
        << " already present\n\n";
    bench::printTable(out,
        { QStringLiteral("what"), QStringLiteral("runs"), QStringLiteral("median ms"),
            QStringLiteral("min ms"), QStringLiteral("peak MB") },
        table);
    if (tool.isEmpty()) {
        out << "\nThe sqlite3 command-line tool is not installed: no side-by-side figure.\n";
        return;
    }
    // Above 1 the import is the slower: 12 s against 8 s prints 1.50. The repeated import has no
    // part in it.
    const double mine = bench::summarize(ms[0]).medianMs;
    out << "\nImport / sqlite3 (medians): "
        << QString::number(mine / bench::summarize(ms[2]).medianMs, 'f', 2)
        << "; with the same page cache: "
        << QString::number(mine / bench::summarize(ms[3]).medianMs, 'f', 2) << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("Times Import of a 1,000,000-row file beside the sqlite3 tool."), 3,
        timeImports);
}
