// The hours list on databases of 10,000 and 1,000,000 Times rows (50
// employees): the fill for one month at both sizes, which must cost the same,
// the fill of a range of 100,000 entries, and Total over 100,000 selected
// lines. Prints the peak memory of the whole program at the end.
#include "data/HoursQuery.h"
#include "data/TimesSelection.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/MainWindowRun.h"
#include "lib/Measurements.h"
#include "records/ui/HoursForm.h"

#include <QListView>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWarmUpRounds = 3;
constexpr qint64 kLargeRange = 100'000;

// One database open in the program, and a range of it to list.
struct Subject {
    QString what;
    qint64 timesRows = 0;
    // Shared, because the large database's two subjects are copies with one program between them.
    // The directory stands before the program, so a Subject lets go of the program first.
    std::shared_ptr<bench::DataDirectoryCopy> data;
    std::shared_ptr<bench::MainWindowRun> program;
    tempolog::TimesSelection selection;
    // Set by fill() and read later by tableRow().
    int lines = 0;
};

// Both days count in full, from 00:00:00 of the first to 23:59:59 of the last.
tempolog::TimesSelection daysFrom(const QDate &first, const QDate &last)
{
    return { QString(), false, std::nullopt, QDateTime(first, QTime(0, 0)),
        QDateTime(last, QTime(23, 59, 59)) };
}

// The last days of the table that hold `entries` entries.
tempolog::TimesSelection lastEntries(const tempolog::Database &db, qint64 entries)
{
    // Counting from the newest row, OFFSET 99,999 lands on the 100,000th, and its date opens the
    // range. Since that day is taken from midnight, the range can hold more entries than asked
    // for. The table needs at least that many rows, or there is no date to read.
    const QString first = db.scalar(QStringLiteral("SELECT DateToday FROM Times "
                                                   "ORDER BY DateToday DESC LIMIT 1 OFFSET ?"),
                                { entries - 1 })
                              .toString();
    return daysFrom(
        QDate::fromString(first, QStringLiteral("yyyy-MM-dd")), bench::lastGeneratedDay());
}

std::unique_ptr<tempolog::HoursForm> openHours(Subject &s)
{
    return std::make_unique<tempolog::HoursForm>(
        s.program->context(), s.selection, [](QWidget *) {});
}

double fill(Subject &s)
{
    // The form lives outside the timed lambda, so its destruction is not counted and its list can
    // still be read for the line count.
    std::unique_ptr<tempolog::HoursForm> form;
    const double ms = bench::millisecondsOf([&] { form = openHours(s); });
    s.lines = int(form->findChild<QListView *>(QStringLiteral("TimeList"))->model()->rowCount());
    s.program->requireNoMessages();
    return ms;
}

QString queryPlan(const tempolog::Database &db, const tempolog::TimesSelection &selection)
{
    const tempolog::SelectionCondition query = tempolog::hoursQuery(db, selection);
    QSqlQuery q = db.read(QStringLiteral("EXPLAIN QUERY PLAN ") + query.sql, query.values);
    QStringList steps;
    // Column 3 of SQLite's EXPLAIN QUERY PLAN is the text of a step.
    while (q.next())
        steps.append(q.value(3).toString());
    return steps.join(QStringLiteral("; "));
}

QStringList tableRow(const Subject &s, const QString &operation, const QVector<double> &times)
{
    const bench::Summary sum = bench::summarize(times);
    return { operation, QString::number(s.timesRows), QString::number(s.lines),
        QString::number(sum.runs), bench::milliseconds(sum.medianMs),
        bench::milliseconds(sum.minMs) };
}

void timeHoursList(const bench::BenchCommandLine &options, QTextStream &out)
{
    std::vector<Subject> subjects;
    for (const qint64 rows : { qint64(10'000), qint64(1'000'000) }) {
        Subject s;
        s.timesRows = rows;
        s.data = std::make_shared<bench::DataDirectoryCopy>(
            bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(rows), out));
        s.program = std::make_shared<bench::MainWindowRun>(
            s.data->path(), bench::morningAfterGeneratedDays());
        // Opened ahead of the rounds, so the timings hold the list alone and not the main window's
        // load.
        s.program->open();
        s.program->requireNoMessages();
        const QDate last = bench::lastGeneratedDay();
        s.what = QStringLiteral("Fill, one month");
        s.selection = daysFrom(QDate(last.year(), last.month(), 1), last);
        // push_back copies s, so changing it below leaves the one-month subject as it is; the
        // third subject shares its program and data.
        subjects.push_back(s);
        if (rows == 1'000'000) {
            s.what = QStringLiteral("Fill, 100,000 entries");
            s.selection = lastEntries(s.program->context().db(), kLargeRange);
            subjects.push_back(s);
        }
    }
    // Must run before the tableRow() calls, which read the line counts it records. fills[i]
    // belongs to subjects[i].
    const QVector<QVector<double>> fills = bench::timeRounds(
        subjects, kWarmUpRounds, options.runs, [](Subject &s, int) { return fill(s); });

    // Total over every line of the large range, all selected.
    Subject &large = subjects.back();
    // Declared after subjects, so the form is destroyed before the program whose context it was
    // given.
    std::unique_ptr<tempolog::HoursForm> form = openHours(large);
    form->findChild<QListView *>(QStringLiteral("TimeList"))->selectAll();
    // timeRounds() wants a list of subjects; the lambda ignores the one it gets and totals the
    // form already open, so filling is not timed.
    std::vector<Subject> totalled { large };
    const QVector<QVector<double>> totals = bench::timeRounds(totalled, kWarmUpRounds, options.runs,
        [&form](Subject &, int) { return bench::millisecondsOf([&] { form->showTotal(); }); });
    // The first text the Total runs left; an empty one would mean that no dialog was recorded.
    const QString shownTotal = large.program->dialogs.shown.value(0);
    large.program->dialogs.shown.clear();

    QList<QStringList> table;
    for (std::size_t i = 0; i < subjects.size(); ++i)
        table.append(tableRow(subjects[i], subjects[i].what, fills[qsizetype(i)]));
    table.append(tableRow(large, QStringLiteral("Total, all selected"), totals[0]));
    out << "\nHours list, 50 employees, 60 clients\n\n";
    bench::printTable(out,
        { QStringLiteral("operation"), QStringLiteral("Times rows"), QStringLiteral("lines"),
            QStringLiteral("runs"), QStringLiteral("median ms"), QStringLiteral("min ms") },
        table);
    out << "\nTotal shown: " << shownTotal << "\n";
    out << "Query plan, 100,000 entries: "
        << queryPlan(large.program->context().db(), large.selection) << "\n";
    out << "Peak memory of the whole program: " << QString::number(bench::peakMegabytes(), 'f', 1)
        << " MB\n";
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("Times the hours list's fill and Total on databases of growing size."), 20,
        timeHoursList);
}
