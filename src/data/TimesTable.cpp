/*
 * Maps rows of Times to TimeEntry values and back. The lookups of whole rows select one shared
 * column list and hand the query to entryFrom, which gives nothing when no row came back. Two
 * values tie writing to reading: insert stores a client key beside the client's text, by which the
 * later lookup and the grouping of recent tasks compare clients, and it stores the task key that
 * idOfTask searches for. The writes are static and take the Database they change, while the
 * lookups go through the const one held by the object.
 */
#include "data/TimesTable.h"

#include "data/ClientKey.h"
#include "data/Database.h"
#include "data/StoredForms.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace tempolog {
namespace {

// entryFrom reads these columns by position, 0 for ID up to 10 for TaskKey, so a column put in the
// middle shifts all that follow it. Add new ones at the end, and change both together.
const QString kColumns = QStringLiteral("ID, EmployeeID, Client, Project, Task, DateToday, \"Start "
                                        "Time\", \"End Time\", Hours, Billable, TaskKey");

// A NULL employee or NULL hours stays absent, so an entry of 0 hours differs from one whose hours
// were not filled in. NULL texts become empty strings, and a NULL Billable reads as 0, not
// billable.
TimeEntry entryFrom(const QSqlQuery &q)
{
    TimeEntry e;
    e.id = q.value(0).toLongLong();
    if (!q.value(1).isNull())
        e.employeeId = q.value(1).toLongLong();
    e.client = q.value(2).toString();
    e.project = q.value(3).toString();
    e.task = q.value(4).toString();
    e.dateToday = stored::toDate(q.value(5));
    e.start = stored::toDateTime(q.value(6));
    e.end = stored::toDateTime(q.value(7));
    if (!q.value(8).isNull())
        e.hours = q.value(8).toDouble();
    e.billable = q.value(9).toInt() != 0;
    e.taskKey = q.value(10).toString();
    return e;
}

// Takes the query by value because stepping to its row changes it. One step is enough: the callers
// ask for a single ID or end with LIMIT 1.
std::optional<TimeEntry> entryFrom(const Database &db, QSqlQuery q)
{
    if (!db.nextRow(q))
        return std::nullopt;
    return entryFrom(q);
}

// The latest start first; rows not started yet come after every other.
QString newestStart(const Database &db)
{
    return db.engine().newestFirst(QStringLiteral("\"Start Time\""));
}

// An absent value becomes an invalid QVariant, which Qt binds as NULL; a present 0 stays 0.
QVariant optionalValue(const auto &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

QString TimesTable::newTaskKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool TimesTable::isEmpty() const
{
    // Selects the constant 1, not a column, so even a row of NULLs, as insertBlank may leave,
    // counts as content. LIMIT 1 stops at the first row instead of counting them all.
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM Times LIMIT 1")).isValid();
}

qint64 TimesTable::insertBlank(Database &db)
{
    return db.insert(QStringLiteral("INSERT INTO Times DEFAULT VALUES"), {}, QStringLiteral("ID"));
}

std::optional<TimeEntry> TimesTable::latest() const
{
    // ID breaks ties: of rows 7 and 9 with the same start, row 9 is the latest.
    return entryFrom(m_db,
        m_db.read(QStringLiteral("SELECT %1 FROM Times ORDER BY %2, ID DESC LIMIT 1")
                      .arg(kColumns, newestStart(m_db))));
}

std::optional<TimeEntry> TimesTable::byId(qint64 id) const
{
    return entryFrom(
        m_db, m_db.read(QStringLiteral("SELECT %1 FROM Times WHERE ID = ?").arg(kColumns), { id }));
}

bool TimesTable::remove(Database &db, qint64 id)
{
    // Qt reports -1 when the count is not known; that gives false too, like 0.
    return db.write(QStringLiteral("DELETE FROM Times WHERE ID = ?"), { id }).numRowsAffected() > 0;
}

qint64 TimesTable::insert(Database &db, const TimeEntry &e)
{
    // The values follow the column list by position. An empty task key is stored as NULL, because
    // NULLs do not conflict with one another in a unique index while two empty strings would. Such
    // a row has nothing to stop a second copy, which is why it is never sent again.
    return db.insert(
        QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, "
                       "\"Start Time\", \"End Time\", Hours, Billable, ClientKey, TaskKey) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
        { optionalValue(e.employeeId), e.client, e.project, e.task, stored::fromDate(e.dateToday),
            stored::fromDateTime(e.start), stored::fromDateTime(e.end), optionalValue(e.hours),
            e.billable ? 1 : 0, clientKey(e.client),
            e.taskKey.isEmpty() ? QVariant() : QVariant(e.taskKey) },
        QStringLiteral("ID"),
        // A row of its key is saved once, however often it is sent.
        e.taskKey.isEmpty() ? Database::Resend::Never : Database::Resend::WhenLost);
}

bool TimesTable::hasTask(const QString &taskKey) const
{
    return idOfTask(taskKey).has_value();
}

std::optional<qint64> TimesTable::idOfTask(const QString &taskKey) const
{
    // Rows without a key are many, so an empty key names no single task and is answered without a
    // query.
    const QVariant id = taskKey.isEmpty()
        ? QVariant()
        : m_db.scalar(QStringLiteral("SELECT ID FROM Times WHERE TaskKey = ?"), { taskKey });
    return id.isValid() ? std::optional(id.toLongLong()) : std::nullopt;
}

std::optional<TimeEntry> TimesTable::latestForEmployee(qint64 employeeId) const
{
    return entryFrom(m_db,
        m_db.read(QStringLiteral("SELECT %1 FROM Times WHERE EmployeeID = ? "
                                 "ORDER BY %2, ID DESC LIMIT 1")
                      .arg(kColumns, newestStart(m_db)),
            { employeeId }));
}

std::optional<TimeEntry> TimesTable::latestForEmployeeAndClient(
    qint64 employeeId, const QString &client) const
{
    // The SQL function client_key has to give the same form as clientKey() in insert, or saved
    // rows are no longer found. A row whose ClientKey is NULL does not match, whatever client is
    // asked for.
    return entryFrom(m_db,
        m_db.read(QStringLiteral("SELECT %1 FROM Times "
                                 "WHERE EmployeeID = ? AND ClientKey = client_key(?) "
                                 "ORDER BY %2, ID DESC LIMIT 1")
                      .arg(kColumns, newestStart(m_db)),
            { employeeId, client }));
}

QVector<RecentTask> TimesTable::recentTasks(int count) const
{
    // The newest rows through the start index, each task's latest among them,
    // then the latest tasks.
    const QString newest = newestStart(m_db) + QStringLiteral(", ID DESC");
    // ROW_NUMBER counts from 1 at the newest row of each task, so taskRow = 1 keeps one row per
    // task. With "Acme" at 9:00 and "ACME" at 10:00 for the same employee, project and task, the
    // 10:00 row stays and gives its spelling and Billable. COALESCE puts NULL and empty texts in
    // one group. The second LIMIT counts tasks, not rows, so 500 rows of one task give a single
    // entry.
    QSqlQuery q = m_db.read(
        QStringLiteral(
            "SELECT r.EmployeeID, COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, ''), "
            "r.Client, r.Project, r.Task, r.Billable FROM ("
            "SELECT n.*, ROW_NUMBER() OVER (PARTITION BY n.EmployeeID, n.ClientKey, n.Project, "
            "n.Task ORDER BY %1) AS taskRow FROM ("
            "SELECT ID, EmployeeID, COALESCE(Client, '') AS Client, "
            "COALESCE(ClientKey, '') AS ClientKey, COALESCE(Project, '') AS Project, "
            "COALESCE(Task, '') AS Task, Billable, \"Start Time\" FROM Times "
            "WHERE \"Start Time\" IS NOT NULL ORDER BY %1 LIMIT ?) AS n) AS r "
            "JOIN Employees AS e ON e.EmployeeID = r.EmployeeID "
            "WHERE r.taskRow = 1 ORDER BY %2 LIMIT ?")
            .arg(newest, QStringLiteral("r.\"Start Time\" DESC, r.ID DESC")),
        { kRecentRowsRead, count });
    QVector<RecentTask> tasks;
    while (m_db.nextRow(q))
        tasks.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toInt() != 0 });
    return tasks;
}

} // namespace tempolog
