/*
 * Carries a benchmark from main() to its exit status: the platform is chosen, the application
 * built, the options parsed, and the callback run with a stream on stdout. Exceptions from the
 * callback become a message on stderr and status 1, while a bad --runs value ends the process
 * earlier with status 2. The remaining functions fix the generated data's shape and a start time
 * after it.
 */
#include "lib/BenchProgram.h"

#include "app/ui/Resources.h"
#include "common/Errors.h"
#include "lib/DatabaseCache.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace bench {

namespace {

BenchCommandLine parseBenchCommandLine(
    const QCoreApplication &app, const QString &description, int defaultRuns)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption runs(QStringLiteral("runs"),
        QStringLiteral("Timed runs per measurement (default %1).").arg(defaultRuns),
        QStringLiteral("N"), QString::number(defaultRuns));
    const QCommandLineOption cache(QStringLiteral("cache-dir"),
        QStringLiteral("Where generated databases are kept (default %1).")
            .arg(defaultCacheDirectory()),
        QStringLiteral("DIR"), defaultCacheDirectory());
    parser.addOption(runs);
    parser.addOption(cache);
    // Ends the process itself for --help or an unknown option.
    parser.process(app);
    bool ok = false;
    const int count = parser.value(runs).toInt(&ok);
    // Text such as "abc" clears ok; 0 and negative numbers parse but are refused by the second
    // test.
    if (!ok || count < 1) {
        std::fputs("--runs must be a whole number of at least 1\n", stderr);
        std::exit(2);
    }
    return { count, parser.value(cache) };
}

} // namespace

int runWindowBenchmark(int argc, char *argv[], const QString &description, int defaultRuns,
    const std::function<void(const BenchCommandLine &, QTextStream &)> &benchmark)
{
    // The benchmarks draw nothing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while constructing the application, so the variable must be set by
    // now.
    QApplication app(argc, argv);
    tempolog::initResources();
    const BenchCommandLine options = parseBenchCommandLine(app, description, defaultRuns);
    return runReportingFailures([&] {
        QTextStream out(stdout);
        benchmark(options, out);
    });
}

// Only the number of Times rows varies, so differences between sizes are not due to other
// settings.
GeneratorOptions benchDatabase(qint64 timesRows)
{
    GeneratorOptions options;
    options.timesRows = timesRows;
    options.employees = 50;
    options.clients = 60;
    options.seed = 1;
    return options;
}

QDateTime morningAfterGeneratedDays()
{
    // Days 6 and 7 are Saturday and Sunday: if the last generated day is a Friday, the loop moves
    // on from Saturday to Monday.
    QDate day = lastGeneratedDay().addDays(1);
    while (day.dayOfWeek() > 5)
        day = day.addDays(1);
    return QDateTime(day, QTime(8, 30));
}

int runReportingFailures(const std::function<void()> &benchmark)
{
    try {
        benchmark();
        return 0;
    } catch (const tempolog::AppError &error) {
        std::fprintf(stderr, "Error %d: %s\n", error.number(), qPrintable(error.description()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}

} // namespace bench
