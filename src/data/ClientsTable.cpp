#include "data/ClientsTable.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace tempolog {
namespace {

QStringList firstColumn(QSqlQuery q)
{
    QStringList result;
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

} // namespace

QStringList ClientsTable::names() const
{
    return firstColumn(m_db.run(QStringLiteral("SELECT ClientName FROM Clients ORDER BY rowid")));
}

QString ClientsTable::namesByNameQuery()
{
    return QStringLiteral("SELECT ClientName FROM Clients ORDER BY ClientName");
}

QStringList ClientsTable::namesByName() const
{
    return firstColumn(m_db.run(namesByNameQuery()));
}

} // namespace tempolog
