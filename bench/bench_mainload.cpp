// The main window's load (construction and load()) on databases of 0, 10,000
// and 1,000,000 Times rows. Its cost must not grow with the table.
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/MainWindowRun.h"
#include "lib/Measurements.h"
#include "timing/ui/TimerForm.h"

#include <QComboBox>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWarmUpRounds = 3;

struct Size {
    qint64 timesRows;
    std::unique_ptr<bench::DataDirectoryCopy> data;
};

// One start of the program on the data directory, timed; untimed checks that
// the load did its work (an employee chosen from the latest row).
double timedLoad(const Size &size)
{
    bench::MainWindowRun program(size.data->path(), bench::morningAfterGeneratedDays());
    const double ms = bench::millisecondsOf([&] { program.open(); });
    program.requireNoMessages();
    if (size.timesRows > 0
        && program.window().findChild<QComboBox *>(QStringLiteral("EmployeeList"))->currentIndex()
            < 0)
        throw std::runtime_error("the load chose no employee");
    return ms;
}

void timeLoads(const bench::BenchCommandLine &options, QTextStream &out)
{
    std::vector<Size> sizes;
    for (const qint64 rows : { qint64(0), qint64(10'000), qint64(1'000'000) })
        sizes.push_back({ rows,
            std::make_unique<bench::DataDirectoryCopy>(
                bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(rows), out)) });
    // The warm-up rounds also give the empty table its blank row, as a first start does.
    const QVector<QVector<double>> times = bench::timeRounds(
        sizes, kWarmUpRounds, options.runs, [](const Size &size, int) { return timedLoad(size); });
    QList<QStringList> table;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const bench::Summary s = bench::summarize(times[qsizetype(i)]);
        table.append({ QString::number(sizes[i].timesRows), QString::number(s.runs),
            bench::milliseconds(s.medianMs), bench::milliseconds(s.minMs) });
    }
    out << "\nMain window load (TimerForm construction + load()), 50 employees, 60 clients\n\n";
    bench::printTable(out,
        { QStringLiteral("Times rows"), QStringLiteral("runs"), QStringLiteral("median ms"),
            QStringLiteral("min ms") },
        table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("Times the main window's load on databases of growing size."), 30,
        timeLoads);
}
