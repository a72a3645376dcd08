#include "data/ClientsTable.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace tempolog {

QStringList ClientsTable::names() const
{
    QSqlQuery q = m_db.run(QStringLiteral("SELECT ClientName FROM Clients ORDER BY rowid"));
    QStringList result;
    while (nextRow(q))
        result.append(q.value(0).toString());
    return result;
}

} // namespace tempolog
