/*
 * Inserts single employee and client rows with bound values, so quotes in a name need no escaping;
 * addEmployee returns the new row's EmployeeID for later entries.
 */
#pragma once

#include "data/Database.h"

namespace testing {

// Small fixtures written straight into a database.
inline qint64 addEmployee(tempolog::Database &db, const QString &last, const QString &first)
{
    return db.insert(QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES (?, ?)"),
        { last, first }, QStringLiteral("EmployeeID"));
}

inline void addClient(tempolog::Database &db, const QString &name)
{
    db.write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)"), { name });
}

} // namespace testing
