#include "data/ClientsTable.h"

#include "data/ClientKey.h"
#include "data/Database.h"
#include "data/HourlyRate.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tempolog {
namespace {

QStringList firstColumn(const Database &db, QSqlQuery q)
{
    QStringList result;
    while (db.nextRow(q))
        result.append(q.value(0).toString());
    return result;
}

} // namespace

QStringList ClientsTable::names() const
{
    return firstColumn(
        m_db, m_db.read(QStringLiteral("SELECT ClientName FROM Clients ORDER BY rowid")));
}

QHash<QString, qint64> ClientsTable::hourlyRates() const
{
    QHash<QString, qint64> rates;
    // A store of an older version, read as it is, lacks the field: no client has a rate.
    if (m_db.read(QStringLiteral("SELECT * FROM Clients LIMIT 0"))
            .record()
            .indexOf(QStringLiteral("HourlyRate"))
        < 0)
        return rates;
    QSqlQuery q = m_db.read(
        QStringLiteral("SELECT ClientName, HourlyRate FROM Clients WHERE HourlyRate IS NOT NULL"));
    while (m_db.nextRow(q))
        if (const std::optional<qint64> cents = rateCents(q.value(1)))
            rates.insert(clientKey(q.value(0).toString()), *cents);
    return rates;
}

void ClientsTable::add(Database &db, const QString &name)
{
    db.write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)"), { name });
}

void ClientsTable::removeExactly(Database &db, const QString &name)
{
    // The plain comparison is served by the name index; the exact one keeps
    // it to exactly this name. Its Times rows go in any case (the cascade
    // compares client keys).
    db.write(
        QStringLiteral("DELETE FROM Clients WHERE ClientName = ? AND ClientName = ? COLLATE %1")
            .arg(db.engine().exactCollation()),
        { name, name });
}

int ClientsTable::entriesOf(const QStringList &names) const
{
    if (names.isEmpty())
        return 0;
    // One mark a name; the client key index serves the count.
    QStringList keys;
    QVariantList values;
    for (const QString &name : names) {
        keys.append(QStringLiteral("client_key(?)"));
        values.append(name);
    }
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Times WHERE ClientKey IN (%1)")
                    .arg(keys.join(QStringLiteral(", "))),
            values)
        .toInt();
}

QString ClientsTable::namesByNameQuery()
{
    return QStringLiteral("SELECT ClientName FROM Clients ORDER BY ClientName");
}

QStringList ClientsTable::namesByName() const
{
    return firstColumn(m_db, m_db.read(namesByNameQuery()));
}

std::optional<QString> ClientsTable::listedName(const QString &name) const
{
    const QVariant listed = m_db.scalar(
        QStringLiteral(
            "SELECT ClientName FROM Clients WHERE client_key(ClientName) = client_key(?) "
            "LIMIT 1"),
        { name });
    return listed.isValid() ? std::optional<QString>(listed.toString()) : std::nullopt;
}

} // namespace tempolog
