#include "data/Schema.h"

#include "data/Database.h"

#include <QStringList>

namespace tempolog::schema {
namespace {

const QStringList kTables = {QStringLiteral("Times"), QStringLiteral("Employees"),
                             QStringLiteral("Clients"), QStringLiteral("ALARMS")};

// Field names are those of the system; the bracketed ones hold blanks.
const QStringList kCreate = {
    QStringLiteral("CREATE TABLE Times ("
                   "ID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID INTEGER, Client TEXT, "
                   "Project TEXT, Task TEXT, DateToday TEXT, [Start Time] TEXT, "
                   "[End Time] TEXT, Hours REAL, Billable INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral("CREATE TABLE Employees ("
                   "EmployeeID INTEGER PRIMARY KEY AUTOINCREMENT, LastName TEXT, FirstName TEXT, "
                   "HireDate TEXT, Birthdate TEXT, Street TEXT, City TEXT, State TEXT, ZIP TEXT, "
                   "Phone TEXT, [Social Security] TEXT, PayRate REAL, Notes TEXT)"),
    QStringLiteral("CREATE TABLE Clients ("
                   "ClientName TEXT NOT NULL UNIQUE COLLATE NOCASE, Street TEXT, Suite TEXT, "
                   "City TEXT, State TEXT, ZIP TEXT, [Contact First] TEXT, [Contact Last] TEXT, "
                   "Voice TEXT, Extension TEXT, FAX TEXT, Beeper TEXT, Car TEXT, [e-Mail] TEXT)"),
    QStringLiteral("CREATE TABLE ALARMS ("
                   "AlarmID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID INTEGER, "
                   "AlarmDescription TEXT, AlarmTime TEXT, AlarmSound TEXT, SoundName TEXT, "
                   "Recurrence INTEGER NOT NULL DEFAULT 0, WeekDay INTEGER NOT NULL DEFAULT 0, "
                   "MonthDay INTEGER NOT NULL DEFAULT 0)"),
    // The latest row overall, an employee's latest, an employee's latest for a client.
    QStringLiteral("CREATE INDEX TimesByStart ON Times ([Start Time], ID)"),
    QStringLiteral("CREATE INDEX TimesByEmployee ON Times (EmployeeID, [Start Time], ID)"),
    QStringLiteral("CREATE INDEX TimesByEmployeeClient ON Times (EmployeeID, Client, [Start Time], ID)"),
    // Date ranges of the hours list and the report, and the client cascade.
    QStringLiteral("CREATE INDEX TimesByDate ON Times (DateToday)"),
    QStringLiteral("CREATE INDEX TimesByClient ON Times (Client)"),
    // Every list of employees, sorted as a person reads it: case does not count.
    QStringLiteral("CREATE INDEX EmployeesByName ON Employees "
                   "(LastName COLLATE NOCASE, FirstName COLLATE NOCASE)"),
    // An employee's alarms, and those of one minute among them without reading the others.
    QStringLiteral("CREATE INDEX AlarmsByEmployee ON ALARMS (EmployeeID, AlarmTime)"),
    // Cascades kept by the store itself, so every writer of the file gets them.
    QStringLiteral("CREATE TRIGGER ClientsCascade AFTER DELETE ON Clients BEGIN "
                   "DELETE FROM Times WHERE Client = OLD.ClientName; END"),
    QStringLiteral("CREATE TRIGGER EmployeesCascade AFTER DELETE ON Employees BEGIN "
                   "DELETE FROM Times WHERE EmployeeID = OLD.EmployeeID; "
                   "DELETE FROM ALARMS WHERE EmployeeID = OLD.EmployeeID; END"),
};

} // namespace

void create(const Database &db)
{
    db.inTransaction([&db] {
        for (const QString &statement : kCreate)
            db.run(statement);
        db.run(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    });
}

void verify(const Database &db)
{
    const int version = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > Database::kSchemaVersion)
        throw AppError(ErrorCode::SchemaTooNew);
    for (const QString &table : kTables) {
        const QVariant found = db.scalar(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {table});
        if (!found.isValid())
            throw AppError(ErrorCode::NotADatabase,
                           QStringLiteral("The table %1 is missing.").arg(table));
        // Reads the table itself (not an index): a damaged table fails here, before any write.
        db.scalar(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(table));
    }
}

} // namespace tempolog::schema
