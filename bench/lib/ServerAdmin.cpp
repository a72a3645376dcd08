/*
 * Runs one administrative statement over a short-lived PostgreSQL connection.
 */
#include "lib/ServerAdmin.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace bench {

void onServer(const QString &server, const QString &statement)
{
    const QString name = QStringLiteral("bench admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(server);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    // The inner block has destroyed the database handle and the query by now; Qt warns when a
    // connection is removed while still in use.
    QSqlDatabase::removeDatabase(name);
}

} // namespace bench
