#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>

namespace testing {

// Another office's database file of our layout, written straight, as a
// colleague's copy of the program would have left it.
class OfficeFile {
public:
    explicit OfficeFile(const QString &filePath);

    const tempolog::Database &db() const { return *m_db; }
    tempolog::Database &db() { return *m_db; }
    QString filePath() const { return m_filePath; }
    // Closes the file, as a colleague's program would be closed before the
    // file is handed over.
    void close() { m_db.reset(); }

private:
    QString m_filePath;
    std::unique_ptr<tempolog::Database> m_db;
};

// A stopped, one-hour task; no employee at all when employeeId is empty.
void addEntry(tempolog::Database &db, std::optional<qint64> employeeId, const QString &client,
    const QString &project, const QString &task, const QDateTime &start);
// The same many times over in one transaction, a minute apart from `first`.
void addEntries(tempolog::Database &db, qint64 employeeId, const QString &client,
    const QDateTime &first, int count);

// Every Times row as "employee's LastName, FirstName|client|project|task|start|end"
// (the employee's name read through the row's EmployeeID: empty when none),
// by start, then by ID.
QStringList entriesByName(const tempolog::Database &db);
// "LastName, FirstName" of every employee, by EmployeeID.
QStringList employeeNames(const tempolog::Database &db);

} // namespace testing
