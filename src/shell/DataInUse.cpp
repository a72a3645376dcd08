#include "shell/DataInUse.h"

#include "data/ServerConnection.h"
#include "shell/AppContext.h"

#include <QDir>

namespace tempolog {
namespace {

QString serverText(const QString &connection)
{
    return QStringLiteral("server ") + ServerConnection::withoutPasswords(connection);
}

} // namespace

DataInUse dataInUse(const AppContext &context)
{
    const QString &directory = context.state.dataDirectory;
    if (context.database) {
        const Database &db = *context.database;
        return { QDir::toNativeSeparators(directory),
            db.engine().isFile() ? QDir::toNativeSeparators(db.filePath())
                                 : serverText(db.filePath()) };
    }
    // The load failed: what it tried to open. No directory means the
    // settings could not be read, so they are not read here either.
    if (directory.isEmpty())
        return { QStringLiteral("none"), QStringLiteral("none") };
    const QString server
        = ServerConnection::chosen(context.settings.read(ServerConnection::kSetting).text());
    const QString tried = ServerConnection::isServer(server)
        ? serverText(server)
        : QDir::toNativeSeparators(Database::filePathIn(directory));
    return { QDir::toNativeSeparators(directory), tried + QStringLiteral(" (not open)") };
}

} // namespace tempolog
