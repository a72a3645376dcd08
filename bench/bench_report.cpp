// The hours report over 100,000 entries and over one month of a
// 1,000,000-row table: reading the rows, building the report, its text,
// RTF and PDF, and the report command from start to exit, side by side with
// SQLite's own query and sort of the same rows (the sqlite3 shell); then the
// picture of the hours, also over a month of 100,000 entries.
#include "data/Database.h"
#include "data/DirectReader.h"
#include "data/ReportRows.h"
#include "data/StoredForms.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/Measurements.h"
#include "reports/HoursChart.h"
#include "reports/Report.h"
#include "reports/RtfWriter.h"
#include "reports/StyledReport.h"
#include "reports/ui/HoursChartDrawing.h"
#include "reports/ui/ReportPrinting.h"

#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Times the steps of an hours report on three generated subjects, then the drawing of its chart.
// timeReports opens the subjects, runs the steps through bench::timeRounds and prints a table,
// ratios and peak memory; timeCharts follows with the same subjects and one synthetic month. The
// timings are indexed by a subject's position in its vector, so the vectors must keep their order
// until the tables are printed. openSubject reads the rows and builds the report once, which lets
// building, text and RTF be timed without the steps before them.
constexpr int kWarmUpRounds = 2;
// The PDF is timed over this fixed number of rounds with no warm-up, whatever number of runs is
// asked for; the heading of the table states it apart from the other runs.
constexpr int kPdfRuns = 3;

// One report to time: a copy of a generated database and the range asked for.
struct Subject {
    QString label;
    qint64 tableRows = 0;
    std::unique_ptr<bench::DataDirectoryCopy> data;
    // Declared after data, so it is destroyed first: the connection goes before the directory copy
    // it reads from.
    std::unique_ptr<tempolog::Database> db;
    tempolog::ReportRequest request;
    // The number of rows in the selection, not in the table; tableRows holds that one.
    qint64 entries = 0;
    QVector<tempolog::ReportRow> rows; // read once, for the steps after the reading
    tempolog::Report report;
};

// The aggregate is the SQL function's name, MIN or MAX, pasted into the query text. The result is
// dereferenced without a check, so Times must hold at least one row with a date that toDate can
// read.
QDate storedDate(const tempolog::Database &db, const char *aggregate)
{
    return *tempolog::stored::toDate(
        db.scalar(QStringLiteral("SELECT %1(DateToday) FROM Times").arg(QLatin1String(aggregate))));
}

// A fixed moment tied to the generated data instead of the clock, so the reports carry the same
// print time in each run.
QDateTime printedAt()
{
    return bench::morningAfterGeneratedDays();
}

// Prepares what the timed steps share: the database copy, the request, the rows and the built
// report. None of this is timed. With wholeTable the range runs from the first stored date to the
// last; otherwise it covers the month of the last stored date.
Subject openSubject(const QString &label, qint64 tableRows, bool wholeTable, bool oneEmployee,
    const QString &cacheDirectory, QTextStream &log)
{
    Subject s;
    s.label = label;
    s.tableRows = tableRows;
    // The rates below are written into this copy, so the cached database stays as it was generated
    // and can serve the next subject of the same size.
    s.data = std::make_unique<bench::DataDirectoryCopy>(
        bench::cachedDatabase(cacheDirectory, bench::benchDatabase(tableRows), log));
    // Every client but the last bills by the hour, so a report with amounts
    // has amounts to work out and a note to write.
    tempolog::Database::open(tempolog::Database::filePathIn(s.data->path()))
        ->write(QStringLiteral("UPDATE Clients SET HourlyRate = 60 + (rowid % 7) * 12.5 "
                               "WHERE rowid < (SELECT MAX(rowid) FROM Clients)"));
    // The writable connection above is a temporary that ends with its own statement, so the rates
    // are written and that connection is gone before the read-only one opens.
    s.db = tempolog::Database::openReadOnly(tempolog::Database::filePathIn(s.data->path()));
    const QDate last = storedDate(*s.db, "MAX");
    // A last date of 2026-12-31 gives 2026-12-01 here, so the month is counted from its first day
    // even if nothing is stored on it.
    const QDate first = wholeTable ? storedDate(*s.db, "MIN") : QDate(last.year(), last.month(), 1);
    s.request.selection.start = QDateTime(first, QTime(0, 0));
    // The end is the last second of the day, so entries of the last date belong to the range.
    // sqliteQuery turns this into an exclusive bound on the day after.
    s.request.selection.end = QDateTime(last, QTime(23, 59, 59));
    if (oneEmployee) {
        s.request.selection.employeeId = 1;
        s.request.employeeName = QStringLiteral("(employee 1)");
    }
    // The selection must be complete at this point, employee included, because the rows, the entry
    // count and the report are derived from it.
    s.rows = tempolog::reportRows(*s.db, s.request.selection);
    s.entries = s.rows.size();
    s.report = tempolog::buildReport(s.request, printedAt(), s.rows);
    return s;
}

