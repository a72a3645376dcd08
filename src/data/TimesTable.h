#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace tempolog {

class Database;

// One row of the Times table; absent fields are empty in the file.
struct TimeEntry {
    qint64 id = 0;
    std::optional<qint64> employeeId;
    QString client;
    QString project;
    QString task;
    std::optional<QDate> dateToday;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    std::optional<double> hours;
    bool billable = false;
    // The task's own key, given when it started (empty in rows of other
    // programs and of older versions): one task is never saved twice.
    QString taskKey;
};

// A task as it can be started again: who did what for whom, as last timed.
struct RecentTask {
    qint64 employeeId = 0;
    QString employee; // "LastName, FirstName"
    QString client; // as the task's latest row spells it; empty: no client
    QString project;
    QString task;
    bool billable = false;
};

// Queries and writes on Times. Each lookup is served by an index, so its cost
// does not grow with the years of entries the table holds. The queries read a
// const Database; a write takes the Database it changes.
class TimesTable {
public:
    explicit TimesTable(const Database &db)
        : m_db(db)
    {
    }

    // A key no other task has: a new task's, given once and kept.
    static QString newTaskKey();

    bool isEmpty() const;
    // Adds a row with no values (a new database's first row).
    static qint64 insertBlank(Database &db);
    // The row with the latest start (rows without a start come first).
    std::optional<TimeEntry> latest() const;
    std::optional<TimeEntry> byId(qint64 id) const;
    // False when no row has that ID (another copy of the program deleted it).
    static bool remove(Database &db, qint64 id);
    // Saves a new row; returns its ID. A row whose task key is saved already
    // is left out (0 is returned): saving a task again is safe, so a row with
    // a key is sent again on a new connection when the server's session was
    // found gone.
    static qint64 insert(Database &db, const TimeEntry &entry);
    // Whether the task of that key is saved (served by TimesByTaskKey).
    bool hasTask(const QString &taskKey) const;
    // An employee's latest entry.
    std::optional<TimeEntry> latestForEmployee(qint64 employeeId) const;
    // The client named in any case (see ClientKey.h).
    std::optional<TimeEntry> latestForEmployeeAndClient(
        qint64 employeeId, const QString &client) const;
    // The `count` tasks started last, each once (by employee, client in any
    // case, project and task), the latest first, with their latest row's
    // Billable; tasks of employees who are gone are left out. Only the newest
    // kRecentRowsRead rows are read (through TimesByStart), so the cost stays
    // the same over years of entries.
    static constexpr int kRecentRowsRead = 500;
    QVector<RecentTask> recentTasks(int count) const;

private:
    const Database &m_db;
};

} // namespace tempolog
