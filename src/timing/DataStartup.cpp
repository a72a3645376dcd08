/*
 * Finds the data directory in the settings, records it in the shared state, and opens the server
 * or file database into the context. It also adds the first times row and keeps the On Top
 * setting.
 */
#include "timing/DataStartup.h"

#include "data/ServerConnection.h"
#include "data/TimesTable.h"

#include <QDir>
#include <QFileInfo>

namespace tempolog {
namespace {
const QString kDataDir = QStringLiteral("DataDir");
const QString kOnTop = QStringLiteral("OnTop");

} // namespace

void openDataDirectory(AppContext &context, const QString &currentDirectory)
{
    SettingsStore &settings = context.settings;
    // A file that cannot be read is no first run: nothing may be created or rewritten.
    settings.verifyReadable();
    const SettingValue stored = settings.read(kDataDir);
    if (stored.isUnreadable())
        throw AppError(ErrorCode::SettingsUnreadable,
            QStringLiteral("'%1': the value %2 is longer than %3 characters.")
                .arg(QDir::toNativeSeparators(settings.filePath()), kDataDir)
                .arg(SettingsStore::kMaxValueLength));
    QString dataDirectory = stored.text();
    // A stored but empty value counts as a first run too.
    const bool firstRun = dataDirectory.isEmpty();
    if (firstRun) {
        // The key must exist before the write below, which would otherwise do nothing.
        settings.createSettingsKey(SettingsStore::kKeyPath);
        settings.write(kDataDir, QDir::toNativeSeparators(currentDirectory));
        dataDirectory = settings.read(kDataDir).text();
    }
    // Our store hands text back without a terminator: nothing to drop here.
    while (dataDirectory.size() > 1 && dataDirectory.endsWith(QLatin1Char('/')))
        dataDirectory.chop(1);
    // Set before anything is opened: if opening throws, AppContext::db() needs this directory to
    // try again.
    context.state.dataDirectory = dataDirectory;

    const QString server
        = ServerConnection::chosen(settings.read(ServerConnection::kSetting).text());
    if (ServerConnection::isServer(server)) {
        context.database = Database::openServer(server);
        return;
    }

    const QString file = Database::filePathIn(dataDirectory);
    // A new database is made only on a first run with no file there. On later runs a missing file
    // goes to open, so an empty database does not quietly take its place.
    if (firstRun && !QFileInfo::exists(file))
        context.database = Database::create(file);
    else
        context.database = Database::open(file);
}

void addFirstTimesRow(Database &db)
{
    // The check makes repeated calls harmless: a table with rows gets no further blank one.
    if (TimesTable(db).isEmpty())
        TimesTable::insertBlank(db);
}

bool readOnTopSetting(SettingsStore &settings)
{
    // A missing or empty value is stored as "False" first, so the setting is present in the file
    // from then on.
    if (settings.read(kOnTop).text().isEmpty())
        settings.write(kOnTop, QStringLiteral("False"));
    return settings.read(kOnTop).isTrue();
}

void writeOnTopSetting(SettingsStore &settings, bool onTop)
{
    settings.write(kOnTop, onTop ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace tempolog