// The whole path of a text report, reading, building and writing out, with nothing taken from the
// rows or the report kept in the subject. The request is a parameter so that the billed variant
// can run on the same subject.
QString textReport(const Subject &s, const tempolog::ReportRequest &request)
{
    const auto rows = tempolog::reportRows(*s.db, request.selection);
    return tempolog::buildReport(request, printedAt(), rows).shownText(QStringLiteral("\n"));
}

QString textReport(const Subject &s)
{
    return textReport(s, s.request);
}

// The plain text report and the one with amounts and project subtotals,
// one after the other in every round, so both meet the same machine.
struct SideBySide {
    QVector<double> plain;
    QVector<double> billed;
};

// Runs the two variants in turn itself, since bench::timeRounds is used here to repeat one step
// over many subjects. Both requests select the same rows; they differ only in the amounts and the
// project subtotals.
SideBySide timeAmountsBesidePlain(const Subject &s, int runs, QVector<qsizetype> &sink)
{
    tempolog::ReportRequest billed = s.request;
    billed.withAmounts = true;
    billed.byProject = true;
    SideBySide times;
    // Rounds count up from minus the warm-up: with 10 runs the loop goes from -2 to 9, and the two
    // negative rounds are run but not recorded.
    for (int round = -kWarmUpRounds; round < runs; ++round) {
        const double plainMs
            = bench::millisecondsOf([&] { sink.append(textReport(s, s.request).size()); });
        // The text's size goes into the caller's sink, so the work has a result that is used and
        // can't be optimised away.
        const double billedMs
            = bench::millisecondsOf([&] { sink.append(textReport(s, billed).size()); });
        if (round >= 0) {
            times.plain.append(plainMs);
            times.billed.append(billedMs);
        }
    }
    return times;
}

// The same rows, queried and sorted by SQLite alone.
QString sqliteQuery(const Subject &s)
{
    // The upper bound is the day after the last one, exclusive. For a range ending 2026-12-31 the
    // condition is DateToday < '2027-01-01', which also takes in values of the last day that carry
    // a time after the date.
    QString sql = QStringLiteral(
        "SELECT Client, DateToday, [Start Time], Project, Task, [End Time], Hours FROM Times "
        "WHERE DateToday >= '%1' AND DateToday < '%2'")
                      .arg(s.request.selection.start.date().toString(Qt::ISODate),
                          s.request.selection.end.date().addDays(1).toString(Qt::ISODate));
    // An unset employeeId means all employees, so the condition is added only when there is one.
    if (s.request.selection.employeeId)
        sql += QStringLiteral(" AND EmployeeID = %1").arg(*s.request.selection.employeeId);
    // The sort is part of what is compared: without it SQLite could hand out rows as it finds them
    // and would do less work than the report.
    sql += QStringLiteral(" ORDER BY Client COLLATE NOCASE, DateToday, [Start Time];");
    return sql;
}

// SQLite's own query and sort: every row stepped through, no value taken.
qint64 stepThroughQuery(const Subject &s)
{
    // Reads the same file as the subject's connection but through a reader of its own. Creating it
    // falls inside the time measured by the caller.
    tempolog::DirectReader reader(s.db->filePath());
    reader.run(sqliteQuery(s), {});
    qint64 rows = 0;
    while (reader.next())
        ++rows;
    return rows;
}

// The same, printed by SQLite's own shell.
QStringList sqliteShellArguments(const Subject &s)
{
    // The shell is given the query as its last argument, so it runs that one statement and exits.
    // Opening read-only keeps the copy unchanged between rounds.
    return { QStringLiteral("-readonly"), tempolog::Database::filePathIn(s.data->path()),
        sqliteQuery(s) };
}

QStringList commandArguments(const Subject &s)
{
    QStringList arguments { QStringLiteral("report"), QStringLiteral("--from"),
        s.request.selection.start.date().toString(QStringLiteral("M/d/yyyy")),
        QStringLiteral("--to"), s.request.selection.end.date().toString(QStringLiteral("M/d/yyyy")),
        QStringLiteral("--data-dir"), s.data->path() };
    return arguments;
}

