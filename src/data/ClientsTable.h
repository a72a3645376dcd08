#pragma once

#include <QStringList>

namespace tempolog {

class Database;

class ClientsTable {
public:
    explicit ClientsTable(const Database &db) : m_db(db) {}

    // Every ClientName, in the order the rows were added.
    QStringList names() const;

private:
    const Database &m_db;
};

} // namespace tempolog
