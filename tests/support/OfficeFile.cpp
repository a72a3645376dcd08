/*
 * Writes rows into a database with plain SQL and reads them back as strings a test can compare in
 * one step. OfficeFile creates a file and owns its open database, while the free functions work on
 * whichever Database they are given. They ask its engine to quote the column names that contain a
 * space, so one statement serves either store.
 */
#include "support/OfficeFile.h"

#include "data/StoredForms.h"

#include <QSqlQuery>

namespace testing {

using tempolog::Database;

OfficeFile::OfficeFile(const QString &filePath)
    : m_filePath(filePath)
    , m_db(Database::create(filePath))
{
}

void addEntry(Database &db, std::optional<qint64> employeeId, const QString &client,
    const QString &project, const QString &task, const QDateTime &start)
{
    using namespace tempolog::stored;
    const tempolog::Engine &engine = db.engine();
    // The %1 and %2 markers become the quoted column names and the seven question marks take the
    // bound values, where an empty QVariant stores NULL for a missing employee. The fixed Hours of
    // 1.0 has to agree with the end, 3600 seconds after the start.
    db.write(QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, "
                            "%1, %2, Hours, Billable) VALUES (?, ?, ?, ?, ?, ?, ?, 1.0, 1)")
                 .arg(engine.quotedField(QStringLiteral("Start Time")),
                     engine.quotedField(QStringLiteral("End Time"))),
        { employeeId ? QVariant(*employeeId) : QVariant(), client, project, task,
            fromDate(start.date()), fromDateTime(start), fromDateTime(start.addSecs(3600)) });
}

void addEntries(
    Database &db, qint64 employeeId, const QString &client, const QDateTime &first, int count)
{
    // Entries start a minute apart but last an hour, so neighbours overlap: with a first start of
    // 09:00, Task 2 runs from 09:02 to 10:02.
    db.inTransaction([&] {
        for (int i = 0; i < count; ++i)
            addEntry(db, employeeId, client, QStringLiteral("Project"),
                QStringLiteral("Task %1").arg(i), first.addSecs(60 * i));
    });
}

QStringList entriesByName(const Database &db)
{
    // An empty start first on either store.
    const tempolog::Engine &engine = db.engine();
    QSqlQuery q = db.read(QStringLiteral(
        "SELECT COALESCE(e.LastName || ', ' || e.FirstName, ''), COALESCE(t.Client, ''), "
        "COALESCE(t.Project, ''), COALESCE(t.Task, ''), COALESCE(t.%1, '') AS StartTime, "
        "COALESCE(t.%2, '') FROM Times AS t LEFT JOIN Employees AS e "
        "ON e.EmployeeID = t.EmployeeID ORDER BY StartTime, t.ID")
                              .arg(engine.quotedField(QStringLiteral("Start Time")),
                                  engine.quotedField(QStringLiteral("End Time"))));
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        // Six is the number of columns selected above; the two must change together.
        for (int i = 0; i < 6; ++i)
            fields.append(q.value(i).toString());
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
}

QStringList employeeNames(const Database &db)
{
    QSqlQuery q = db.read(
        QStringLiteral("SELECT LastName || ', ' || FirstName FROM Employees ORDER BY EmployeeID"));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

} // namespace testing
