#include "shell/AppContext.h"

#include "data/ServerConnection.h"

#include <QDir>

namespace tempolog {

Database &AppContext::db()
{
    if (database)
        return *database;
    // The load failed. Say what stands in the way now, not what did then:
    // the file may have come back, or be damaged or locked instead of missing.
    if (state.dataDirectory.isEmpty()) {
        // No data directory was read: the settings file could not be.
        settings.verifyReadable();
        throw AppError(ErrorCode::SettingsUnreadable,
            QStringLiteral("'%1' could not be read when the program started.")
                .arg(QDir::toNativeSeparators(settings.filePath())));
    }
    // A store that opens now stays open: what is timed from now on can be saved.
    const QString server
        = ServerConnection::chosen(settings.read(ServerConnection::kSetting).text());
    database = ServerConnection::isServer(server)
        ? Database::openServer(server)
        : Database::open(Database::filePathIn(state.dataDirectory));
    return *database;
}

const Database &AppContext::reportDb()
{
    const QString reports
        = ServerConnection::forReports(settings.read(ServerConnection::kReportSetting).text());
    if (reports.isEmpty())
        return db();
    if (!reportDatabase || reportDatabase->filePath() != reports)
        reportDatabase = Database::openServerReadOnly(reports);
    return *reportDatabase;
}

} // namespace tempolog