// A program run with its output thrown away; fails on a non-zero exit.
double runProgram(const QString &program, const QStringList &arguments)
{
    QProcess p;
    // Only standard output is discarded. Standard error stays readable, because its text goes into
    // the exception below.
    p.setStandardOutputFile(QProcess::nullDevice());
    // The time spans process start to exit, so loading the program counts too. The wait has no
    // limit, as -1 turns the timeout off.
    const double ms = bench::millisecondsOf([&] {
        p.start(program, arguments);
        p.waitForFinished(-1);
    });
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(qPrintable(
            program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError())));
    return ms;
}

// The command's peak resident memory, as GNU time reports it; a child's own
// rusage would also count the benchmark's pages it was forked with.
QString commandPeak(const QString &program, const QStringList &arguments)
{
    // This looks for a program on the PATH; a time command built into a shell would not be found
    // and could not be started by QProcess. Without it the report goes on and prints a note in
    // place of the figure.
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (time.isEmpty())
        return QStringLiteral("not measured (GNU time is not installed)");
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("peak"));
    // The figure goes to a file through -o because runProgram discards the standard output. The
    // program and its arguments follow the options of time as one command line.
    runProgram(time,
        QStringList {
            QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, program }
            + arguments);
    QFile file(report);
    file.open(QIODevice::ReadOnly);
    // GNU time gives %M in kilobytes, so a file holding 204800 becomes "200 MB".
    return QString::number(file.readAll().trimmed().toDouble() / 1024.0, 'f', 0)
        + QStringLiteral(" MB");
}

// Puts one step's timings in the column order of the header that timeReports prints; a change in
// one needs the same change in the other.
QStringList row(const Subject &s, const QString &step, const QVector<double> &times)
{
    const bench::Summary m = bench::summarize(times);
    return { s.label, QString::number(s.entries), step, QString::number(m.runs),
        bench::milliseconds(m.medianMs), bench::milliseconds(m.minMs) };
}

double median(const QVector<double> &times)
{
    return bench::summarize(times).medianMs;
}

// A report to draw: its rows held, as the report window holds them.
struct ChartSubject {
    QString label;
    tempolog::ReportRequest request;
    QVector<tempolog::ReportRow> rows;
    tempolog::Report report;
    tempolog::HoursChart chart;
};

// The rows are moved into the result first, and the report and the chart are then built from
// c.rows. The order matters: the parameter is empty or unspecified after the move, and the chart
// needs the finished report.
ChartSubject chartSubject(
    const QString &label, const tempolog::ReportRequest &request, QVector<tempolog::ReportRow> rows)
{
    ChartSubject c { label, request, std::move(rows), {}, {} };
    c.report = tempolog::buildReport(c.request, printedAt(), c.rows);
    c.chart = tempolog::hoursChart(c.request, c.report, c.rows);
    return c;
}

// A busy month: 100,000 entries of the 60 clients, in the report's order.
ChartSubject busyMonth()
{
    constexpr int kClients = 60;
    constexpr int kEntries = 100'000;
    tempolog::ReportRequest request;
    request.selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    request.selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    QVector<tempolog::ReportRow> rows;
    rows.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const int client = i / (kEntries / kClients);
        // The number is padded to two digits, so that sorting by name agrees with the order of
        // creation: "Client 09" comes before "Client 10". The day climbs with i and starts again
        // with the next client: i = 54 gives 54 * 31 / 1666 = 1, the 2nd; i = 1665 gives 30, the
        // 31st; i = 1666 gives 31 % 31 = 0, the 1st again. Hours cycle from 0.1 to 2.62,
        // independent of the fixed start and end times.
        rows.append({ QStringLiteral("Client %1").arg(client, 2, 10, QLatin1Char('0')),
            QStringLiteral("Project"), QStringLiteral("Task"),
            QDate(2026, 12, 1 + (i * 31 / (kEntries / kClients)) % 31), QTime(9, 0), QTime(10, 0),
            0.1 + (i % 37) * 0.07 });
    }
    return chartSubject(QStringLiteral("a month of 100,000 entries"), request, rows);
}

