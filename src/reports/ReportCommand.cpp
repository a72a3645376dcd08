/*
 * Runs the report command: turns its arguments into a checked request, reads the rows and writes
 * them out as text, RTF, CSV, PDF or SVG. runReportCommand lets a QCommandLineParser split the
 * arguments, parse turns them into an Invocation using the clock and the settings, and produce
 * opens the database and does the rest. Whatever can be refused without the data is refused in
 * parse, before a database is opened; the range of all entries, the employee's id and an unknown
 * client have to wait for produce. Errors travel as thrown CommandFailure values, so these steps
 * run inside the function handed to runCommand.
 */
#include "reports/ReportCommand.h"

#include "common/Errors.h"
#include "common/Formats.h"
#include "data/ClientKey.h"
#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/EmployeesTable.h"
#include "data/ReportRows.h"
#include "data/ServerConnection.h"
#include "platform/Clock.h"
#include "reports/ReportCsv.h"
#include "reports/ReportFile.h"
#include "reports/ReportRange.h"
#include "reports/RtfWriter.h"
#include "settings/SettingsStore.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <algorithm>
#include <map>

namespace tempolog {
namespace {

// Also stands first in the list given to the parser, which skips the first element as the
// program's name; without it the first real argument would be lost.
const QString kCommand = QStringLiteral("tempolog report");

// Because it does not return, callers may go on as if their check had passed: typedDate
// dereferences its date right after calling this.
[[noreturn]] void usageError(const QString &message)
{
    throw CommandFailure { kExitUsageError, message };
}

// Two spellings may lead to the same option, as previous-month and last-month do. The map keeps
// its keys sorted, so the error text in choice lists the names alphabetically.
const std::map<QString, RangeOption> kRanges = {
    { QStringLiteral("today"), RangeOption::Today },
    { QStringLiteral("yesterday"), RangeOption::Yesterday },
    { QStringLiteral("first-half"), RangeOption::FirstToFifteenth },
    { QStringLiteral("second-half"), RangeOption::SixteenthToEnd },
    { QStringLiteral("month"), RangeOption::CurrentMonth },
    { QStringLiteral("previous-month"), RangeOption::PreviousMonth },
    { QStringLiteral("last-month"), RangeOption::PreviousMonth },
    { QStringLiteral("year"), RangeOption::CurrentYear },
    { QStringLiteral("previous-year"), RangeOption::PreviousYear },
    { QStringLiteral("last-year"), RangeOption::PreviousYear },
    { QStringLiteral("all"), RangeOption::AllEntries },
};

enum class Format { Text, Rtf, Csv, Pdf, Svg };
// The names are repeated elsewhere and must stay in step: "text" is the default of the format
// option, and reportNeedsDrawing compares with "pdf" and "svg".
const std::map<QString, Format> kFormats = { { QStringLiteral("text"), Format::Text },
    { QStringLiteral("rtf"), Format::Rtf }, { QStringLiteral("csv"), Format::Csv },
    { QStringLiteral("pdf"), Format::Pdf }, { QStringLiteral("svg"), Format::Svg } };

// The options, as QCommandLineParser knows them.
struct Options {
    QCommandLineOption from { QStringLiteral("from"), QString(), QStringLiteral("date") };
    QCommandLineOption to { QStringLiteral("to"), QString(), QStringLiteral("date") };
    QCommandLineOption range { QStringLiteral("range"), QString(), QStringLiteral("name") };
    QCommandLineOption client { QStringLiteral("client"), QString(), QStringLiteral("name") };
    // Declared without a value name, so this is a plain switch: the parser takes no value for it,
    // and isSet is the whole answer.
    QCommandLineOption billable { QStringLiteral("billable") };
    QCommandLineOption amounts { QStringLiteral("amounts") };
    QCommandLineOption byProject { QStringLiteral("by-project") };
    QCommandLineOption employee { QStringLiteral("employee"), QString(), QStringLiteral("name") };
    QCommandLineOption dataDir { QStringLiteral("data-dir"), QString(), QStringLiteral("dir") };
    // The default makes parser.value return "text" when the option is absent, so the lookup in
    // kFormats succeeds without a special case.
    QCommandLineOption format { QStringLiteral("format"), QString(), QStringLiteral("format"),
        QStringLiteral("text") };
    QCommandLineOption output { QStringLiteral("output"), QString(), QStringLiteral("file") };
    QCommandLineOption crlf { QStringLiteral("crlf") };
    QCommandLineOption help { { QStringLiteral("help"), QStringLiteral("h") } };
};

// What the command line asks for, checked.
struct Invocation {
    // Not complete after parse: produce fills in the employee's id and, for the range of all
    // entries, the first and last day, in a copy of its own.
    ReportRequest request;
    // The name as typed; empty means every employee. It becomes an id once the database is open.
    QString employee;
    // Stays empty when a server is used.
    QString dataDirectory;
    QString server; // a database server instead of the file (--database, the setting)
    Format format = Format::Text;
    // Empty means standard output.
    QString output;
    bool crlf = false;
    bool allEntries = false; // the range is the entries' own first and last day
};

// Read as the Other range's boxes read their answers.
QDate typedDate(const QString &option, const QString &text, const QDate &today)
{
    const auto date = answerDay(text, today);
    // The arg call with several strings fills all places in one pass, so a "%1" typed by the user
    // is shown as it is and not replaced in turn.
    if (!date)
        usageError(QStringLiteral("--%1: '%2' is not a date (%3 or %4)")
                       .arg(option, text, formats::shownFieldNames(false),
                           formats::shownFieldNames(true)));
    return *date;
}

// Looks the text up exactly, in the case it was typed: "Month" is refused where "month" is found.
// A failed lookup ends in a usage error that lists every accepted name, so a new map entry appears
// there by itself.
template <typename Value>
Value choice(const std::map<QString, Value> &choices, const QString &option, const QString &text)
{
    const auto found = choices.find(text);
    if (found == choices.end()) {
        QStringList names;
        for (const auto &[name, value] : choices)
            names.append(name);
        usageError(QStringLiteral("--%1: '%2' is not one of %3")
                       .arg(option, text, names.join(QLatin1Char('|'))));
    }
    return found->second;
}

// Accepts exactly one way of giving the range, a name or a pair of dates, and stores its start and
// end in the selection.
void readRange(
    const QCommandLineParser &parser, const Options &o, const QDateTime &now, Invocation &call)
{
    ReportRequest &request = call.request;
    const bool typed = parser.isSet(o.from) || parser.isSet(o.to);
    // Equal in both wrong cases: neither way given (false and false), or a date together with
    // --range (true and true).
    if (typed == parser.isSet(o.range))
        usageError(QStringLiteral("give either --range or both --from and --to"));
    ReportRange range;
    if (typed) {
        // One date alone gets this far, since either of them sets typed.
        if (!parser.isSet(o.from) || !parser.isSet(o.to))
            usageError(QStringLiteral("--from and --to go together"));
        const QDate first = typedDate(QStringLiteral("from"), parser.value(o.from), now.date());
        const QDate last = typedDate(QStringLiteral("to"), parser.value(o.to), now.date());
        // Dates in reverse order are swapped, not refused: --from 2026-07-15 --to 2026-07-01
        // reports July 1 to 15.
        range = otherRange(std::min(first, last), std::max(first, last));
    } else {
        const RangeOption option = choice(kRanges, QStringLiteral("range"), parser.value(o.range));
        call.allEntries = option == RangeOption::AllEntries;
        // Leaves start and end unset; produce must call setEntriesRange before it reads the rows.
        if (call.allEntries)
            return; // its days are read with the entries
        // Dereferenced without a check, so a name added to kRanges must stand for an option that
        // rangeFor can answer from the clock alone.
        range = *rangeFor(option, now);
        request.singleDay = isSingleDay(option);
    }
    request.selection.start = range.start;
    request.selection.end = range.end;
}

// Expects arguments that the parser has already accepted, and leaves by an exception at the first
// thing wrong. The caller handles --help beforehand, since a call without a range fails here.
Invocation parse(QCommandLineParser &parser, const Options &o, const QDateTime &now,
    const SettingsStore &settings)
{
    Invocation call;
    readRange(parser, o, now, call);
    call.request.selection.client = parser.value(o.client);
    call.request.selection.billableOnly = parser.isSet(o.billable);
    call.request.withAmounts = parser.isSet(o.amounts);
    call.request.byProject = parser.isSet(o.byProject);
    call.employee = parser.value(o.employee);
    // An empty name would later count as no --employee at all and report everybody, so one given
    // explicitly is refused.
    if (parser.isSet(o.employee) && call.employee.isEmpty())
        usageError(QStringLiteral("--employee: give the name as \"Last, First\""));
    call.format = choice(kFormats, QStringLiteral("format"), parser.value(o.format));
    call.output = parser.value(o.output);
    // The other formats can go to standard output. The PDF writer is handed a file name and no
    // device, so it relies on this check.
    if (call.output.isEmpty() && (call.format == Format::Rtf || call.format == Format::Pdf))
        usageError(QStringLiteral("--format %1 needs --output FILE").arg(parser.value(o.format)));
    call.crlf = parser.isSet(o.crlf);
    // The first source that applies wins: --data-dir, then the server set for reports, then the
    // general server setting. With --data-dir neither server setting is read, so the directory
    // overrides both.
    if (!parser.isSet(o.dataDir)) {
        call.server
            = ServerConnection::forReports(settings.read(ServerConnection::kReportSetting).text());
        if (call.server.isEmpty())
            call.server
                = ServerConnection::chosen(settings.read(ServerConnection::kSetting).text());
    }
    // produce repeats this test on the same string to choose how to open the database; the two
    // must agree, because the data directory is still empty here.
    if (ServerConnection::isServer(call.server))
        return call;
    call.dataDirectory = parser.isSet(o.dataDir) ? parser.value(o.dataDir)
                                                 : settings.read(QStringLiteral("DataDir")).text();
    // Reported as a data error and not as a usage error, so the exit status is that of a missing
    // database. An empty value given to --data-dir ends here too.
    if (call.dataDirectory.isEmpty())
        throw CommandFailure { kExitDataError,
            QStringLiteral("no data directory is set; give --data-dir DIR") };
    return call;
}

// Takes the finished bytes, so a failure while the report is being built comes before anything is
// written. PDF output does not pass through here.
void deliver(const Invocation &call, const QByteArray &bytes, QIODevice &out)
{
    if (call.output.isEmpty())
        writeAllTo(out, bytes, kStandardOutput);
    else
        writeReportFile(call.output, bytes);
}

// Uses the lines' own text, which carries no "#" marker, and ends every line, the last included,
// with lineEnd.
QByteArray textOf(const Report &report, const QString &lineEnd)
{
    QString text;
    for (const ReportLine &line : report.lines)
        text += visibleLine(line.text) + lineEnd;
    return text.toUtf8();
}

// A client of the Clients table, in any case. (Entries another program added
// may name a client the table lacks: those are reported all the same.)
bool isKnownClient(const Database &db, const QString &client)
{
    const QStringList names = ClientsTable(db).names();
    return std::any_of(
        names.begin(), names.end(), [&](const QString &name) { return sameClient(name, client); });
}

// Every entry: from the first entry's day to the last's; today alone when no entry has a day.
void setEntriesRange(const Database &db, const QDate &today, ReportRequest &request)
{
    const std::optional<EntryDays> days = entryDays(db);
    const ReportRange range = days ? otherRange(days->first, days->last) : otherRange(today, today);
    request.selection.start = range.start;
    request.selection.end = range.end;
}

// The order matters: the range and the employee's id must be in the request before reportRows
// reads the selection, and the same request then goes to the CSV writer, the report and the chart.
void produce(const Invocation &call, ReportCommandEnvironment &env)
{
    const std::unique_ptr<Database> db = ServerConnection::isServer(call.server)
        ? Database::openServerReadOnly(call.server)
        : Database::openReadOnly(Database::filePathIn(call.dataDirectory));
    // A copy, because the invocation is constant and some of the selection is known only now that
    // the database is open.
    ReportRequest request = call.request;
    if (call.allEntries)
        setEntriesRange(*db, env.clock.now().date(), request);
    if (!call.employee.isEmpty()) {
        request.selection.employeeId = EmployeesTable(*db).idForName(call.employee);
        if (!request.selection.employeeId)
            usageError(QStringLiteral("--employee: no employee is named '%1'").arg(call.employee));
        request.employeeName = call.employee;
    }
    const QVector<ReportRow> rows = reportRows(*db, request.selection);
    // The client is checked only when no rows came back. A known client without hours in the range
    // gets an empty report, a misspelt one an error, and a client found in entries but not in the
    // table is reported.
    if (rows.isEmpty() && !request.selection.client.isEmpty()
        && !isKnownClient(*db, request.selection.client))
        usageError(
            QStringLiteral("--client: no client is named '%1'").arg(request.selection.client));
    // CSV is made from the rows themselves, so it leaves before the report's lines are built.
    if (call.format == Format::Csv)
        return deliver(call, reportCsv(rows, EmployeesTable(*db).names(), request), env.out);
    // The clock is read again for the print date; a typed or named range was already fixed by the
    // earlier reading passed to parse.
    const Report report = buildReport(request, env.clock.now(), rows);
    switch (call.format) {
    case Format::Text:
        // --crlf is used here alone; the other formats ignore it.
        deliver(call, textOf(report, call.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")),
            env.out);
        break;
    case Format::Rtf:
        deliver(call, toRtf(styleReport(report)), env.out);
        break;
    case Format::Pdf:
        // Writes the file itself, and so goes round deliver.
        env.writePdf(styleReport(report), call.output);
        break;
    case Format::Svg:
        deliver(call, env.drawSvg(hoursChart(request, report, rows)), env.out);
        break;
    // Handled above. The case is listed so that the switch names every format without a default,
    // which lets a compiler warn when a new one is forgotten.
    case Format::Csv:
        break;
    }
}

void say(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

// Shared by both parsers below, so that they accept the same arguments. A new option must be added
// to this list as well as to Options, or the parser rejects it as unknown.
void addOptions(QCommandLineParser &parser, const Options &o)
{
    parser.addOptions({ o.from, o.to, o.range, o.client, o.billable, o.amounts, o.byProject,
        o.employee, o.dataDir, o.format, o.output, o.crlf, o.help });
}

} // namespace

// Tells from the arguments alone whether the run will use env.writePdf or env.drawSvg. Arguments
// that don't parse give false; runReportCommand parses them again and reports the error.
bool reportNeedsDrawing(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options o;
    addOptions(parser, o);
    return parser.parse(QStringList { kCommand } + arguments)
        && (parser.value(o.format) == QLatin1String("pdf")
            || parser.value(o.format) == QLatin1String("svg"));
}

int runReportCommand(const QStringList &arguments, ReportCommandEnvironment &env)
{
    QCommandLineParser parser;
    const Options o;
    addOptions(parser, o);
    return runCommand(kCommand, env.err, [&] {
        // parse returns false and leaves the message to be fetched, where the parser's process
        // would print it and end the program itself.
        if (!parser.parse(QStringList { kCommand } + arguments))
            usageError(parser.errorText());
        // Comes before the remaining checks, so --help works without a range and beside a stray
        // argument.
        if (parser.isSet(o.help)) {
            say(env.out, reportCommandHelp());
            return kExitOk;
        }
        // The command takes options only: "report month" is refused, "report --range month" is
        // meant.
        if (!parser.positionalArguments().isEmpty())
            usageError(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().first()));
        // The inner call finishes first, so a bad option is reported even when the database could
        // not be opened.
        produce(parse(parser, o, env.clock.now(), env.settings), env);
        return kExitOk;
    });
}

QString programUsage()
{
    return QStringLiteral(
        "Usage: tempolog [--data-home] [--database CONNECTION]\n"
        "       tempolog report ... | copy-data ... | add ... | start ... | stop ... | status\n"
        "       tempolog --help | --version\n");
}

QString programHelp()
{
    return QStringLiteral(
        "Usage: tempolog [options]      start the program (needs a desktop)\n"
        "       tempolog report ...     print the hours report without a window\n"
        "       tempolog copy-data ...  copy every table between a database file and a server\n"
        "       tempolog add ...        save hours that were not timed\n"
        "       tempolog start ...      start a task in the running program (a desktop shortcut)\n"
        "       tempolog stop ...       stop and save it\n"
        "       tempolog status         print the running task and its elapsed time\n"
        "       tempolog --help         this text\n"
        "       tempolog --version      the version\n"
        "\n"
        "  --data-home             start in ~/.local/share/Tempolog ($XDG_DATA_HOME/Tempolog),\n"
        "                          made when missing, instead of the current directory\n"
        "                          (a first start keeps its database there)\n"
        "  --database CONNECTION   this run uses that PostgreSQL server (a URI or a\n"
        "                          connection string, no password), whatever the\n"
        "                          Database setting says; also for report, copy-data, add\n"
        "\n"
        "Run \"tempolog report --help\", \"tempolog copy-data --help\", \"tempolog add --help\"\n"
        "or \"tempolog start --help\" for their options.\n"
        "Exit status 2: an unknown command or a bad option.\n");
}

// Written by hand, because the options carry no descriptions from which the parser could build it.
// Range names, formats and defaults repeat kRanges, kFormats and Options, and have to be changed
// along with them.
QString reportCommandHelp()
{
    return QStringLiteral(
        "Usage: tempolog report (--range NAME | --from DATE --to DATE) [options]\n"
        "\n"
        "Prints the hours report: each entry rounded to the quarter hour, a subtotal\n"
        "per client and the total. Opens the database read-only; never writes it.\n"
        "\n"
        "  --range NAME       today, yesterday, first-half (1st to 15th),\n"
        "                     second-half (16th to the month's end), month,\n"
        "                     previous-month (or last-month), year, previous-year\n"
        "                     (or last-year), all (the first entry's day to the last's)\n"
        "  --from DATE        first day, typed as month/day or month/day/year (7/4, 7/4/26),\n"
        "                     day first where the locale writes dates so, or 2026-07-04\n"
        "  --to DATE          last day, included\n"
        "  --client NAME      one client only, in any case (default: all)\n"
        "  --billable         billable entries only\n"
        "  --amounts          with each client's hourly rate and the amounts to bill\n"
        "                     (rounded hours times the rate, to the cent)\n"
        "  --by-project       a subtotal after each project within its client\n"
        "  --employee NAME    one employee only, as \"Last, First\"\n"
        "  --data-dir DIR     the data directory (default: the one Tempolog uses)\n"
        "  --database CONNECTION  a PostgreSQL server instead (a URI or a connection\n"
        "                     string, no password)\n"
        "  --format FORMAT    text (default), rtf, csv (one line per entry), pdf, or svg\n"
        "                     (a picture: hours per day, per week past 62 days, stacked\n"
        "                     by client); in the text a line break or tab in a value\n"
        "                     shows as a space, any other control character as U+FFFD\n"
        "  --output FILE      write to FILE (needed for rtf and pdf; default: standard\n"
        "                     output); a file there is replaced only when the report is\n"
        "                     whole, a FIFO or a device is written into\n"
        "  --crlf             text with CR LF line ends\n"
        "  --help             this text\n"
        "\n"
        "Exit status: 0 done, 1 the database is missing or damaged or the output\n"
        "cannot be written, 2 a bad option, value or date.\n");
}

} // namespace tempolog
