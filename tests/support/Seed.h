#pragma once

#include "data/Database.h"

namespace testing {

// Small fixtures written straight into a database.
inline qint64 addEmployee(const tempolog::Database &db, const QString &last, const QString &first)
{
    return db.insert(QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES (?, ?)"),
        { last, first }, QStringLiteral("EmployeeID"));
}

inline void addClient(const tempolog::Database &db, const QString &name)
{
    db.run(QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)"), { name });
}

} // namespace testing
