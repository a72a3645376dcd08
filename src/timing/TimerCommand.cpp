/*
 * Runs "tempolog start", "stop" and "status" from the command line. The options are parsed and
 * checked first, then request() passes the command to the running program through TimerLink, and
 * the status line that comes back is printed. No answer means that no program runs: "status" then
 * falls back to the running-task records, while "start" and "stop" fail. Failures are thrown as
 * CommandFailure from inside the function given to runCommand().
 */
#include "timing/TimerCommand.h"

#include "platform/Clock.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimerBus.h"
#include "timing/TimerRequests.h"

#include <QCommandLineParser>
#include <QIODevice>

namespace tempolog {
namespace {

const QString kNotRunning = QStringLiteral("Tempolog is not running.");
const QString kLeftBehind
    = QStringLiteral(" (its copy of Tempolog has ended: the next start offers to resume the task)");

[[noreturn]] void usageError(const QString &message)
{
    throw CommandFailure { kExitUsageError, message };
}

void say(QIODevice &out, const QString &line)
{
    writeAllTo(out, (line + QLatin1Char('\n')).toUtf8(), kStandardOutput);
}

// Without a program to ask, the records of running tasks tell: those of
// copies that still run elsewhere, and those left by copies that ended.
void sayRecordedTasks(TimerCommandEnvironment &env)
{
    // Making this object only registers a token for it; no record is written, so the list holds
    // other copies' tasks alone.
    const RunningTaskRecords records(RunningTaskRecords::directoryBeside(env.settings));
    // Read once, so that all lines give the elapsed time at the same moment.
    const QDateTime now = env.clock.now();
    const QVector<RunningTaskRecords::Record> all = records.all();
    if (all.isEmpty())
        say(env.out, kNoTaskRunning);
    for (const RunningTaskRecords::Record &r : all)
        say(env.out,
            runningTaskLine(r.task, now)
                + (RunningTaskRecords::isRunning(r.copy) ? QString() : kLeftBehind));
}

// The third argument, the value's name, is what makes an option take a value; help has none and is
// a plain switch.
struct Options {
    QCommandLineOption client { QStringLiteral("client"), QString(), QStringLiteral("name") };
    QCommandLineOption project { QStringLiteral("project"), QString(), QStringLiteral("name") };
    QCommandLineOption task { QStringLiteral("task"), QString(), QStringLiteral("name") };
    QCommandLineOption at { QStringLiteral("at"), QString(), QStringLiteral("time") };
    QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") }, QString() };
};

// Each command takes its own options only.
QList<QCommandLineOption> optionsOf(const QString &command, const Options &o)
{
    // An option that belongs to another command is unknown to the parser, so "tempolog status --at
    // 5:30" ends as a usage error.
    if (command == QLatin1String("start"))
        return { o.client, o.project, o.task, o.help };
    if (command == QLatin1String("stop"))
        return { o.at, o.help };
    return { o.help };
}

std::optional<QString> request(
    const QString &command, const QCommandLineParser &parser, const Options &o, TimerLink &link)
{
    // An option left out has an empty value, which stands for what the window shows.
    if (command == QLatin1String("start"))
        return link.start(parser.value(o.client), parser.value(o.project), parser.value(o.task));
    if (command == QLatin1String("stop")) {
        // An empty end means now to the link. Without this check --at "" or --at " ", perhaps from
        // an unset shell variable, could stop the task at the wrong time instead of being refused.
        if (parser.isSet(o.at) && parser.value(o.at).trimmed().isEmpty())
            usageError(QStringLiteral("--at needs a time"));
        return link.stopAt(parser.value(o.at));
    }
    return link.status();
}

} // namespace

bool isTimerCommand(const QString &word)
{
    return timerbus::isTimerCommand(word.toStdString());
}

int runTimerCommand(
    const QString &command, const QStringList &arguments, TimerCommandEnvironment &env)
{
    const QString name = QStringLiteral("tempolog ") + command;
    return runCommand(name, env.err, [&] {
        QCommandLineParser parser;
        const Options o;
        parser.addOptions(optionsOf(command, o));
        // parse() takes the first entry as the program's name and skips it, so `name` goes in
        // front; otherwise the first real argument would be lost. Unlike process(), it returns on
        // an error and leaves the message and exit status to this code.
        if (!parser.parse(QStringList { name } + arguments))
            usageError(parser.errorText());
        // Help comes before the other checks and before the link is used, so it works with no
        // program running.
        if (parser.isSet(o.help)) {
            say(env.out, timerCommandHelp());
            return kExitOk;
        }
        if (!parser.positionalArguments().isEmpty())
            usageError(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().first()));
        const std::optional<QString> status = request(command, parser, o, env.link);
        if (status) {
            say(env.out, *status);
            return kExitOk;
        }
        // Only "status" can be answered without the program; the other two would have to change a
        // timer that nobody holds.
        if (command != QLatin1String("status"))
            throw CommandFailure { kExitDataError, kNotRunning };
        sayRecordedTasks(env);
        return kExitOk;
    });
}

QString timerCommandHelp()
{
    // The defaults and exit statuses told here are kept by request() and runTimerCommand(); change
    // them together.
    return QStringLiteral(
        "Usage: tempolog start [--client NAME] [--project NAME] [--task NAME]\n"
        "       tempolog stop [--at TIME]\n"
        "       tempolog status\n"
        "\n"
        "Start and stop the running Tempolog's timer, as its Start/Stop button does,\n"
        "for the employee chosen in its window; status prints the running task and\n"
        "its elapsed time, or \"No task is running.\"\n"
        "\n"
        "  --client NAME   the client to choose first, in any case; its latest\n"
        "                  project and task come with it (default: the one shown)\n"
        "  --project NAME  the project (default: the one shown)\n"
        "  --task NAME     the task (default: the one shown)\n"
        "  --at TIME       the task's end, between its start and now: a time (5:30 PM)\n"
        "                  or a date and a time (12/18/26 5:30 PM); default: now\n"
        "\n"
        "With no Tempolog running, status prints the tasks the running-task records\n"
        "hold, and start and stop fail.\n"
        "Exit status 0: done; 1: refused, Tempolog is not running, or the answer could\n"
        "not be written out; 2: a bad option.");
}

} // namespace tempolog
