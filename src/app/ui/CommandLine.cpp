/*
 * Picks a command by the first argument and runs it to an exit status, without opening a window.
 * isCommandLineRequest must have returned true before runCommandLine is called, since the latter
 * reads argv[1] without checking argc. The report sets up its own Qt application and streams,
 * while copy-data and add hand a callback to runCoreCommand. The window program uses only
 * refuseStrayArguments, which shares the refusal text and status with unknown commands.
 */
#include "app/ui/CommandLine.h"

#include "app/CommandStart.h"
#include "app/CopyDataCommand.h"
#include "app/DataHome.h"
#include "platform/Clock.h"
#include "records/AddCommand.h"
#include "reports/ReportCommand.h"
#include "reports/ui/HoursChartDrawing.h"
#include "reports/ui/ReportPrinting.h"
#include "settings/SettingsStore.h"
#include "timing/ui/TimerService.h"

#include <QApplication>
#include <QFile>
#include <cstring>
#include <memory>

namespace tempolog {
namespace {

// Compares the whole first argument and no later one: "tempolog add --help" is an add, which
// receives --help as its own argument.
bool isArgument(int argc, char *argv[], const char *name)
{
    return argc > 1 && std::strcmp(argv[1], name) == 0;
}

// Reads argv directly because runReport needs the list before an application object exists; with
// no words after the command it is empty.
QStringList argumentsAfterCommand(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int runReport(int argc, char *argv[])
{
    // Installed before the application is built, so that messages from its construction go through
    // the handler too.
    qInstallMessageHandler(dropQtNotes);
    // Only a PDF or a picture needs the GUI application (fonts, and for the
    // chart's widgets their style, not a screen: the offscreen platform); the
    // other outputs start quicker without it.
    std::unique_ptr<QCoreApplication> app;
    if (reportNeedsDrawing(argumentsAfterCommand(argc, argv))) {
        // Must precede the QApplication, which picks its platform plugin while being constructed;
        // a value set by the user is overwritten.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QFile out;
    QFile err;
    if (!openStandardStreams(out, err))
        return kExitDataError;
    platform::SystemClock clock;
    const SettingsStore settings;
    ReportCommandEnvironment environment { out, err, clock, settings, writeReportPdf,
        hoursChartSvg };
    return runReportCommand(QCoreApplication::arguments().mid(2), environment);
}

int runCopyData(int argc, char *argv[])
{
    return runCoreCommand(argc, argv,
        [](const QStringList &arguments, QFile &out, QFile &err, const SettingsStore &settings) {
            CopyDataEnvironment environment { out, err, settings };
            return runCopyDataCommand(arguments, environment);
        });
}

int runAdd(int argc, char *argv[])
{
    return runCoreCommand(argc, argv,
        [](const QStringList &arguments, QFile &out, QFile &err, const SettingsStore &settings) {
            platform::SystemClock clock;
            AddCommandEnvironment environment { out, err, clock, settings };
            return runAddCommand(arguments, environment);
        });
}

int runTimer(int argc, char *argv[])
{
    TimerServiceLink link;
    return runTimerCommandLine(argc, argv, link);
}

// One line saying what was refused, then the usage line.
int refuseArgument(const QString &what, const char *argument)
{
    // Both places are filled in one pass, so a "%2" typed in the refused argument is printed as it
    // stands and not replaced by the usage line.
    const QString text = QStringLiteral("tempolog: %1\n%2")
                             .arg(what.arg(QString::fromLocal8Bit(argument)), programUsage());
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return kExitUsageError;
}

} // namespace

// An empty first argument also counts as a command, since its first character is not '-', and ends
// up refused as unknown command ''.
bool isCommandLineRequest(int argc, char *argv[])
{
    // A first word that is no option names a command, known or not: a
    // misspelt one is refused before anything is chosen or made.
    return argc > 1
        && (argv[1][0] != '-' || isArgument(argc, argv, "--help") || isArgument(argc, argv, "-h")
            || isArgument(argc, argv, "--version"));
}

int runCommandLine(int argc, char *argv[])
{
    if (isArgument(argc, argv, "report"))
        return runReport(argc, argv);
    if (isArgument(argc, argv, "copy-data"))
        return runCopyData(argc, argv);
    if (isArgument(argc, argv, "add"))
        return runAdd(argc, argv);
    if (isTimerCommand(QString::fromLocal8Bit(argv[1])))
        return runTimer(argc, argv);
    if (isArgument(argc, argv, "--help") || isArgument(argc, argv, "-h")) {
        std::fputs(programHelp().toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    if (isArgument(argc, argv, "--version")) {
        std::printf("tempolog %s\n", qUtf8Printable(programVersion()));
        return kExitOk;
    }
    return refuseArgument(QStringLiteral("unknown command '%1'"), argv[1]);
}

// Stops at the first argument that is not the data home switch; the switch itself may be repeated.
// The caller takes any nonzero result as a refusal, so success has to stay 0.
int refuseStrayArguments(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kDataHomeSwitch) != 0)
            return refuseArgument(QStringLiteral("unexpected argument '%1'"), argv[i]);
    return kExitOk;
}

} // namespace tempolog
