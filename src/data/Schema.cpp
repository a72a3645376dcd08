#include "data/Schema.h"

#include "data/Database.h"

#include <QStringList>

namespace tempolog::schema {
namespace {

const QStringList kTables = { QStringLiteral("Times"), QStringLiteral("Employees"),
    QStringLiteral("Clients"), QStringLiteral("ALARMS") };

const QString kEmployeeClientIndex = QStringLiteral(
    "CREATE INDEX TimesByEmployeeClient ON Times (EmployeeID, ClientKey, [Start Time], ID)");
const QString kClientKeyIndex
    = QStringLiteral("CREATE INDEX TimesByClientKey ON Times (ClientKey)");
// One row per task: a task saved again (a retried save, a record offered after
// its save) finds its row. Rows of other programs may leave the key empty.
const QString kTaskKeyIndex
    = QStringLiteral("CREATE UNIQUE INDEX TimesByTaskKey ON Times (TaskKey) WHERE TaskKey <> ''");
// An employee's alarms, and those of one minute among them without reading the others.
const QString kAlarmsIndex
    = QStringLiteral("CREATE INDEX AlarmsByEmployee ON ALARMS (EmployeeID, AlarmTime)");

// Field names are those of the system; the bracketed ones hold blanks.
const QStringList kCreate = {
    QStringLiteral(
        "CREATE TABLE Times ("
        "ID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID INTEGER, Client TEXT, "
        "Project TEXT, Task TEXT, DateToday TEXT, [Start Time] TEXT, "
        "[End Time] TEXT, Hours REAL, Billable INTEGER NOT NULL DEFAULT 0, ClientKey TEXT, "
        "TaskKey TEXT)"),
    QStringLiteral("CREATE TABLE Employees ("
                   "EmployeeID INTEGER PRIMARY KEY AUTOINCREMENT, LastName TEXT, FirstName TEXT, "
                   "HireDate TEXT, Birthdate TEXT, Street TEXT, City TEXT, State TEXT, ZIP TEXT, "
                   "Phone TEXT, [Social Security] TEXT, PayRate REAL, Notes TEXT)"),
    QStringLiteral("CREATE TABLE Clients ("
                   "ClientName TEXT NOT NULL UNIQUE COLLATE NOCASE, Street TEXT, Suite TEXT, "
                   "City TEXT, State TEXT, ZIP TEXT, [Contact First] TEXT, [Contact Last] TEXT, "
                   "Voice TEXT, Extension TEXT, FAX TEXT, Beeper TEXT, Car TEXT, [e-Mail] TEXT, "
                   "HourlyRate REAL)"),
    QStringLiteral("CREATE TABLE ALARMS ("
                   "AlarmID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID INTEGER, "
                   "AlarmDescription TEXT, AlarmTime TEXT, AlarmSound TEXT, SoundName TEXT, "
                   "Recurrence INTEGER NOT NULL DEFAULT 0, WeekDay INTEGER NOT NULL DEFAULT 0, "
                   "MonthDay INTEGER NOT NULL DEFAULT 0)"),
    // The latest row overall, an employee's latest, an employee's latest for a client.
    QStringLiteral("CREATE INDEX TimesByStart ON Times ([Start Time], ID)"),
    QStringLiteral("CREATE INDEX TimesByEmployee ON Times (EmployeeID, [Start Time], ID)"),
    kEmployeeClientIndex,
    // Date ranges of the hours list and the report, and the client cascades.
    QStringLiteral("CREATE INDEX TimesByDate ON Times (DateToday)"),
    QStringLiteral("CREATE INDEX TimesByClient ON Times (Client)"),
    kClientKeyIndex,
    kTaskKeyIndex,
    // Every list of employees, sorted as a person reads it: case does not count.
    QStringLiteral("CREATE INDEX EmployeesByName ON Employees "
                   "(LastName COLLATE NOCASE, FirstName COLLATE NOCASE)"),
    kAlarmsIndex,
    // Cascades kept by the store itself, so every writer of the file gets them.
    QStringLiteral("CREATE TRIGGER ClientsCascade AFTER DELETE ON Clients BEGIN "
                   "DELETE FROM Times WHERE Client = OLD.ClientName; END"),
    QStringLiteral("CREATE TRIGGER EmployeesCascade AFTER DELETE ON Employees BEGIN "
                   "DELETE FROM Times WHERE EmployeeID = OLD.EmployeeID; "
                   "DELETE FROM ALARMS WHERE EmployeeID = OLD.EmployeeID; END"),
};

// Kept by this program's connection only, since they call its client_key():
// every Times row carries its client's key, and deleting a client deletes its
// Times rows whatever the case of their Client (the file's own trigger, which
// every writer gets, deletes those of exactly the name).
const QStringList kConnectionTriggers = {
    // A writer that gives the key itself (TimesTable, the import) costs no second write.
    QStringLiteral("CREATE TEMP TRIGGER TimesClientKeyOnInsert AFTER INSERT ON Times "
                   "WHEN NEW.ClientKey IS NOT client_key(NEW.Client) BEGIN "
                   "UPDATE Times SET ClientKey = client_key(NEW.Client) WHERE ID = NEW.ID; END"),
    QStringLiteral("CREATE TEMP TRIGGER TimesClientKeyOnUpdate AFTER UPDATE OF Client ON Times "
                   "BEGIN UPDATE Times SET ClientKey = client_key(NEW.Client) WHERE ID = NEW.ID; "
                   "END"),
    QStringLiteral("CREATE TEMP TRIGGER ClientsCascadeAnyCase AFTER DELETE ON Clients BEGIN "
                   "DELETE FROM Times WHERE ClientKey = client_key(OLD.ClientName); END"),
};

bool hasColumn(const Database &db, const QString &table, const QString &column)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
            { table, column })
        .isValid();
}

