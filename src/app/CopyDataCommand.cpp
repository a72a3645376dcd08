/*
 * Copies one database into another for the copy-data command. runCopyDataCommand parses the
 * arguments, turns the target and then the source into a Store, hands both to copy and prints the
 * summary. Failures are thrown, from the helpers as well as from the command's own body, and leave
 * through runCommand. The order of steps in copy matters: the two ends are compared and the source
 * is checked before the target is opened, because opening the target may create a file. Progress
 * goes to the error stream, so standard output holds only the summary or the help.
 */
#include "app/CopyDataCommand.h"

#include "common/Command.h"
#include "common/Errors.h"
#include "data/Database.h"
#include "data/ServerConnection.h"
#include "maintenance/ImportMerge.h"
#include "settings/SettingsStore.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <memory>

namespace tempolog {
namespace {

// Serves both runCommand and the parser, which expects a program name ahead of the arguments.
const QString kCommand = QStringLiteral("tempolog copy-data");

// One end of the copy: a database file, or a server.
struct Store {
    // The file path or connection text as it was given, also repeated in the summary line.
    QString text;
    bool isServer = false;
};

Store storeOf(const QString &text)
{
    Store store { text, ServerConnection::isConnectionText(text) };
    // The connection object is built only for the check its constructor makes and is dropped at
    // once.
    if (store.isServer)
        ServerConnection { text }; // a password is refused before anything is opened
    return store;
}

Store sourceOf(
    const QCommandLineParser &parser, const QCommandLineOption &from, const SettingsStore &settings)
{
    if (parser.isSet(from))
        return storeOf(parser.value(from));
    const QString directory = settings.read(QStringLiteral("DataDir")).text();
    if (directory.isEmpty())
        throw CommandFailure { kExitDataError,
            QStringLiteral("no data directory is set; give --from FILE") };
    // Built without storeOf, so the path counts as a file whatever characters the data directory's
    // name holds.
    return { Database::filePathIn(directory), false };
}

bool isSameStore(const Store &a, const Store &b)
{
    if (a.isServer != b.isServer)
        return false;
    // Servers are compared by their parsed options, not by the texts, so a different spelling
    // alone does not make two stores different.
    return a.isServer ? ServerConnection(a.text).options() == ServerConnection(b.text).options()
                      : isSameFile(a.text, b.text);
}

// The target: a server gains the schema when it is empty (another layout is
// refused, nothing written); a missing file is made as the first run makes it.
std::unique_ptr<Database> openTarget(const Store &to)
{
    if (to.isServer)
        return Database::openServer(to.text);
    if (QFileInfo::exists(to.text))
        return Database::open(to.text);
    return Database::create(to.text);
}

// A line per table, rewritten as its rows are done (a carriage return takes
// the terminal back to its start) and ended when the table is.
ImportProgress progressTo(QIODevice &err)
{
    // The lambda is mutable because it keeps the last finished table's name between calls. It
    // holds the stream by reference, so the stream must outlive it.
    return [&err, ended = QString()](const QString &table, qint64 done, qint64 total) mutable {
        if (table == ended)
            return; // an empty table says so once
        err.write(QStringLiteral("\r%1: %2 of %3 rows").arg(table).arg(done).arg(total).toUtf8());
        if (done == total) {
            err.write("\n");
            ended = table;
        }
    };
}

ImportSummary copy(const Store &from, const Store &to, QIODevice &err)
{
    if (isSameStore(from, to))
        throw CommandFailure { kExitUsageError,
            QStringLiteral("--from and --to name the same database") };
    // Tested before openTarget, so a mistyped source path does not leave a new, empty target file
    // behind.
    if (!from.isServer && !QFileInfo(from.text).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("'%1'").arg(from.text));
    // A server source is connected here, ahead of the target, for the same reason. For a file
    // source this stays null, and copyDatabase is given the path instead.
    const std::unique_ptr<Database> source
        = from.isServer ? Database::openServerReadOnly(from.text) : nullptr;
    // Must be asked before openTarget: afterwards the file exists either way, and the clean-up
    // below could not tell a new file from the user's own.
    const bool newFile = !to.isServer && !QFileInfo::exists(to.text);
    std::unique_ptr<Database> target = openTarget(to);
    try {
        const ImportProgress progress = progressTo(err);
        return source ? copyDatabase(*target, *source, progress)
                      : copyDatabase(*target, from.text, progress);
    } catch (const AppError &) {
        // A file made for the copy is not left behind half filled: the
        // source still holds everything.
        target.reset();
        // The target was closed by the reset before its file is removed. A server, or a file that
        // existed before, is left as it is.
        if (newFile)
            QFile::remove(to.text);
        throw;
    }
}

void say(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

int runCopyDataCommand(const QStringList &arguments, CopyDataEnvironment &env)
{
    QCommandLineParser parser;
    const QCommandLineOption from { QStringLiteral("from"), QString(), QStringLiteral("store") };
    const QCommandLineOption to { QStringLiteral("to"), QString(), QStringLiteral("store") };
    const QCommandLineOption help { { QStringLiteral("help"), QStringLiteral("h") } };
    parser.addOptions({ from, to, help });
    return runCommand(kCommand, env.err, [&] {
        // parse() only reports a bad option, where process() would print its own message and end
        // the program.
        if (!parser.parse(QStringList { kCommand } + arguments))
            throw CommandFailure { kExitUsageError, parser.errorText() };
        // Answered before --to is demanded, so --help works alone.
        if (parser.isSet(help)) {
            say(env.out, copyDataCommandHelp());
            return kExitOk;
        }
        if (!parser.positionalArguments().isEmpty())
            throw CommandFailure {
                kExitUsageError,
                QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first())
            };
        // A value of blanks only counts as missing.
        if (!parser.isSet(to) || parser.value(to).trimmed().isEmpty())
            throw CommandFailure { kExitUsageError,
                QStringLiteral("give --to FILE or --to CONNECTION") };
        const Store target = storeOf(parser.value(to));
        const Store source = sourceOf(parser, from, env.settings);
        const ImportSummary summary = copy(source, target, env.err);
        // The three-argument arg() fills all places in one pass, so a "%2" inside a path is not
        // taken for a place to fill.
        say(env.out,
            QStringLiteral("Copied %1 to %2.\n%3\n")
                .arg(source.text, target.text,
                    importSummaryLines(summary, true).join(QLatin1Char('\n'))));
        return kExitOk;
    });
}

// Written by hand and not generated from the parser: an option added in runCopyDataCommand must be
// added here too.
QString copyDataCommandHelp()
{
    return QStringLiteral(
        "Usage: tempolog copy-data --to STORE [--from STORE]\n"
        "\n"
        "Copies every table (Clients, Employees, Times, ALARMS) of one database into\n"
        "another, as Import merges a file: clients matched by name and employees by\n"
        "last and first name in any case, entries and alarms following their employee\n"
        "(and client), nothing already there copied again. One transaction per table;\n"
        "a second run adds nothing. The source is only read.\n"
        "\n"
        "A STORE is a database file, or a PostgreSQL server as a URI\n"
        "(postgresql://anne@db.office/tempolog) or a connection string\n"
        "(host=db.office dbname=tempolog, service=tempolog); write a file whose name\n"
        "holds \"=\" as ./NAME. The password comes from ~/.pgpass or the service file:\n"
        "a STORE holding one is refused.\n"
        "\n"
        "  --to STORE     the database copied into: a missing file is created, an\n"
        "                 empty server gains the tables, one of another layout is refused\n"
        "  --from STORE   the database copied from (default: the data directory's\n"
        "                 TEMPODAT.MDB)\n"
        "  --help         this text\n"
        "\n"
        "Exit status: 0 done, 1 a database is missing, damaged, refused or cannot be\n"
        "reached (the tables copied before stay copied), 2 a bad option.\n");
}

} // namespace tempolog
