#pragma once

#include <QHash>
#include <QStringList>
#include <optional>

namespace tempolog {

class Database;

// The Clients table. Its reads serve a reader of its own (the reports'), so
// the table is read from a const Database; the two changes take the Database
// they change.
class ClientsTable {
public:
    explicit ClientsTable(const Database &db)
        : m_db(db)
    {
    }

    // Every ClientName, in the order the rows were added.
    QStringList names() const;
    // Every ClientName in name order (case does not count), and its query for bound lists.
    QStringList namesByName() const;
    static QString namesByNameQuery();
    // The client of this name in any case (see ClientKey.h), as the table
    // spells it; no value when there is none.
    std::optional<QString> listedName(const QString &name) const;
    // The hourly rate of every client that has one, in cents, by its name's
    // key (see ClientKey.h). A store of an older version, read as it is, has none.
    QHash<QString, qint64> hourlyRates() const;
    // Adds a client under the name exactly as given.
    static void add(Database &db, const QString &name);
    // Deletes the client of exactly this name (another in another case stays).
    static void removeExactly(Database &db, const QString &name);
    // How many Times rows the store's cascade deletes with these clients:
    // those under their names in any case.
    int entriesOf(const QStringList &names) const;

private:
    const Database &m_db;
};

} // namespace tempolog
