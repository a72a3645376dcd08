/*
 * Saves one time entry given on the command line and prints what became of it. runAddCommand reads
 * the options, parse() turns them into an Invocation checked without the database, and save()
 * looks up the names and writes the row. A refused value throws CommandFailure through usageError
 * inside the lambda handed to runCommand, so the helpers need no error codes of their own. The
 * task key ties a repeated command to its first run: when the insert adds nothing, the row under
 * that key is compared with the new entry.
 */
#include "records/AddCommand.h"

#include "common/Formats.h"
#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/EmployeesTable.h"
#include "data/ServerConnection.h"
#include "data/TimesTable.h"
#include "platform/Clock.h"
#include "records/EntryTimes.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <QUuid>

namespace tempolog {
namespace {

const QString kCommand = QStringLiteral("tempolog add");

// Throws and does not return, so callers go on as if the check had passed: typedMoment reads its
// optional right after the call.
[[noreturn]] void usageError(const QString &message)
{
    throw CommandFailure { kExitUsageError, message };
}

// The third argument names an option's value; billable and help have none and are plain switches.
// The same objects serve twice, to set up the parser and then to look the values up.
struct Options {
    QCommandLineOption employee { QStringLiteral("employee"), QString(), QStringLiteral("name") };
    QCommandLineOption client { QStringLiteral("client"), QString(), QStringLiteral("name") };
    QCommandLineOption project { QStringLiteral("project"), QString(), QStringLiteral("text") };
    QCommandLineOption task { QStringLiteral("task"), QString(), QStringLiteral("text") };
    QCommandLineOption from { QStringLiteral("from"), QString(), QStringLiteral("moment") };
    QCommandLineOption to { QStringLiteral("to"), QString(), QStringLiteral("moment") };
    QCommandLineOption billable { QStringLiteral("billable") };
    QCommandLineOption key { QStringLiteral("key"), QString(), QStringLiteral("key") };
    QCommandLineOption dataDir { QStringLiteral("data-dir"), QString(), QStringLiteral("dir") };
    QCommandLineOption help { { QStringLiteral("help"), QStringLiteral("h") } };
};

// The entry as the command line gives it, checked but for the names, which
// only the database can check.
struct Invocation {
    // Trimmed but not looked up yet; save() turns it into the entry's employeeId.
    QString employee;
    TimeEntry entry;
    CommandStore store;
};

// Tests presence, not content: --project "" passes and gives an empty text, while a missing
// --project is refused.
QString required(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        usageError(QStringLiteral("--%1 is needed").arg(option.names().first()));
    return parser.value(option);
}

// A date and a time, as the program reads them elsewhere: "1/5/27 9:00 AM".
QDateTime typedMoment(
    const QCommandLineParser &parser, const QCommandLineOption &option, const QDate &today)
{
    // Trimmed for reading only; the message below quotes the text as it was typed.
    const QString text = required(parser, option);
    const std::optional<QDateTime> moment = formats::parseDateTime(text.trimmed(), today);
    if (!moment)
        usageError(QStringLiteral("--%1: '%2' is not a date and time (such as \"1/5/27 9:00 AM\")")
                       .arg(option.names().first(), text));
    return *moment;
}

// A task key as the program makes them (a UUID, in any case); kept as it writes them.
QString givenTaskKey(const QString &text)
{
    // QUuid also reads a UUID in braces, and gives a null one for text it cannot read. Writing the
    // key out again and comparing lets only the bare form with hyphens through: capitals pass and
    // come back in lower case, braces are refused.
    const QUuid key = QUuid::fromString(text);
    const QString written = key.toString(QUuid::WithoutBraces);
    if (key.isNull() || text.compare(written, Qt::CaseInsensitive) != 0)
        usageError(QStringLiteral("--key: '%1' is not a task key (a UUID such as "
                                  "\"5f0c3f1e-1d2a-4c8e-9a61-3b7d2e9c4a10\")")
                       .arg(text));
    return written;
}

// The checks run in the order written and the first that fails ends the command, so one run
// reports one mistake.
Invocation parse(const QCommandLineParser &parser, const Options &o, const QDate &today,
    const SettingsStore &settings)
{
    Invocation call;
    call.employee = required(parser, o.employee).trimmed();
    if (call.employee.isEmpty())
        usageError(QStringLiteral("--employee: give the name as \"Last, First\""));
    TimeEntry &e = call.entry;
    e.client = required(parser, o.client).trimmed();
    if (e.client.isEmpty())
        usageError(QStringLiteral("--client: give the client's name"));
    // The project and the task are kept as typed, outer spaces included, unlike the two names
    // above, which are trimmed before they are looked up.
    e.project = required(parser, o.project);
    e.task = required(parser, o.task);
    const QDateTime start = typedMoment(parser, o.from, today);
    const QDateTime end = typedMoment(parser, o.to, today);
    if (!startNotAfterEnd(start, end))
        usageError(QStringLiteral("--to: the end is before the start"));
    e.start = start;
    e.end = end;
    e.dateToday = start.date(); // the entry's day follows its start
    // The editor stores its hours through the same function, so an entry of 90 minutes is saved as
    // 1.5 whichever way it was made.
    e.hours = formats::hoursAsShown(start, end);
    e.billable = parser.isSet(o.billable);
    // Without --key each run makes a new key, so the same command run twice adds two rows. Only a
    // key given by the caller lets a later run find the first one's row.
    e.taskKey = parser.isSet(o.key) ? givenTaskKey(parser.value(o.key)) : TimesTable::newTaskKey();
    // Passing no value keeps a missing --data-dir apart from an empty one.
    call.store = commandStore(
        parser.isSet(o.dataDir) ? std::optional(parser.value(o.dataDir)) : std::nullopt, settings);
    return call;
}

// Leaves out the hours and the day, which parse() derives from the two moments, and the task key,
// by which the other row was found. The employee's ID and the client's listed name must be filled
// in before, or a true repeat would look different.
bool sameEntry(const TimeEntry &a, const TimeEntry &b)
{
    return a.employeeId == b.employeeId && a.client == b.client && a.project == b.project
        && a.task == b.task && a.start == b.start && a.end == b.end && a.billable == b.billable;
}

struct Outcome {
    qint64 id = 0;
    bool added = false; // else the row of the key was there already
};

// Saved under the names as the tables hold them, as the main window saves a
// task; once for its key, however often the script sends it.
Outcome save(const Invocation &call)
{
    const std::unique_ptr<Database> db = ServerConnection::isServer(call.store.server)
        ? Database::openServer(call.store.server)
        : Database::open(Database::filePathIn(call.store.dataDirectory));
    // A copy to take the employee's ID and the client's listed name; the caller's entry keeps the
    // client as typed.
    TimeEntry entry = call.entry;
    entry.employeeId = EmployeesTable(*db).idForName(call.employee);
    if (!entry.employeeId)
        usageError(QStringLiteral("--employee: no employee is named '%1'").arg(call.employee));
    // The row gets the list's spelling: "acme" typed for a listed "Acme" is saved as "Acme".
    const std::optional<QString> client = ClientsTable(*db).listedName(entry.client);
    if (!client)
        usageError(QStringLiteral("--client: no client is named '%1'").arg(entry.client));
    entry.client = *client;
    // An ID of zero means that no row was added; the steps below then look for the row that holds
    // the key.
    if (const qint64 id = TimesTable::insert(*db, entry))
        return { id, true };
    const TimesTable times(*db);
    // A retry finds its own entry; a key sent with another entry is a
    // script's mistake, whose hours would otherwise be lost unseen.
    const std::optional<qint64> id = times.idOfTask(entry.taskKey);
    const std::optional<TimeEntry> saved = id ? times.byId(*id) : std::nullopt;
    if (!saved || !sameEntry(*saved, entry))
        usageError(QStringLiteral("--key: entry %1 has task key %2, with other hours or names; "
                                  "nothing added")
                       .arg(id.value_or(0))
                       .arg(entry.taskKey));
    // The check above passed, so saved has a value, and it can have one only if id had.
    return { *id, false };
}

void say(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

int runAddCommand(const QStringList &arguments, AddCommandEnvironment &env)
{
    QCommandLineParser parser;
    const Options o;
    parser.addOptions({ o.employee, o.client, o.project, o.task, o.from, o.to, o.billable, o.key,
        o.dataDir, o.help });
    // The steps that can throw all stand inside this lambda, reading the options included, so that
    // a failure passes through runCommand.
    return runCommand(kCommand, env.err, [&] {
        // The parser takes the first item for the program's name and skips it, so one is put in
        // front; without it the first option would be lost. parse(), unlike process(), returns on
        // an error instead of ending the program.
        if (!parser.parse(QStringList { kCommand } + arguments))
            usageError(parser.errorText());
        // Comes before any needed option is looked for, so that --help works alone.
        if (parser.isSet(o.help)) {
            say(env.out, addCommandHelp());
            return kExitOk;
        }
        // Catches a value typed without its quotes: --client Acme Ltd leaves "Ltd" over.
        if (!parser.positionalArguments().isEmpty())
            usageError(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().first()));
        // The day is read once, so both moments are completed from the same one even if midnight
        // passes meanwhile.
        const Invocation call = parse(parser, o, env.clock.today(), env.settings);
        const Outcome saved = save(call);
        // Both outcomes end with the same status, and only the text tells them apart. The hours
        // are read without a test because parse() has set them.
        if (saved.added)
            say(env.out,
                QStringLiteral("Saved entry %1: %2 hours, task key %3\n")
                    .arg(saved.id)
                    .arg(formats::hours(*call.entry.hours), call.entry.taskKey));
        else
            say(env.out,
                QStringLiteral("Saved already as entry %1, task key %2: nothing added\n")
                    .arg(saved.id)
                    .arg(call.entry.taskKey));
        return kExitOk;
    });
}

QString addCommandHelp()
{
    return QStringLiteral(
        "Usage: tempolog add --employee NAME --client NAME --project TEXT --task TEXT\n"
        "                    --from MOMENT --to MOMENT [options]\n"
        "\n"
        "Saves one entry of hours that were not timed, with a task key of its own.\n"
        "\n"
        "  --employee NAME    the employee, as \"Last, First\"\n"
        "  --client NAME      a client of the Clients list, in any case\n"
        "  --project TEXT     the project (may be empty: --project \"\")\n"
        "  --task TEXT        the task (may be empty)\n"
        "  --from MOMENT      the start: a date and a time, such as \"1/5/27 9:00 AM\"\n"
        "                     (month first; no year: this year; a two-digit year: the\n"
        "                     one nearest today)\n"
        "  --to MOMENT        the end, not before the start\n"
        "  --billable         the entry is billable\n"
        "  --key KEY          the entry's task key, a UUID (default: a new one): the\n"
        "                     same entry saved under KEY already is not added again,\n"
        "                     so a script may run the command again after a failure;\n"
        "                     another entry under KEY is refused\n"
        "  --data-dir DIR     the data directory (default: the one Tempolog uses)\n"
        "  --database CONNECTION  a PostgreSQL server instead (a URI or a connection\n"
        "                     string, no password)\n"
        "  --help             this text\n"
        "\n"
        "Prints the saved entry's ID, its hours and its task key, or the ID of the\n"
        "entry saved already under KEY.\n"
        "Exit status: 0 saved (or saved already); 1 the database is missing, damaged\n"
        "or read-only; 2 a bad option or value, an unknown employee or client, or a\n"
        "KEY of another entry.\n");
}

} // namespace tempolog
