#pragma once

#include <QString>
#include <QTime>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

namespace tempolog {

class Database;

// One ALARMS row as the check reads it.
struct AlarmRow {
    qint64 id = 0;
    QString description;
    std::optional<QTime> time;
    QString sound;
    int recurrence = 0;
    int weekDay = 0;
    int monthDay = 0;
};

// An alarm as the editor's list shows it.
struct AlarmEntry {
    qint64 id = 0;
    QString description;
};

// The queries on ALARMS; an employee's rows are found through the index
// AlarmsByEmployee and come in the order they were added. The queries read a
// const Database; the delete takes the Database it changes.
class AlarmsTable {
public:
    explicit AlarmsTable(const Database &db)
        : m_db(db)
    {
    }

    // The record source of an employee's alarms, with its bound value.
    static QString recordSource();
    static QVariantList recordSourceValues(qint64 employeeId) { return { employeeId }; }

    // The employee's rows stored at this hour and minute, in added order,
    // that `accepts`. Only the rows of that minute are read, however many
    // alarms the employee keeps.
    QVector<AlarmRow> allAt(qint64 employeeId, const QTime &minute,
        const std::function<bool(const AlarmRow &)> &accepts) const;
    // The row with this key; none when it is gone.
    std::optional<AlarmRow> byId(qint64 alarmId) const;
    // The employee's alarms for the list, in added order.
    QVector<AlarmEntry> entriesFor(qint64 employeeId) const;
    // Deletes the row with this key if it still exists; false when it was gone.
    static bool removeIfExists(Database &db, qint64 alarmId);

private:
    const Database &m_db;
};

} // namespace tempolog