// What a Chart page's first showing costs: the chart made and drawn once.
qint64 drawnForTheView(const tempolog::HoursChart &chart)
{
    // The painter must end before the image it paints on is destroyed, which declaring the image
    // first ensures.
    QImage image(tempolog::kChartPictureSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QGraphicsScene scene;
    QChart *drawn = tempolog::newHoursChart(chart);
    // The scene takes ownership of the chart here and deletes it at the end of the function, so
    // the chart is not deleted by hand.
    scene.addItem(drawn);
    drawn->setGeometry(QRectF(QPointF(0, 0), tempolog::kChartPictureSize));
    scene.render(&painter);
    return image.sizeInBytes();
}

// The charts are prepared up front with their rows, report and bars, so the drawing, SVG and PNG
// steps start from a finished chart; only the bars step works out the chart anew from the rows.
void timeCharts(
    const bench::BenchCommandLine &options, std::vector<Subject> &subjects, QTextStream &out)
{
    std::vector<ChartSubject> charts;
    charts.push_back(busyMonth());
    for (const Subject &s : subjects)
        charts.push_back(chartSubject(s.label, s.request, s.rows));
    // Wraps a step so that the clock runs around the step alone. The step is a generic parameter,
    // so each lambda is passed as its own type.
    const auto time = [&](auto step) {
        return bench::timeRounds(charts, kWarmUpRounds, options.runs,
            [&](ChartSubject &c, int) { return bench::millisecondsOf([&] { step(c); }); });
    };
    QVector<qint64> sink;
    const auto barsTimes = time([&](ChartSubject &c) {
        sink.append(tempolog::hoursChart(c.request, c.report, c.rows).bars.size());
    });
    const auto drawTimes = time([&](ChartSubject &c) { sink.append(drawnForTheView(c.chart)); });
    const auto svgTimes
        = time([&](ChartSubject &c) { sink.append(tempolog::hoursChartSvg(c.chart).size()); });
    const auto pngTimes
        = time([&](ChartSubject &c) { sink.append(tempolog::hoursChartPng(c.chart).size()); });
    QList<QStringList> table;
    for (size_t i = 0; i < charts.size(); ++i) {
        const ChartSubject &c = charts[i];
        const qsizetype k = qsizetype(i);
        // Bars and clients are listed beside the times because the cost of a drawing depends on
        // them and not just on the number of entries.
        const auto chartRow = [&](const QString &step, const QVector<double> &times) {
            const bench::Summary m = bench::summarize(times);
            return QStringList { c.label, QString::number(c.rows.size()),
                QString::number(c.chart.bars.size()), QString::number(c.chart.clients.size()), step,
                QString::number(m.runs), bench::milliseconds(m.medianMs),
                bench::milliseconds(m.minMs) };
        };
        table << chartRow(QStringLiteral("bars (from the rows)"), barsTimes[k])
              << chartRow(QStringLiteral("chart made and drawn"), drawTimes[k])
              << chartRow(QStringLiteral("SVG"), svgTimes[k])
              << chartRow(QStringLiteral("PNG"), pngTimes[k]);
    }
    out << "\nThe picture of the hours (" << options.runs << " runs)\n\n";
    bench::printTable(out,
        { QStringLiteral("report"), QStringLiteral("entries"), QStringLiteral("bars"),
            QStringLiteral("clients"), QStringLiteral("step"), QStringLiteral("runs"),
            QStringLiteral("median ms"), QStringLiteral("min ms") },
        table);
}

void timeReports(const bench::BenchCommandLine &options, QTextStream &out)
{
    // Looked up before the subjects are opened, so a missing shell stops the benchmark before the
    // databases are generated or copied.
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        throw std::runtime_error("the sqlite3 shell is needed for the comparison");
    // The command is expected in the same directory as the benchmark's own executable.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tempolog");

    std::vector<Subject> subjects;
    subjects.push_back(openSubject(
        QStringLiteral("100,000 entries"), 100'000, true, false, options.cacheDirectory, out));
    subjects.push_back(openSubject(QStringLiteral("one month of 1,000,000"), 1'000'000, false,
        false, options.cacheDirectory, out));
    subjects.push_back(openSubject(QStringLiteral("one month, one employee"), 1'000'000, false,
        true, options.cacheDirectory, out));
    const int runs = options.runs;
    const auto time = [&](auto step) {
        return bench::timeRounds(subjects, kWarmUpRounds, runs,
            [&](Subject &s, int) { return bench::millisecondsOf([&] { step(s); }); });
    };
    QVector<qsizetype> sink; // keeps the optimiser from dropping results
    const auto rowsTimes = time(
        [&](Subject &s) { sink.append(tempolog::reportRows(*s.db, s.request.selection).size()); });
    const auto buildTimes = time([&](Subject &s) {
        sink.append(tempolog::buildReport(s.request, printedAt(), s.rows).lines.size());
    });
    const auto textTimes
        = time([&](Subject &s) { sink.append(s.report.shownText(QStringLiteral("\n")).size()); });
    const auto wholeTextTimes = time([&](Subject &s) { sink.append(textReport(s).size()); });
    // Measured on the first subject only, the 100,000 entries; the closing lines of the output
    // name it by the same front().
    const SideBySide amounts = timeAmountsBesidePlain(subjects.front(), runs, sink);
    const auto rtfTimes = time(
        [&](Subject &s) { sink.append(tempolog::toRtf(tempolog::styleReport(s.report)).size()); });
    // Holds the PDFs for the whole measurement and removes them when timeReports ends. Styling the
    // report is inside the timed part, as it is for RTF.
    QTemporaryDir pdfDir;
    const auto pdfTimes = bench::timeRounds(subjects, 0, kPdfRuns, [&](Subject &s, int n) {
        const QString path = pdfDir.filePath(QStringLiteral("%1.pdf").arg(n));
        return bench::millisecondsOf(
            [&] { tempolog::writeReportPdf(tempolog::styleReport(s.report), path); });
    });
    // Taken after the in-process report steps and before the charts are made, so the charts'
    // memory is not in the figure printed at the end.
    const double peakInProcess = bench::peakMegabytes();
    const auto commandTimes = bench::timeRounds(subjects, 1, runs,
        [&](Subject &s, int) { return runProgram(program, commandArguments(s)); });
    const auto stepTimes = time([&](Subject &s) { sink.append(stepThroughQuery(s)); });
    const auto sqliteTimes = bench::timeRounds(subjects, 1, runs,
        [&](Subject &s, int) { return runProgram(sqlite, sqliteShellArguments(s)); });

    QList<QStringList> table;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const Subject &s = subjects[i];
        const qsizetype k = qsizetype(i);
        table << row(s, QStringLiteral("read the rows"), rowsTimes[k])
              << row(s, QStringLiteral("build"), buildTimes[k])
              << row(s, QStringLiteral("text"), textTimes[k])
              << row(s, QStringLiteral("text report (rows, build, text)"), wholeTextTimes[k])
              << row(s, QStringLiteral("RTF"), rtfTimes[k])
              << row(s, QStringLiteral("PDF"), pdfTimes[k])
              << row(s, QStringLiteral("tempolog report (whole program)"), commandTimes[k])
              << row(s, QStringLiteral("SQLite query and sort (rows stepped)"), stepTimes[k])
              << row(s, QStringLiteral("sqlite3 shell (query, sort, print)"), sqliteTimes[k]);
    }
    out << "\nThe hours report (" << runs << " runs; PDF " << kPdfRuns << ")\n\n";
    bench::printTable(out,
        { QStringLiteral("report"), QStringLiteral("entries"), QStringLiteral("step"),
            QStringLiteral("runs"), QStringLiteral("median ms"), QStringLiteral("min ms") },
        table);
    // Divides our median by the other one: 300 ms against 200 ms prints "1.50", so a figure above
    // 1 means the first is slower. A median of zero in the divisor would give no usable figure.
    const auto ratio = [](const QVector<double> &ours, const QVector<double> &theirs) {
        return QString::number(median(ours) / median(theirs), 'f', 2);
    };
    out << "\nRatios of medians: the text report to SQLite's own query and sort; the report\n"
           "command (a whole program run) to the sqlite3 shell's run:\n";
    for (size_t i = 0; i < subjects.size(); ++i) {
        const qsizetype k = qsizetype(i);
        out << "  " << subjects[i].label << ": text report "
            << ratio(wholeTextTimes[k], stepTimes[k]) << ", tempolog report command "
            << ratio(commandTimes[k], sqliteTimes[k]) << "\n";
    }
    out << "\n"
        << subjects.front().label
        << ", the text report (rows, build, text) side by side, median ms: plain "
        << bench::milliseconds(median(amounts.plain)) << ", with amounts and project subtotals "
        << bench::milliseconds(median(amounts.billed)) << ", ratio "
        << ratio(amounts.billed, amounts.plain) << "\n";
    // Runs the command once more per subject under GNU time, apart from the timed runs, so the
    // wrapper adds nothing to the times above.
    out << "\nPeak memory of the report command:\n";
    for (const Subject &s : subjects)
        out << "  " << s.label << ": " << commandPeak(program, commandArguments(s)) << "\n";
    out << "Peak memory of this benchmark, every report above held at once: "
        << QString::number(peakInProcess, 'f', 0) << " MB\n";
    timeCharts(options, subjects, out);
}

} // namespace

// timeReports is passed as a callback, so what it throws, for example when sqlite3 is absent,
// reaches runWindowBenchmark first.
int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("The hours report over 100,000 entries and one month of 1,000,000."), 10,
        timeReports);
}