// Rows another program added without the key get it (the lookup is indexed).
void fillMissingClientKeys(Database &db)
{
    const QString missing = QStringLiteral("ClientKey IS NULL AND Client IS NOT NULL");
    if (db.scalar(QStringLiteral("SELECT 1 FROM Times WHERE %1 LIMIT 1").arg(missing)).isValid())
        db.write(QStringLiteral("UPDATE Times SET ClientKey = client_key(Client) WHERE %1")
                     .arg(missing));
}

// Version 1 (or a file another tool made) gains the client key and its indexes, and the
// alarms' index takes the time of day.
void addClientKeys(Database &db)
{
    if (!hasColumn(db, QStringLiteral("Times"), QStringLiteral("ClientKey")))
        db.write(QStringLiteral("ALTER TABLE Times ADD COLUMN ClientKey TEXT"));
    db.write(QStringLiteral("UPDATE Times SET ClientKey = client_key(Client)"));
    db.write(QStringLiteral("DROP INDEX IF EXISTS TimesByEmployeeClient"));
    db.write(kEmployeeClientIndex);
    db.write(QStringLiteral("DROP INDEX IF EXISTS TimesByClientKey"));
    db.write(kClientKeyIndex);
    if (hasColumn(db, QStringLiteral("ALARMS"), QStringLiteral("AlarmTime"))) {
        db.write(QStringLiteral("DROP INDEX IF EXISTS AlarmsByEmployee"));
        db.write(kAlarmsIndex);
    }
}

// Version 2 gains the task key; the rows saved before it have none.
void addTaskKeys(Database &db)
{
    if (!hasColumn(db, QStringLiteral("Times"), QStringLiteral("TaskKey")))
        db.write(QStringLiteral("ALTER TABLE Times ADD COLUMN TaskKey TEXT"));
    db.write(QStringLiteral("DROP INDEX IF EXISTS TimesByTaskKey"));
    db.write(kTaskKeyIndex);
}

// Version 3 gains the clients' hourly rates; every client starts without one.
void addHourlyRates(Database &db)
{
    if (!hasColumn(db, QStringLiteral("Clients"), QStringLiteral("HourlyRate")))
        db.write(QStringLiteral("ALTER TABLE Clients ADD COLUMN HourlyRate REAL"));
}

} // namespace

void create(Database &db)
{
    db.inTransaction([&db] {
        for (const QString &statement : kCreate)
            db.write(statement);
        db.write(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    });
}

void verify(const Database &db)
{
    const int version = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (version > Database::kSchemaVersion)
        throw AppError(ErrorCode::SchemaTooNew);
    for (const QString &table : kTables) {
        const QVariant found = db.scalar(
            QStringLiteral(
                "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            { table });
        if (!found.isValid())
            throw AppError(
                ErrorCode::NotADatabase, QStringLiteral("The table %1 is missing.").arg(table));
        // Reads the table itself (not an index): a damaged table fails here, before any write.
        db.scalar(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(table));
    }
}

void upgrade(Database &db)
{
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() >= Database::kSchemaVersion) {
        fillMissingClientKeys(db);
        return;
    }
    db.inTransaction([&db] {
        const int version = db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
        if (version < 2)
            addClientKeys(db);
        if (version < 3)
            addTaskKeys(db);
        addHourlyRates(db);
        db.write(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    });
}

void addConnectionTriggers(Database &db)
{
    for (const QString &trigger : kConnectionTriggers)
        db.write(trigger);
}

QString counterOf(const QString &table)
{
    static const QList<std::pair<QString, QString>> counters = {
        { QStringLiteral("Times"), QStringLiteral("ID") },
        { QStringLiteral("Employees"), QStringLiteral("EmployeeID") },
        { QStringLiteral("ALARMS"), QStringLiteral("AlarmID") },
    };
    for (const auto &[name, counter] : counters)
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return counter;
    return QStringLiteral("rowid");
}

} // namespace tempolog::schema
