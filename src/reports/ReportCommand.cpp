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

const QString kCommand = QStringLiteral("tempolog report");

[[noreturn]] void usageError(const QString &message)
{
    throw CommandFailure { kExitUsageError, message };
}

const std::map<QString, RangeOption> kRanges = {
    { QStringLiteral("today"), RangeOption::Today },
    { QStringLiteral("yesterday"), RangeOption::Yesterday },
    { QStringLiteral("first-half"), RangeOption::FirstToFifteenth },
    { QStringLiteral("second-half"), RangeOption::SixteenthToEnd },
    { QStringLiteral("month"), RangeOption::CurrentMonth },
    { QStringLiteral("previous-month"), RangeOption::PreviousMonth },
};

enum class Format { Text, Rtf, Csv, Pdf };
const std::map<QString, Format> kFormats
    = { { QStringLiteral("text"), Format::Text }, { QStringLiteral("rtf"), Format::Rtf },
          { QStringLiteral("csv"), Format::Csv }, { QStringLiteral("pdf"), Format::Pdf } };

// The options, as QCommandLineParser knows them.
struct Options {
    QCommandLineOption from { QStringLiteral("from"), QString(), QStringLiteral("date") };
    QCommandLineOption to { QStringLiteral("to"), QString(), QStringLiteral("date") };
    QCommandLineOption range { QStringLiteral("range"), QString(), QStringLiteral("name") };
    QCommandLineOption client { QStringLiteral("client"), QString(), QStringLiteral("name") };
    QCommandLineOption billable { QStringLiteral("billable") };
    QCommandLineOption employee { QStringLiteral("employee"), QString(), QStringLiteral("name") };
    QCommandLineOption dataDir { QStringLiteral("data-dir"), QString(), QStringLiteral("dir") };
    QCommandLineOption format { QStringLiteral("format"), QString(), QStringLiteral("format"),
        QStringLiteral("text") };
    QCommandLineOption output { QStringLiteral("output"), QString(), QStringLiteral("file") };
    QCommandLineOption crlf { QStringLiteral("crlf") };
    QCommandLineOption help { { QStringLiteral("help"), QStringLiteral("h") } };
};

// What the command line asks for, checked.
struct Invocation {
    ReportRequest request;
    QString employee;
    QString dataDirectory;
    QString server; // a database server instead of the file (--database, the setting)
    Format format = Format::Text;
    QString output;
    bool crlf = false;
};

// Read as the Other range's boxes read their answers.
QDate typedDate(const QString &option, const QString &text, const QDate &today)
{
    const auto date = answerDay(text, today);
    if (!date)
        usageError(QStringLiteral("--%1: '%2' is not a date (%3 or %4)")
                       .arg(option, text, formats::shownFieldNames(false),
                           formats::shownFieldNames(true)));
    return *date;
}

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

void readRange(const QCommandLineParser &parser, const Options &o, const QDateTime &now,
    ReportRequest &request)
{
    const bool typed = parser.isSet(o.from) || parser.isSet(o.to);
    if (typed == parser.isSet(o.range))
        usageError(QStringLiteral("give either --range or both --from and --to"));
    ReportRange range;
    if (typed) {
        if (!parser.isSet(o.from) || !parser.isSet(o.to))
            usageError(QStringLiteral("--from and --to go together"));
        const QDate first = typedDate(QStringLiteral("from"), parser.value(o.from), now.date());
        const QDate last = typedDate(QStringLiteral("to"), parser.value(o.to), now.date());
        range = otherRange(std::min(first, last), std::max(first, last));
    } else {
        const RangeOption option = choice(kRanges, QStringLiteral("range"), parser.value(o.range));
        range = *rangeFor(option, now);
        request.singleDay = isSingleDay(option);
    }
    request.selection.start = range.start;
    request.selection.end = range.end;
}

Invocation parse(QCommandLineParser &parser, const Options &o, const QDateTime &now,
    const SettingsStore &settings)
{
    Invocation call;
    readRange(parser, o, now, call.request);
    call.request.selection.client = parser.value(o.client);
    call.request.selection.billableOnly = parser.isSet(o.billable);
    call.employee = parser.value(o.employee);
    if (parser.isSet(o.employee) && call.employee.isEmpty())
        usageError(QStringLiteral("--employee: give the name as \"Last, First\""));
    call.format = choice(kFormats, QStringLiteral("format"), parser.value(o.format));
    call.output = parser.value(o.output);
    if (call.output.isEmpty() && (call.format == Format::Rtf || call.format == Format::Pdf))
        usageError(QStringLiteral("--format %1 needs --output FILE").arg(parser.value(o.format)));
    call.crlf = parser.isSet(o.crlf);
    if (!parser.isSet(o.dataDir)) {
        call.server
            = ServerConnection::forReports(settings.read(ServerConnection::kReportSetting).text());
        if (call.server.isEmpty())
            call.server
                = ServerConnection::chosen(settings.read(ServerConnection::kSetting).text());
    }
    if (ServerConnection::isServer(call.server))
        return call;
    call.dataDirectory = parser.isSet(o.dataDir) ? parser.value(o.dataDir)
                                                 : settings.read(QStringLiteral("DataDir")).text();
    if (call.dataDirectory.isEmpty())
        throw CommandFailure { kExitDataError,
            QStringLiteral("no data directory is set; give --data-dir DIR") };
    return call;
}

