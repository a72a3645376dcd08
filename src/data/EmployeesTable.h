#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace tempolog {

class Database;

// An employee as every list shows one: "LastName, FirstName".
struct EmployeeName {
    qint64 id = 0;
    QString name;
};

// An employee's own two names, as the file holds them (empty for none).
struct EmployeeFullName {
    qint64 id = 0;
    QString lastName;
    QString firstName;
};

class EmployeesTable {
public:
    explicit EmployeesTable(const Database &db)
        : m_db(db)
    {
    }

    // All employees, sorted by last name, then first name.
    QVector<EmployeeName> names() const;
    // The query behind names(): EmployeeID and EmployeeName, for bound lists.
    static QString namesQuery();
    // The "LastName, FirstName" of one employee; no value when there is none.
    std::optional<QString> nameOf(qint64 employeeId) const;
    // The employee whose "LastName, FirstName" is exactly this text.
    std::optional<qint64> idForName(const QString &employeeName) const;
    // Every employee's last and first name, by EmployeeID.
    QVector<EmployeeFullName> fullNames() const;

private:
    const Database &m_db;
};

} // namespace tempolog
