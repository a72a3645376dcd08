/*
 * Reads and deletes rows of the ALARMS table through Database, with values bound to placeholders
 * rather than put into the SQL text. allAt and byId share one column list and one reader, rowOf;
 * entriesFor fetches just the number and description.
 */
#include "data/AlarmsTable.h"

#include "data/Database.h"
#include "data/StoredForms.h"

namespace tempolog {

QString AlarmsTable::recordSource()
{
    return QStringLiteral("SELECT * FROM ALARMS WHERE EmployeeID = ?");
}

namespace {

// rowOf reads these columns by position, so a change of their order must be made there too. The
// closing blank keeps the appended WHERE apart from the table name.
const QString kRowFields = QStringLiteral(
    "SELECT AlarmID, AlarmDescription, AlarmTime, AlarmSound, Recurrence, WeekDay, MonthDay "
    "FROM ALARMS ");

AlarmRow rowOf(const QSqlQuery &query)
{
    return { query.value(0).toLongLong(), query.value(1).toString(), stored::toTime(query.value(2)),
        query.value(3).toString(), query.value(4).toInt(), query.value(5).toInt(),
        query.value(6).toInt() };
}

} // namespace

QVector<AlarmRow> AlarmsTable::allAt(qint64 employeeId, const QTime &minute,
    const std::function<bool(const AlarmRow &)> &accepts) const
{
    // A time of day is stored as HH:MM, perhaps with seconds after it: the
    // minute's values sort from HH:MM up to HH:MM followed by ';', the
    // character after ':', which is a range of the index.
    const QString from = stored::fromTime(minute).toString();
    // For 09:30 the range runs from "09:30" up to, but without, "09:30;": it takes in "09:30:15"
    // and leaves out "09:31".
    QSqlQuery query = m_db.read(kRowFields
            + QStringLiteral("WHERE EmployeeID = ? AND AlarmTime >= ? AND AlarmTime < ? "
                             "ORDER BY AlarmID"),
        { employeeId, from, from + QLatin1Char(';') });
    QVector<AlarmRow> rows;
    while (m_db.nextRow(query)) {
        const AlarmRow row = rowOf(query);
        // The query narrows by employee and minute only; the caller's test decides the rest and
        // sees the rows in AlarmID order.
        if (accepts(row))
            rows.append(row);
    }
    return rows;
}

std::optional<AlarmRow> AlarmsTable::byId(qint64 alarmId) const
{
    QSqlQuery query = m_db.read(kRowFields + QStringLiteral("WHERE AlarmID = ?"), { alarmId });
    if (!m_db.nextRow(query))
        return std::nullopt;
    return rowOf(query);
}

QVector<AlarmEntry> AlarmsTable::entriesFor(qint64 employeeId) const
{
    QSqlQuery query = m_db.read(QStringLiteral("SELECT AlarmID, AlarmDescription FROM ALARMS "
                                               "WHERE EmployeeID = ? ORDER BY AlarmID"),
        { employeeId });
    QVector<AlarmEntry> entries;
    while (m_db.nextRow(query))
        entries.append({ query.value(0).toLongLong(), query.value(1).toString() });
    return entries;
}

// An alarm already gone is no error: no row is affected and the result is false.
bool AlarmsTable::removeIfExists(Database &db, qint64 alarmId)
{
    return db.write(QStringLiteral("DELETE FROM ALARMS WHERE AlarmID = ?"), { alarmId })
               .numRowsAffected()
        > 0;
}

} // namespace tempolog