const QString kStandardOutput = QStringLiteral("standard output");

void deliver(const Invocation &call, const QByteArray &bytes, QIODevice &out)
{
    if (call.output.isEmpty())
        writeAllTo(out, bytes, kStandardOutput);
    else
        writeReportFile(call.output, bytes);
}

bool isLineBreakOrTab(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// A terminal obeys a value's control characters (ESC starts its commands,
// BEL rings) and starts a new row at a line break inside one. In the text
// each becomes one visible character, so the columns stay where they are: a
// line break or a tab a space, any other control character U+FFFD.
QString visibleLine(QString line)
{
    for (QChar &c : line) {
        if (isLineBreakOrTab(c))
            c = QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return line;
}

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

void produce(const Invocation &call, ReportCommandEnvironment &env)
{
    const std::unique_ptr<Database> db = ServerConnection::isServer(call.server)
        ? Database::openServerReadOnly(call.server)
        : Database::openReadOnly(Database::filePathIn(call.dataDirectory));
    ReportRequest request = call.request;
    if (!call.employee.isEmpty()) {
        request.selection.employeeId = EmployeesTable(*db).idForName(call.employee);
        if (!request.selection.employeeId)
            usageError(QStringLiteral("--employee: no employee is named '%1'").arg(call.employee));
        request.employeeName = call.employee;
    }
    const QVector<ReportRow> rows = reportRows(*db, request.selection);
    if (rows.isEmpty() && !request.selection.client.isEmpty()
        && !isKnownClient(*db, request.selection.client))
        usageError(
            QStringLiteral("--client: no client is named '%1'").arg(request.selection.client));
    if (call.format == Format::Csv)
        return deliver(call, reportCsv(rows, EmployeesTable(*db).names()), env.out);
    const Report report = buildReport(request, env.clock.now(), rows);
    switch (call.format) {
    case Format::Text:
        deliver(call, textOf(report, call.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")),
            env.out);
        break;
    case Format::Rtf:
        deliver(call, toRtf(styleReport(report)), env.out);
        break;
    case Format::Pdf:
        env.writePdf(styleReport(report), call.output);
        break;
    case Format::Csv:
        break;
    }
}

void say(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

void addOptions(QCommandLineParser &parser, const Options &o)
{
    parser.addOptions({ o.from, o.to, o.range, o.client, o.billable, o.employee, o.dataDir,
        o.format, o.output, o.crlf, o.help });
}

} // namespace

bool reportNeedsPageLayout(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options o;
    addOptions(parser, o);
    return parser.parse(QStringList { kCommand } + arguments)
        && parser.value(o.format) == QLatin1String("pdf");
}

int runReportCommand(const QStringList &arguments, ReportCommandEnvironment &env)
{
    QCommandLineParser parser;
    const Options o;
    addOptions(parser, o);
    return runCommand(kCommand, env.err, [&] {
        if (!parser.parse(QStringList { kCommand } + arguments))
            usageError(parser.errorText());
        if (parser.isSet(o.help)) {
            say(env.out, reportCommandHelp());
            return kExitOk;
        }
        if (!parser.positionalArguments().isEmpty())
            usageError(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().first()));
        produce(parse(parser, o, env.clock.now(), env.settings), env);
        return kExitOk;
    });
}

QString programUsage()
{
    return QStringLiteral("Usage: tempolog [--data-home] [--database CONNECTION]\n"
                          "       tempolog report ... | copy-data ... | --help | --version\n");
}

QString programHelp()
{
    return QStringLiteral(
        "Usage: tempolog [options]      start the program (needs a desktop)\n"
        "       tempolog report ...     print the hours report without a window\n"
        "       tempolog copy-data ...  copy every table between a database file and a server\n"
        "       tempolog --help         this text\n"
        "       tempolog --version      the version\n"
        "\n"
        "  --data-home             start in ~/.local/share/Tempolog ($XDG_DATA_HOME/Tempolog),\n"
        "                          made when missing, instead of the current directory\n"
        "                          (a first start keeps its database there)\n"
        "  --database CONNECTION   this run uses that PostgreSQL server (a URI or a\n"
        "                          connection string, no password), whatever the\n"
        "                          Database setting says; also for report and copy-data\n"
        "\n"
        "Run \"tempolog report --help\" or \"tempolog copy-data --help\" for their options.\n"
        "Exit status 2: an unknown command or a bad option.\n");
}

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
        "                     previous-month\n"
        "  --from DATE        first day, typed as month/day or month/day/year (7/4, 7/4/26),\n"
        "                     day first where the locale writes dates so, or 2026-07-04\n"
        "  --to DATE          last day, included\n"
        "  --client NAME      one client only, in any case (default: all)\n"
        "  --billable         billable entries only\n"
        "  --employee NAME    one employee only, as \"Last, First\"\n"
        "  --data-dir DIR     the data directory (default: the one Tempolog uses)\n"
        "  --database CONNECTION  a PostgreSQL server instead (a URI or a connection\n"
        "                     string, no password)\n"
        "  --format FORMAT    text (default), rtf, csv (one line per entry) or pdf; in the\n"
        "                     text a line break or tab in a value shows as a space, any\n"
        "                     other control character as U+FFFD\n"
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
