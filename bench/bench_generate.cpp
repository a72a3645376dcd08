// bench_generate <file> <times-rows> [--employees N] [--clients N] [--years N] [--seed S]
// Writes a new database file with realistic employees, clients, alarms and
// Times rows, the same rows for the same options.
#include "common/Errors.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>

namespace {

// A whole number from the command line, or exit status 2 with a message.
qint64 wholeNumber(const QString &text, const QString &what, qint64 lowest)
{
    // toLongLong() clears ok for empty text, for trailing characters and for numbers beyond 64
    // bits, so "12x" and "1e6" are both turned down.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < lowest) {
        std::fprintf(stderr, "%s must be a whole number of at least %lld, not \"%s\"\n",
            qPrintable(what), static_cast<long long>(lowest), qPrintable(text));
        // Leaves the program from here, so callers can use the result without a test of their own.
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a new Tempolog database with realistic data for timing the program."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("file"), QStringLiteral("The database file to write; must not exist."));
    parser.addPositionalArgument(
        QStringLiteral("times-rows"), QStringLiteral("How many Times rows to write."));
    // A default-constructed set of options supplies the numbers for both the help text and the
    // parser's defaults, so the two follow GeneratorOptions.
    const bench::GeneratorOptions defaults;
    const QCommandLineOption employees(QStringLiteral("employees"),
        QStringLiteral("Employees (default %1).").arg(defaults.employees), QStringLiteral("N"),
        QString::number(defaults.employees));
    const QCommandLineOption clients(QStringLiteral("clients"),
        QStringLiteral("Clients (default %1).").arg(defaults.clients), QStringLiteral("N"),
        QString::number(defaults.clients));
    // The default 0 is handed on to generateDatabase() as it is and stands for the span described
    // in the help text.
    const QCommandLineOption years(QStringLiteral("years"),
        QStringLiteral("Years of working days the rows cover (default: as many "
                       "days as give each employee about six entries a day)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seed(QStringLiteral("seed"),
        QStringLiteral("Seed of the random choices (default %1).").arg(defaults.seed),
        QStringLiteral("S"), QString::number(defaults.seed));
    parser.addOptions({ employees, clients, years, seed });
    // Handles --help and unknown options itself and exits in both cases.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    // showHelp() does not return, so args[0] and args[1] exist from here on.
    if (args.size() != 2)
        parser.showHelp(2);

    bench::GeneratorOptions options;
    // 0 is allowed and asks for no Times rows, while at least one employee and one client are
    // required.
    options.timesRows = wholeNumber(args[1], QStringLiteral("times-rows"), 0);
    options.employees = int(wholeNumber(parser.value(employees), QStringLiteral("--employees"), 1));
    options.clients = int(wholeNumber(parser.value(clients), QStringLiteral("--clients"), 1));
    options.years = int(wholeNumber(parser.value(years), QStringLiteral("--years"), 0));
    // The lower bound of 0 keeps the conversion to unsigned from wrapping a negative seed into a
    // huge one.
    options.seed = quint64(wholeNumber(parser.value(seed), QStringLiteral("--seed"), 0));

    // Reached only with checked options, so a bad argument ends the program before the file is
    // created.
    return bench::runReportingFailures([&] {
        QElapsedTimer timer;
        timer.start();
        const bench::GeneratedDatabase made = bench::generateDatabase(args[0], options);
        // The counts and days come from what was generated, not from the options; 12,340 ms shows
        // as 12.3 s.
        QTextStream(stdout) << "Wrote " << made.timesRows << " Times rows from "
                            << made.firstDay.toString(Qt::ISODate) << " to "
                            << made.lastDay.toString(Qt::ISODate) << ", " << made.employees
                            << " employees, " << made.clients << " clients and " << made.alarms
                            << " alarms to " << args[0] << " in "
                            << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    });
}
