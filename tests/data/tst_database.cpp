/*
 * Exercises the SQLite-backed storage layer through its public calls: creating, opening and
 * upgrading the file, the rules the schema enforces, the lookups, and the errors reported when a
 * file is missing, damaged or not writable. Each test builds its own database, fills it with the
 * small helpers or raw SQL, acts through the table and store types, then reads back with plain
 * queries so that the result is judged by what was stored. Upgrade tests first produce an older
 * file, either statement by statement or by undoing parts of a new one, close it, and only then
 * open it. Failure tests expect an AppError with a particular code and often compare the file's
 * bytes or the directory's entries as well.
 */
#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/EmployeesTable.h"
#include "data/RecordSource.h"
#include "data/TimesSelection.h"
#include "data/TimesTable.h"
#include "reference/ClientsStore.h"
#include "support/DamagedFiles.h"
#include "support/OrdinaryUser.h"
#include "support/Seed.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

using namespace tempolog;
using testing::Damage;

namespace {

QStringList fieldsOf(const Database &db, const QString &table)
{
    QSqlQuery q
        = db.read(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), { table });
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

using testing::addEmployee;

using testing::addClient;

// Sets only the employee, client and start; the day, end, hours and task key keep the defaults of
// TimeEntry. With no task key, repeated calls with equal arguments add separate rows. The employee
// need not exist in Employees: many tests pass a bare 1.
qint64 addTime(Database &db, std::optional<qint64> employee, const QString &client,
    const std::optional<QDateTime> &start)
{
    TimeEntry e;
    e.employeeId = employee;
    e.client = client;
    e.start = start;
    return TimesTable::insert(db, e);
}

// Meant for statements that yield one number. A null or missing value would also read as 0 here,
// so an expected 0 proves something only with a COUNT, which gives a row even when nothing
// matches.
qint64 countOf(const Database &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toLongLong();
}

// The query plan's lines for a statement, joined.
QString planOf(const Database &db, const QString &sql, const QVariantList &values)
{
    // EXPLAIN QUERY PLAN only describes how the statement would run. A DELETE taken from a trigger
    // can therefore be passed in without losing any rows.
    QSqlQuery q = db.read(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    QStringList lines;
    // Column 3 holds the readable detail, such as the scan or search and its index; the columns
    // before it only number the steps of the plan.
    while (q.next())
        lines.append(q.value(3).toString());
    // One step per line matters to lookupsAreServedByAnIndex, whose pattern looks for a table name
    // at the end of a line.
    return lines.join(QLatin1Char('\n'));
}

// The statements a cascade trigger runs, with its OLD value as a parameter.
QStringList triggerStatements(const Database &db, const QString &trigger)
{
    // A trigger may live in the file or only in the connection's temporary schema, so both
    // catalogues are searched. The name is given twice because each question mark is a parameter
    // of its own. If neither has it, the text is empty and so is the resulting list, which the
    // caller checks for.
    const QString sql
        = db.scalar(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ? "
                               "UNION ALL SELECT sql FROM sqlite_temp_master "
                               "WHERE type = 'trigger' AND name = ?"),
                { trigger, trigger })
              .toString();
    // Takes the first BEGIN and the last END, so an END that closes a CASE inside the body does
    // not cut it short. The 5 is the length of BEGIN, left out of both the start and the length.
    const qsizetype begin = sql.indexOf(QLatin1String("BEGIN"), 0, Qt::CaseInsensitive);
    const qsizetype end = sql.lastIndexOf(QLatin1String("END"), -1, Qt::CaseInsensitive);
    QString body = sql.mid(begin + 5, end - begin - 5);
    // OLD and NEW have no meaning outside a trigger, so each reference becomes a parameter. The
    // body "DELETE FROM Times WHERE Client = OLD.ClientName;" becomes "DELETE FROM Times WHERE
    // Client = ?". Only plain column names match; a bracketed one such as OLD.[Start Time] would
    // stay as it is.
    body.replace(QRegularExpression(QStringLiteral("(OLD|NEW)\\.\\w+")), QStringLiteral("?"));
    QStringList statements;
    // The split knows nothing of SQL strings, so a trigger body with a semicolon inside a literal
    // would come apart in the wrong place. The blank piece after the last semicolon is dropped.
    for (const QString &s : body.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            statements.append(s.trimmed());
    return statements;
}

// Runs the work on a connection of its own in another thread, as another copy
// of the program would; returns the first error it met, empty when none.
std::thread onOwnConnection(
    const QString &path, QString &firstError, std::function<void(Database &)> work)
{
    // The path is copied and the work moved into the thread, but firstError is held by reference.
    // The caller's string must outlive the thread and may be read only after join, since nothing
    // else orders the two threads' access to it.
    return std::thread([path, &firstError, work = std::move(work)] {
        // An exception that left the thread's function would end the whole process, so an AppError
        // is turned into text here. It also ends the work, which is why there is at most one error
        // to report.
        try {
            // Opened inside the thread because a Qt SQL connection may be used only by the thread
            // that created it.
            const auto db = Database::open(path);
            work(*db);
        } catch (const AppError &error) {
            firstError = QStringLiteral("%1 %2").arg(error.number()).arg(error.description());
        }
    });
}

// A database file as the first version of the program wrote it.
void writeFirstVersionFile(const QString &path)
{
    // The inner block ends the lives of the connection handle and the query before removeDatabase
    // is called with this name; Qt warns when a connection is removed while still in use.
    const QString name = QStringLiteral("first version");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // One exec for each statement, as the SQLite driver runs a single statement at a time; the
        // trigger counts as one despite its inner semicolon. This schema has no ClientKey, TaskKey
        // or HourlyRate, and its cascade compares client names exactly. Those are the differences
        // the upgrade tests look at.
        for (const char *statement :
            { "CREATE TABLE Times (ID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID INTEGER, "
              "Client TEXT, Project TEXT, Task TEXT, DateToday TEXT, [Start Time] TEXT, "
              "[End Time] TEXT, Hours REAL, Billable INTEGER NOT NULL DEFAULT 0)",
                "CREATE TABLE Employees (EmployeeID INTEGER PRIMARY KEY AUTOINCREMENT, "
                "LastName TEXT, FirstName TEXT)",
                "CREATE TABLE Clients (ClientName TEXT NOT NULL UNIQUE COLLATE NOCASE)",
                "CREATE TABLE ALARMS (AlarmID INTEGER PRIMARY KEY AUTOINCREMENT, EmployeeID "
                "INTEGER)",
                "CREATE INDEX TimesByEmployeeClient ON Times (EmployeeID, Client, [Start Time], "
                "ID)",
                "CREATE INDEX TimesByClient ON Times (Client)",
                "CREATE TRIGGER ClientsCascade AFTER DELETE ON Clients BEGIN "
                "DELETE FROM Times WHERE Client = OLD.ClientName; END",
                "PRAGMA user_version = 1" })
            QVERIFY2(q.exec(QString::fromUtf8(statement)), statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one. The class has no data members, so tests share nothing through it
// and can be run singly or in another order. A helper such as pathIn has to stay outside the slots
// section or it would be taken for a test.
class DatabaseTest : public QObject {
    Q_OBJECT

    QString pathIn(const QTemporaryDir &dir, const QString &name = Database::kFileName) const
    {
        // Only builds the path; nothing is created or checked. Without a name it gives the file
        // name the program itself uses, which the tests with side files rely on.
        return QDir(dir.path()).filePath(name);
    }

private Q_SLOTS:
    void createGivesTheFullSchema_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        // A plain literal streamed into a row is stored as a QString, so it fits a QString column.
        // The order of the fields in these lists does not matter, because the test sorts both
        // sides.
        QTest::newRow("Times") << "Times"
                               << QStringList { "ID", "EmployeeID", "Client", "Project", "Task",
                                      "DateToday", "Start Time", "End Time", "Hours", "Billable",
                                      "ClientKey", "TaskKey" };
        QTest::newRow("Employees") << "Employees"
                                   << QStringList { "EmployeeID", "LastName", "FirstName",
                                          "HireDate", "Birthdate", "Street", "City", "State", "ZIP",
                                          "Phone", "Social Security", "PayRate", "Notes" };
        QTest::newRow("Clients") << "Clients"
                                 << QStringList { "ClientName", "Street", "Suite", "City", "State",
                                        "ZIP", "Contact First", "Contact Last", "Voice",
                                        "Extension", "FAX", "Beeper", "Car", "e-Mail",
                                        "HourlyRate" };
        QTest::newRow("ALARMS") << "ALARMS"
                                << QStringList { "AlarmID", "EmployeeID", "AlarmDescription",
                                       "AlarmTime", "AlarmSound", "SoundName", "Recurrence",
                                       "WeekDay", "MonthDay" };
    }

    void createGivesTheFullSchema()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        // Declared before the database and therefore destroyed after it: the connection is closed
        // by the time the directory is removed. The other tests keep the same order.
        QTemporaryDir dir;
        const auto db = Database::create(pathIn(dir));
        QStringList actual = fieldsOf(*db, table);
        // Sorting both lists makes this a comparison of contents. A missing, additional or
        // misspelt column fails; a column that sits in another position does not.
        actual.sort();
        fields.sort();
        QCOMPARE(actual, fields);
        // A new file must already carry the current version number, so that it is not mistaken for
        // an older one.
        QCOMPARE(
            db->scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
    }

    void namesWithBlanksAreQueried_data() { testing::addStoreColumn(); }

    void namesWithBlanksAreQueried()
    {
        NEW_STORE(db);
        // Names with a blank or a hyphen go in double quotes, text in single quotes. Reading the
        // values back matters: SQLite can take a double-quoted name that fits no column as a
        // string, and the query would then return the column's name instead of failing.
        db->write(QStringLiteral("INSERT INTO Employees (LastName, FirstName, \"Social Security\") "
                                 "VALUES ('Smith', 'Anne', '123-45-6789')"));
        db->write(
            QStringLiteral("INSERT INTO Clients (ClientName, \"Contact First\", \"Contact Last\", "
                           "\"e-Mail\") VALUES ('Acme', 'Bob', 'Jones', 'bob@acme.example')"));
        db->write(QStringLiteral("INSERT INTO Times (\"Start Time\", \"End Time\") VALUES "
                                 "('2026-12-18 09:00:00', '2026-12-18 10:00:00')"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"Social Security\" FROM Employees")).toString(),
            QStringLiteral("123-45-6789"));
        QCOMPARE(db->scalar(QStringLiteral(
                                "SELECT \"Contact First\" || ' ' || \"Contact Last\" || ' ' || "
                                "\"e-Mail\" FROM Clients"))
                     .toString(),
            QStringLiteral("Bob Jones bob@acme.example"));
        // Uses one such name as the result and another as the sort key, so both positions in a
        // statement are covered.
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT \"End Time\" FROM Times ORDER BY \"Start Time\""))
                .toString(),
            QStringLiteral("2026-12-18 10:00:00"));
    }

    void countersAndDefaults_data() { testing::addStoreColumn(); }

    void countersAndDefaults()
    {
        NEW_STORE(db);
        // A new alarm is saved without its recurrence fields.
        db->write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, AlarmTime) "
                                 "VALUES (1, 'Call back', '16:50')"));
        QSqlQuery q
            = db->read(QStringLiteral("SELECT AlarmID, Recurrence, WeekDay, MonthDay FROM ALARMS"));
        // next() has to be called before any value is read, as a fresh query stands before its
        // first row.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 1);
        // Fields 1 to 3 are Recurrence, WeekDay and MonthDay. The null check stands apart from the
        // comparison because toInt() turns a null into 0 too, so a missing default would otherwise
        // pass.
        for (int field = 1; field <= 3; ++field) {
            QVERIFY(!q.value(field).isNull());
            QCOMPARE(q.value(field).toInt(), 0);
        }
        // Created before the rows are added and used again afterwards: isEmpty() and byId() must
        // look at the database on each call and not at something remembered from construction.
        const TimesTable times(*db);
        QVERIFY(times.isEmpty());
        const qint64 first = TimesTable::insertBlank(*db);
        const qint64 second = TimesTable::insertBlank(*db);
        QVERIFY(first > 0);
        // Two inserts in a row get neighbouring numbers. Later tests rely on a higher ID meaning a
        // row added later.
        QCOMPARE(second, first + 1);
        QVERIFY(!times.isEmpty());
        const std::optional<TimeEntry> blank = times.byId(first);
        QVERIFY(blank);
        // Fields nobody has filled must come back as absent, not as zero or an invalid date.
        // Billable has no absent state and reads as false.
        QVERIFY(!blank->employeeId && !blank->start && !blank->end && !blank->hours
            && !blank->dateToday);
        QCOMPARE(blank->billable, false);
    }

    void clientNamesAreUniqueIgnoringCase_data()
    {
        // The store column is declared here by hand because the test needs further columns.
        // storeRow takes the store and the case name, and the row then streams only the values
        // after the store; they have to follow the order of addColumn.
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        for (const QString &store : testing::stores()) {
            testing::storeRow(store, "same") << "Acme" << true;
            testing::storeRow(store, "upper case") << "ACME" << true;
            testing::storeRow(store, "lower case") << "acme" << true;
            // The counterexample: a name that merely begins like the first one is a different
            // client and must be accepted.
            testing::storeRow(store, "another name") << "Acme Ltd" << false;
        }
    }

    void clientNamesAreUniqueIgnoringCase()
    {
        QFETCH(QString, second);
        QFETCH(bool, refused);
        NEW_STORE(db);
        addClient(*db, QStringLiteral("Acme"));
        // Both outcomes share this block. The check after the insert is reached only if the write
        // went through, the one in the handler only if it was refused, so a wrong result fails on
        // either path.
        try {
            addClient(*db, second);
            QVERIFY(!refused);
        } catch (const AppError &error) {
            QVERIFY(refused);
            QCOMPARE(error.code(), ErrorCode::DuplicateValue);
        }
        // Counts afterwards to show that a refused insert left no row behind: 1 name if refused,
        // otherwise 2.
        QCOMPARE(ClientsTable(*db).names().size(), refused ? 1 : 2);
    }

    void refusedWritesSayWhichRule_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("statement");
        // The code is kept as an int because the test compares it with error.number().
        QTest::addColumn<int>("code");
        for (const QString &store : testing::stores()) {
            testing::storeRow(store, "name in use")
                << "INSERT INTO Clients (ClientName) VALUES ('Acme')"
                << int(ErrorCode::DuplicateValue);
            testing::storeRow(store, "name left empty")
                << "INSERT INTO Clients (ClientName) VALUES (NULL)"
                << int(ErrorCode::RequiredValue);
            // A clash on the primary key has to give the same code as a clash on a unique name,
            // although SQLite itself tells the two apart.
            testing::storeRow(store, "counter in use")
                << "INSERT INTO Times (ID) VALUES (1)" << int(ErrorCode::DuplicateValue);
        }
    }

    void refusedWritesSayWhichRule()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        NEW_STORE(db);
        addClient(*db, QStringLiteral("Acme"));
        // Sets the ID explicitly so that the later statement surely collides with it, whatever the
        // counter would have given.
        db->write(QStringLiteral("INSERT INTO Times (ID) VALUES (1)"));
        try {
            db->write(statement);
            // Reached only if the write succeeded. QFAIL records the failure and returns from the
            // test.
            QFAIL("the write was not refused");
        } catch (const AppError &error) {
            QCOMPARE(error.number(), code);
        }
    }

    void deletingAnEmployeeDeletesTheirTimesAndAlarms_data() { testing::addStoreColumn(); }

    void deletingAnEmployeeDeletesTheirTimesAndAlarms()
    {
        NEW_STORE(db);
        const qint64 anne = addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        const qint64 bob = addEmployee(*db, QStringLiteral("Jones"), QStringLiteral("Bob"));
        const QDateTime start(QDate(2026, 12, 18), QTime(9, 0));
        // Anne gets three entries, at 9, 10 and 11 o'clock, and two alarms; Bob gets one of each.
        // His rows show that the cascade keeps to the deleted employee and does not empty the
        // tables.
        for (int i = 0; i < 3; ++i)
            addTime(*db, anne, QStringLiteral("Acme"), start.addSecs(i * 3600));
        addTime(*db, bob, QStringLiteral("Acme"), start);
        for (const qint64 id : { anne, anne, bob })
            db->write(
                QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription) VALUES (?, 'x')"),
                { id });

        // Only the employee is deleted here. The times and alarms have to go through the
        // database's own cascade, so the rule holds for any statement that deletes an employee.
        db->write(QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"), { anne });

        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE EmployeeID = ?"),
                     { anne }),
            0);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM ALARMS WHERE EmployeeID = ?"),
                     { anne }),
            0);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE EmployeeID = ?"),
                     { bob }),
            1);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM ALARMS WHERE EmployeeID = ?"),
                     { bob }),
            1);
    }

    void deletingAClientDeletesTheTimesWithThatClient_data() { testing::addStoreColumn(); }

    void deletingAClientDeletesTheTimesWithThatClient()
    {
        NEW_STORE(db);
        const qint64 anne = addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        // The second name holds an apostrophe, double quotes, a comma and an ampersand. It would
        // break a statement built by pasting names into SQL, so it is bound as a value throughout.
        for (const QString &name :
            { QStringLiteral("Acme"), QStringLiteral("O'Brien, \"Quoted\" & Co") })
            addClient(*db, name);
        const QDateTime start(QDate(2026, 12, 18), QTime(9, 0));
        addTime(*db, anne, QStringLiteral("Acme"), start);
        addTime(*db, anne, QStringLiteral("O'Brien, \"Quoted\" & Co"), start);
        addTime(*db, anne, QStringLiteral("O'Brien, \"Quoted\" & Co"), start.addSecs(60));

        db->write(QStringLiteral("DELETE FROM Clients WHERE ClientName = ?"),
            { QStringLiteral("O'Brien, \"Quoted\" & Co") });

        // Three entries less the two under the quoted name leave 1, and the next check makes sure
        // that the remaining one is Acme's.
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 1);
        QCOMPARE(
            countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE Client = 'Acme'")), 1);
        QCOMPARE(ClientsTable(*db).names(), QStringList { QStringLiteral("Acme") });
    }

    // A client's entries are found, selected and deleted under its name in any case.
    void clientEntriesMatchInAnyCase_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("client");
        // "client" is the name as the Clients table has it, "recorded" the text stored in the time
        // entry, and "same" whether the two count as one client.
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<bool>("same");
        for (const QString &store : testing::stores()) {
            testing::storeRow(store, "exactly") << "Acme"
                                                << "Acme" << true;
            testing::storeRow(store, "ASCII case") << "Acme"
                                                   << "aCME" << true;
            // SQLite's own NOCASE folds only the letters A to Z, so this pair matches only if the
            // key is folded with Unicode rules.
            testing::storeRow(store, "umlaut")
                << QStringLiteral("Müller") << QStringLiteral("MÜLLER") << true;
            // Lower-casing is not enough here: a sigma at the end of a word has a form of its own,
            // ς, while the capital Σ lowers to σ letter by letter. Case folding brings all three
            // to the same letter.
            testing::storeRow(store, "Greek final sigma")
                << QStringLiteral("ΣΟΦΊΑΣ") << QStringLiteral("σοφίας") << true;
            // These letters take two UTF-16 units each. Folding one unit at a time would leave
            // them unchanged and the names would not match.
            testing::storeRow(store, "outside the BMP")
                << QStringLiteral("𐐀 Co") << QStringLiteral("𐐨 Co") << true;
            testing::storeRow(store, "another name") << "Acme"
                                                     << "Acme Ltd" << false;
            // Only case is ignored. An accent makes another name, so ü and u must stay apart.
            testing::storeRow(store, "no accent")
                << QStringLiteral("Müller") << QStringLiteral("Muller") << false;
        }
    }

    void clientEntriesMatchInAnyCase()
    {
        QFETCH(QString, client);
        QFETCH(QString, recorded);
        QFETCH(bool, same);
        NEW_STORE(db);
        const qint64 anne = addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        addClient(*db, client);
        const QDateTime start(QDate(2026, 12, 18), QTime(9, 0));
        // This entry starts an hour later than the one under test. A lookup that took the
        // employee's newest entry without regard to the client would return it, and a cascade that
        // went too far would delete it.
        addTime(*db, anne, QStringLiteral("Other"), start.addSecs(3600));
        const qint64 entry = addTime(*db, anne, recorded, start);
        // addTime leaves this field unset. The day is filled in so that the rows lie within the
        // selection below by their day as well as by their start.
        db->write(QStringLiteral("UPDATE Times SET DateToday = '2026-12-18'"));

        // Looks up by the listed name, while the row holds the recorded one. The test goes on to
        // use the same pair for the selection and the cascade, so the three must agree on what is
        // the same client.
        const std::optional<TimeEntry> latest
            = TimesTable(*db).latestForEmployeeAndClient(anne, client);
        QCOMPARE(latest.has_value(), same);
        if (latest)
            QCOMPARE(latest->client, recorded); // the stored text as it is

        TimesSelection selection;
        selection.client = client;
        selection.start = start.addDays(-1);
        selection.end = start.addDays(1);
        // The condition's text and its values belong together: the placeholders in the one are
        // filled in order from the other. The range of a day on either side makes the client the
        // only thing that decides the count.
        const SelectionCondition condition = conditionFor(selection);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE ") + condition.sql,
                     condition.values),
            same ? 1 : 0);

        db->write(QStringLiteral("DELETE FROM Clients WHERE ClientName = ?"), { client });
        // Asks for the entry by its ID, which says whether that very row is gone, not merely how
        // many are left.
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE ID = ?"), { entry }),
            same ? 0 : 1);
        QCOMPARE(
            countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE Client = 'Other'")), 1);
    }

    // The key follows the name when a row's client is changed.
    void clientKeyFollowsAChangedClient_data() { testing::addStoreColumn(); }

    void clientKeyFollowsAChangedClient()
    {
        NEW_STORE(db);
        const qint64 anne = addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        // The start is an invalid date on purpose; with a single row for the employee there is
        // nothing to sort, and the lookup must find it all the same.
        const qint64 entry = addTime(*db, anne, QStringLiteral("Acme"), QDateTime());
        // Changes the name with plain SQL, past TimesTable. The key must be renewed by the
        // database itself, or any other statement that edits Client would leave the old key
        // behind.
        db->write(QStringLiteral("UPDATE Times SET Client = ? WHERE ID = ?"),
            { QStringLiteral("ÆON Ltd"), entry });
        // The key is the folded name: "ÆON Ltd" becomes "æon ltd", including the letter outside
        // ASCII.
        QCOMPARE(db->scalar(QStringLiteral("SELECT ClientKey FROM Times WHERE ID = ?"), { entry })
                     .toString(),
            QStringLiteral("æon ltd"));
        QVERIFY(TimesTable(*db).latestForEmployeeAndClient(anne, QStringLiteral("æon LTD")));
        // The old name must no longer lead to the row, which it would if the key had stayed as
        // first written.
        QVERIFY(!TimesTable(*db).latestForEmployeeAndClient(anne, QStringLiteral("Acme")));
    }

    // A file of the first version, or rows another program added without the
    // key, are given their keys when the file is opened.
    void openGivesEveryEntryItsClientKey_data()
    {
        QTest::addColumn<bool>("firstVersion");
        QTest::newRow("first version") << true;
        QTest::newRow("rows added by another program") << false;
    }

    void openGivesEveryEntryItsClientKey()
    {
        QFETCH(bool, firstVersion);
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        if (firstVersion)
            writeFirstVersionFile(path);
        else
            Database::create(path);
        {
            // A bare Qt connection, which has nothing that Database sets up on its own
            // connections. In the second case the file was made by Database::create, whose result
            // was dropped at once, so that connection is closed before this one begins.
            QSqlDatabase other = QSqlDatabase::addDatabase(
                QStringLiteral("QSQLITE"), QStringLiteral("another program"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            // One row with a name in capitals and an umlaut, and one with no client at all. The
            // second shows that a missing key is right for some rows and must not stop the file
            // from opening.
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO Times (EmployeeID, Client, [Start Time]) VALUES "
                "(1, 'MÜLLER', '2026-12-18 09:00:00'), (1, NULL, '2026-12-18 08:00:00')")));
            other.close();
        }
        // Called after the block so that neither the connection handle nor the query exists any
        // more.
        QSqlDatabase::removeDatabase(QStringLiteral("another program"));

        // The open does the work under test: it brings the version up to date if needed and fills
        // in missing keys before the caller sees the database.
        const auto db = Database::open(path);
        QCOMPARE(
            db->scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
        QCOMPARE(db->scalar(QStringLiteral("SELECT ClientKey FROM Times WHERE Client = 'MÜLLER'"))
                     .toString(),
            QStringLiteral("müller"));
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE ClientKey IS NULL")),
            1); // the row without a client
        QVERIFY(TimesTable(*db).latestForEmployeeAndClient(1, QStringLiteral("Müller")));
        // The client is listed as "Müller" while the entry says "MÜLLER". An exact cascade such as
        // the first version's would leave the entry alone, so the final count of 1, the row
        // without a client, shows that the cascade ignoring case is in place after the open.
        addClient(*db, QStringLiteral("Müller"));
        db->write(QStringLiteral("DELETE FROM Clients"));
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 1);
    }

    void lookupsAreServedByAnIndex_data()
    {
        QTest::addColumn<QString>("statement"); // a trigger name, or the SQL itself
        QTest::newRow("latest row")
            << "SELECT * FROM Times ORDER BY [Start Time] DESC, ID DESC LIMIT 1";
        QTest::newRow("client cascade") << "ClientsCascade";
        QTest::newRow("client cascade in any case") << "ClientsCascadeAnyCase";
        QTest::newRow("client key of a new row") << "TimesClientKeyOnInsert";
        QTest::newRow("client key of a changed row") << "TimesClientKeyOnUpdate";
        QTest::newRow("rows without a client key") << "SELECT 1 FROM Times WHERE ClientKey IS NULL "
                                                      "AND Client IS NOT NULL LIMIT 1";
        QTest::newRow("employee cascade") << "EmployeesCascade";
        QTest::newRow("an employee's latest") << "SELECT Client FROM Times WHERE EmployeeID = ? "
                                                 "ORDER BY [Start Time] DESC, ID DESC LIMIT 1";
        QTest::newRow("an employee's latest for a client")
            << "SELECT Project FROM Times WHERE EmployeeID = ? AND ClientKey = ? "
               "ORDER BY [Start Time] DESC, ID DESC LIMIT 1";
        QTest::newRow("an employee's alarms of one minute")
            << "SELECT AlarmID FROM ALARMS WHERE EmployeeID = ? AND AlarmTime >= ? "
               "AND AlarmTime < ? ORDER BY AlarmID";
        // Takes the statement from conditionFor itself, so a change there is checked against the
        // indexes without this test being edited. Only the text is used; the test supplies
        // placeholder values of its own.
        TimesSelection selection;
        selection.client = QStringLiteral("Acme");
        selection.start = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        selection.end = QDateTime(QDate(2026, 1, 31), QTime(23, 59));
        QTest::newRow("a client's entries of a range")
            << QStringLiteral("SELECT ID FROM Times WHERE ") + conditionFor(selection).sql;
    }

    void lookupsAreServedByAnIndex()
    {
        QFETCH(QString, statement);
        QTemporaryDir dir;
        const auto db = Database::create(pathIn(dir));
        // Enough rows and statistics that the planner prefers an index for a reason.
        const qint64 anne = addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        // One transaction around the 500 inserts, as otherwise each would be committed to disk by
        // itself.
        db->transaction();
        // Seven employees and thirteen clients, whose remainders combine into 91 different pairs,
        // so each pair has 5 or 6 of the 500 rows. The starts are ten minutes apart and all
        // different. No single value covers much of the table, which makes an index worthwhile.
        for (int i = 0; i < 500; ++i)
            addTime(*db, anne + i % 7, QStringLiteral("Client %1").arg(i % 13),
                QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addSecs(i * 600));
        db->commit();
        // Collects the statistics the planner uses to weigh an index; it has to come after the
        // rows are in.
        db->write(QStringLiteral("ANALYZE"));

        QStringList statements = { statement };
        // A row gives either a trigger's name or SQL. A statement contains a blank and the trigger
        // names do not, so the blank decides. A trigger is then checked statement by statement.
        if (!statement.contains(QLatin1Char(' ')))
            statements = triggerStatements(*db, statement);
        // Guards the loop below, which would pass without checking anything if the trigger were
        // missing or renamed.
        QVERIFY(!statements.isEmpty());
        for (const QString &sql : statements) {
            // One value for each question mark. What they are does not matter, since the plan is
            // made without running the statement.
            const QVariantList values(sql.count(QLatin1Char('?')), QVariant(1));
            const QString plan = planOf(*db, sql, values);
            // Any of three forms will do: an index, an index that already holds all the needed
            // columns, or the lookup by row number that an integer primary key gives. One such
            // step anywhere in the plan satisfies this check, so the next one rules out full
            // reads.
            QVERIFY2(plan.contains(QLatin1String("USING INDEX"))
                    || plan.contains(QLatin1String("USING COVERING INDEX"))
                    || plan.contains(QLatin1String("USING INTEGER PRIMARY KEY")),
                qPrintable(sql + QStringLiteral(" -> ") + plan));
            // A line that ends right after the table's name, as in "SCAN Times", reads the whole
            // table. "SCAN Times USING INDEX ..." is allowed: it walks the index in order, and
            // with LIMIT 1 it stops at the first row. Without the multiline option the $ would
            // match only at the end of the whole plan.
            QVERIFY2(!plan.contains(QRegularExpression(
                         QStringLiteral("SCAN \\w+$"), QRegularExpression::MultilineOption)),
                qPrintable(sql + QStringLiteral(" -> ") + plan));
        }
    }

    void latestRowByStartTime_data() { testing::addStoreColumn(); }

    void latestRowByStartTime()
    {
        NEW_STORE(db);
        const TimesTable times(*db);
        // An empty table gives no entry, and that is not an error.
        QVERIFY(!times.latest());
        // A row without a start is still returned when it is the only one; it ranks below dated
        // rows but is not left out.
        TimesTable::insertBlank(*db);
        const std::optional<TimeEntry> onlyBlank = times.latest();
        QVERIFY(onlyBlank);
        QVERIFY(!onlyBlank->start);

        const QDate day(2026, 12, 18);
        // The latest entry is added first, so neither insertion order nor the highest ID can give
        // the right answer by chance.
        const qint64 late = addTime(*db, 1, QStringLiteral("Acme"), QDateTime(day, QTime(16, 50)));
        addTime(*db, 1, QStringLiteral("Acme"), QDateTime(day, QTime(9, 5)));
        // Ten o'clock sorts after nine only by time, not as text "10:00" < "9:05".
        const qint64 ten = addTime(*db, 1, QStringLiteral("Acme"), QDateTime(day, QTime(10, 0)));
        TimesTable::insertBlank(*db); // blank rows come first, even when added last
        // Late in the evening but 400 days earlier: sorting by time of day alone would wrongly
        // choose it over 16:50.
        addTime(*db, 1, QStringLiteral("Acme"), QDateTime(day.addDays(-400), QTime(23, 0)));

        QCOMPARE(times.latest()->id, late);
        db->write(QStringLiteral("DELETE FROM Times WHERE ID = ?"), { late });
        // With 16:50 gone, 10:00 has to win over 9:05, over the blank rows and over the much older
        // evening.
        QCOMPARE(times.latest()->id, ten);
    }

    void latestOfTheSameStartIsTheLastAdded_data() { testing::addStoreColumn(); }

    void latestOfTheSameStartIsTheLastAdded()
    {
        NEW_STORE(db);
        const QDateTime start(QDate(2026, 12, 18), QTime(9, 0));
        addTime(*db, 1, QStringLiteral("Acme"), start);
        // Both starts are equal, so only the second sort key, the ID in descending order, can
        // decide. Without it the result would depend on how the rows happen to be read.
        const qint64 second = addTime(*db, 1, QStringLiteral("Beta"), start);
        QCOMPARE(TimesTable(*db).latest()->id, second);
    }

    void entryRoundTrips_data() { testing::addStoreColumn(); }

    void entryRoundTrips()
    {
        NEW_STORE(db);
        TimeEntry e;
        e.employeeId = 7;
        // The texts hold an umlaut, an ampersand, both kinds of quote, a percent sign and a
        // semicolon, which must pass through as plain data.
        e.client = QStringLiteral("Müller & Söhne, GmbH");
        e.project = QStringLiteral("It's \"big\"");
        e.task = QStringLiteral("50% done; more");
        e.dateToday = QDate(2026, 12, 18);
        e.start = QDateTime(QDate(2026, 12, 18), QTime(9, 0));
        e.end = QDateTime(QDate(2026, 12, 18), QTime(9, 50));
        // Fifty minutes are 50 / 60 of an hour, 0.83 to two places. The comparison below is exact,
        // so the number must return unrounded and unchanged.
        e.hours = 0.83;
        e.billable = true;
        const qint64 id = TimesTable::insert(*db, e);
        const std::optional<TimeEntry> back = TimesTable(*db).byId(id);
        QVERIFY(back);
        QCOMPARE(back->employeeId, e.employeeId);
        QCOMPARE(back->client, e.client);
        QCOMPARE(back->project, e.project);
        QCOMPARE(back->task, e.task);
        QCOMPARE(back->dateToday, e.dateToday);
        QCOMPARE(back->start, e.start);
        QCOMPARE(back->end, e.end);
        QCOMPARE(back->hours, e.hours);
        QCOMPARE(back->billable, true);
    }

    void aTaskIsSavedOnce_data() { testing::addStoreColumn(); }

    // A save tried again (after a lost connection, or a record offered after
    // its save) finds its row by the task key; rows without a key (another
    // program's) are each their own.
    void aTaskIsSavedOnce()
    {
        NEW_STORE(db);
        TimeEntry task;
        task.employeeId = 1;
        task.client = QStringLiteral("Acme");
        task.start = QDateTime(QDate(2026, 12, 18), QTime(9, 0));
        task.taskKey = QStringLiteral("5f0c3f1e-1d2a-4c8e-9a61-3b7d2e9c4a10");
        const TimesTable times(*db);
        // Asked before the insert as well, so that the later true is known to come from the save.
        QVERIFY(!times.hasTask(task.taskKey));
        const qint64 id = TimesTable::insert(*db, task);
        QVERIFY(id > 0);
        QVERIFY(times.hasTask(task.taskKey));
        QCOMPARE(times.byId(id)->taskKey, task.taskKey);
        // Saving the same key again returns 0 instead of throwing. Since real IDs are above 0, the
        // caller can tell "already there" from a new row, and the retry does no harm.
        QCOMPARE(TimesTable::insert(*db, task), 0);
        // The same task in every other field. It is stored twice, which shows that the key alone
        // decides whether a save is a repeat, not the employee, client or start.
        TimeEntry keyless = task;
        keyless.taskKey.clear();
        QVERIFY(TimesTable::insert(*db, keyless) > 0);
        QVERIFY(TimesTable::insert(*db, keyless) > 0);
        db->write(QStringLiteral("INSERT INTO Times (Client, TaskKey) VALUES ('Other', ''), "
                                 "('Other', '')")); // another program's empty keys
        QVERIFY(!times.hasTask(QString()));
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times WHERE TaskKey = ?"),
                     { task.taskKey }),
            1);
        // One row with the key, two from the keyless copy and two from the raw insert make 5; the
        // refused repeat added nothing.
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 5);
    }

    // A file of the version before the task key gains it; its rows have none,
    // and a new task is saved once.
    void upgradeGivesTheTaskKey()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        {
            // The block closes this connection before the file is opened again, so the upgrade
            // meets a file nobody else holds.
            const auto older = Database::create(path);
            // The index has to go first, because SQLite refuses to drop a column that an index
            // still uses.
            older->write(QStringLiteral("DROP INDEX TimesByTaskKey"));
            older->write(QStringLiteral("ALTER TABLE Times DROP COLUMN TaskKey"));
            // The version number is what marks the file as old. Only the task key is undone here:
            // Clients keeps its HourlyRate column, so an upgrade from version 2 must cope with
            // finding that column already present.
            older->write(QStringLiteral("PRAGMA user_version = 2"));
            older->write(QStringLiteral("INSERT INTO Times (Client, \"Start Time\") "
                                        "VALUES ('Acme', '2026-12-17 09:00:00')"));
        }
        const auto db = Database::open(path);
        QCOMPARE(
            db->scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
        QVERIFY(fieldsOf(*db, QStringLiteral("Times")).contains(QStringLiteral("TaskKey")));
        // The old row has a null in the new column, which reads back as an empty key.
        QCOMPARE(TimesTable(*db).latest()->taskKey, QString());
        TimeEntry task;
        task.start = QDateTime(QDate(2026, 12, 18), QTime(9, 0));
        task.taskKey = QStringLiteral("k1");
        // Once for a new row, once for the repeat that returns 0. The upgraded file must therefore
        // refuse repeats just as a new one does, which takes more than adding the column. With the
        // old row the count comes to 2.
        QVERIFY(TimesTable::insert(*db, task) > 0);
        QCOMPARE(TimesTable::insert(*db, task), 0);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 2);
    }

    // Every older version gains the clients' hourly rates, none of them set,
    // with what the versions between brought (the task key of version 3).
    void upgradeGivesEveryClientAnEmptyRate_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
        QTest::newRow("version 3") << 3;
    }

    void upgradeGivesEveryClientAnEmptyRate()
    {
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        // Version 1 differs too much to be had by removing columns, so it is written out in full.
        // Versions 2 and 3 are made from a current file by taking away what they did not yet have.
        if (version == 1) {
            writeFirstVersionFile(path);
        } else {
            const auto older = Database::create(path);
            older->write(QStringLiteral("ALTER TABLE Clients DROP COLUMN HourlyRate"));
            // Version 3 lacks only the rate; version 2 lacks the task key and its index as well.
            if (version == 2) {
                older->write(QStringLiteral("DROP INDEX TimesByTaskKey"));
                older->write(QStringLiteral("ALTER TABLE Times DROP COLUMN TaskKey"));
            }
            older->write(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        {
            // Adds the client before the upgrade and without going through Database, whose open
            // would already upgrade the file. The row is what shows that the new column starts out
            // empty for existing clients.
            QSqlDatabase other = QSqlDatabase::addDatabase(
                QStringLiteral("QSQLITE"), QStringLiteral("older file"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older file"));

        const auto db = Database::open(path);
        QCOMPARE(
            db->scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
        QVERIFY(fieldsOf(*db, QStringLiteral("Times")).contains(QStringLiteral("TaskKey")));
        QVERIFY(db->scalar(QStringLiteral("SELECT HourlyRate FROM Clients")).isNull());
        // A client without a rate is left out of the map instead of appearing with 0, so "not set"
        // and "free of charge" remain different.
        QVERIFY(ClientsTable(*db).hourlyRates().isEmpty());
        db->write(QStringLiteral("UPDATE Clients SET HourlyRate = 85.5"));
        // Rates come back as whole hundredths under the client's folded name: 85.5 for "Acme"
        // becomes 8550 under "acme".
        QCOMPARE(ClientsTable(*db).hourlyRates(), (QHash<QString, qint64> { { "acme", 8550 } }));
    }

    void latestWorkOfAnEmployee_data() { testing::addStoreColumn(); }

    void latestWorkOfAnEmployee()
    {
        NEW_STORE(db);
        const TimesTable times(*db);
        const QDate day(2026, 12, 18);
        // The task is derived from the project, so a result that mixed the project of one row with
        // the task of another would be noticed.
        auto add = [&](qint64 employee, const QString &client, const QString &project, QTime at) {
            TimeEntry e;
            e.employeeId = employee;
            e.client = client;
            e.project = project;
            e.task = project + QStringLiteral(" task");
            e.start = QDateTime(day, at);
            TimesTable::insert(*db, e);
        };
        add(1, QStringLiteral("Acme"), QStringLiteral("Old"), QTime(8, 0));
        add(1, QStringLiteral("Acme"), QStringLiteral("New"), QTime(11, 0));
        add(1, QStringLiteral("Beta"), QStringLiteral("Latest"), QTime(14, 0));
        // The newest entry of all belongs to another employee. A lookup that forgot to filter by
        // employee would return it.
        add(2, QStringLiteral("Gamma"), QStringLiteral("Other's"), QTime(15, 0));

        const std::optional<TimeEntry> latest = times.latestForEmployee(1);
        QVERIFY(latest);
        QCOMPARE(latest->client, QStringLiteral("Beta"));
        QCOMPARE(latest->project, QStringLiteral("Latest"));
        // Acme's newest is the one from 11:00, even though the employee did later work for Beta at
        // 14:00; the older Acme entry from 8:00 must lose.
        const std::optional<TimeEntry> forAcme
            = times.latestForEmployeeAndClient(1, QStringLiteral("Acme"));
        QVERIFY(forAcme);
        QCOMPARE(forAcme->project, QStringLiteral("New"));
        QCOMPARE(forAcme->task, QStringLiteral("New task"));
        // An unknown employee, or a known one without that client, gives no entry; the lookup does
        // not fall back to a less exact match.
        QVERIFY(!times.latestForEmployee(3));
        QVERIFY(!times.latestForEmployeeAndClient(2, QStringLiteral("Acme")));
    }

    // A bound view's rows: read in the view's order, written back by their key.
    void recordSourceReadsAndWritesRows_data() { testing::addStoreColumn(); }

    void recordSourceReadsAndWritesRows()
    {
        NEW_STORE(db);
        // This source is built on a query, which fixes the order of its rows; the one for
        // employees further down is given just a table's name. Both must allow inserting and
        // updating.
        RecordSource clients(*db, QStringLiteral("SELECT * FROM Clients ORDER BY ClientName"));
        const qint64 zed
            = clients.insert({ { QStringLiteral("ClientName"), QStringLiteral("Zed") } });
        const qint64 acme
            = clients.insert({ { QStringLiteral("ClientName"), QStringLiteral("acme") },
                { QStringLiteral("Contact First"), QStringLiteral("Bob") } });
        clients.insert({ { QStringLiteral("ClientName"), QStringLiteral("Baker") } });
        QCOMPARE(clients.count(), 3);
        // The order is acme, Baker, Zed. Compared by character code, the lower-case acme would
        // come last.
        QCOMPARE(clients.rowAt(0)->key, acme); // name order, case does not count
        QCOMPARE(clients.rowAt(0)->fields.value(QStringLiteral("Contact First")).toString(),
            QStringLiteral("Bob"));
        QCOMPARE(clients.positionOf(zed), std::optional<int>(2));
        // Renames the row that was found by its key. The key stays valid although the name
        // changes, so a view can keep hold of its current row.
        clients.update(acme,
            { { QStringLiteral("ClientName"), QStringLiteral("Ypsilon") },
                { QStringLiteral("e-Mail"), QStringLiteral("y@example.org") } });
        // The order is now Baker, Ypsilon, Zed, which puts the row at 1. Positions follow the data
        // after a write, so one taken earlier must not be reused.
        QCOMPARE(clients.positionOf(acme), std::optional<int>(1));
        QCOMPARE(clients.rowWithKey(acme)->fields.value(QStringLiteral("e-Mail")).toString(),
            QStringLiteral("y@example.org"));
        clients.remove(zed);
        QVERIFY(!clients.rowWithKey(zed));
        QCOMPARE(ClientsTable(*db).names(), (QStringList { "Ypsilon", "Baker" })); // order added

        RecordSource employees(*db, QStringLiteral("Employees"));
        // No fields at all is a valid insert and creates an empty row, which still gets a key.
        const qint64 blank = employees.insert({});
        const qint64 anne
            = employees.insert({ { QStringLiteral("LastName"), QStringLiteral("Smith") } });
        QCOMPARE(employees.rowAt(1)->key, anne);
        QCOMPARE(employees.rowAt(0)->key, blank);
        // With no first name the display name still ends in a comma and a blank, and the lookup
        // needs it in exactly that form.
        QCOMPARE(
            EmployeesTable(*db).idForName(QStringLiteral("Smith, ")), std::optional<qint64>(anne));

        // The entry editor's values as its controls give them: a ticked box, the hours' text.
        const qint64 entry = TimesTable::insertBlank(*db);
        // The query takes a bound value and selects a single row, so updates must also work on a
        // source that shows only part of a table.
        RecordSource times(*db, QStringLiteral("SELECT * FROM Times WHERE ID = ?"), { entry });
        times.update(entry,
            { { QStringLiteral("Billable"), true },
                { QStringLiteral("Hours"), QStringLiteral("0.83") },
                { QStringLiteral("Start Time"), QStringLiteral("2026-12-18 09:00:00") },
                { QStringLiteral("Client"), QStringLiteral("ÆON Ltd") } });
        // Reads the row back through the other access path: the text "0.83" must have become a
        // number and the ticked box a true, or the two paths would disagree about the same row.
        const std::optional<TimeEntry> edited = TimesTable(*db).byId(entry);
        QVERIFY(edited->billable);
        QCOMPARE(edited->hours, std::optional<double>(0.83));
        QCOMPARE(edited->start, QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        // The key has to follow here too, as the source writes the client's name and says nothing
        // about its key.
        QCOMPARE(db->scalar(QStringLiteral("SELECT ClientKey FROM Times WHERE ID = ?"), { entry })
                     .toString(),
            QStringLiteral("æon ltd"));
    }

    void employeeNamesAreSorted_data() { testing::addStoreColumn(); }

    void employeeNamesAreSorted()
    {
        NEW_STORE(db);
        addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Zoe"));
        addEmployee(*db, QStringLiteral("de Vries"), QStringLiteral("Jan"));
        addEmployee(*db, QStringLiteral("Adams"), QStringLiteral("Carl"));
        addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        // In small letters on purpose: it belongs between Anne and Zoe, which works only if case
        // is ignored in the last name and the first name alike.
        addEmployee(*db, QStringLiteral("smith"), QStringLiteral("bob"));
        addEmployee(*db, QStringLiteral("Brown"), QString());
        // Collected as text so that a wrong order shows the whole list in the failure message.
        QStringList names;
        for (const EmployeeName &e : EmployeesTable(*db).names())
            names.append(e.name);
        // By last name, then first name, as a person reads them: case does not sort.
        QCOMPARE(names,
            (QStringList { "Adams, Carl", "Brown, ", "de Vries, Jan", "Smith, Anne", "smith, bob",
                "Smith, Zoe" }));
    }

    void idForNameIsExact_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        for (const QString &store : testing::stores()) {
            testing::storeRow(store, "plain") << "Smith" << QStringLiteral("Anne");
            testing::storeRow(store, "apostrophe") << "O'Brien" << QStringLiteral("Seán");
            testing::storeRow(store, "double quote") << "Jones \"Jr\"" << QStringLiteral("Bob");
            // Both characters are wildcards in a LIKE pattern; the decoy "100XYSure" fits this
            // name if it is used as one.
            testing::storeRow(store, "percent and underscore")
                << "100%_Sure" << QStringLiteral("Al");
            testing::storeRow(store, "non-ASCII")
                << "Müller-Lüdenscheidt" << QStringLiteral("Jürgen");
            // The display name becomes "Smith, Jr., Anne", so a lookup that split it at the first
            // comma would search for the wrong last name.
            testing::storeRow(store, "comma in the last name")
                << "Smith, Jr." << QStringLiteral("Anne");
            testing::storeRow(store, "no first name") << "Cher" << QString();
        }
    }

    void idForNameIsExact()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        NEW_STORE(db);
        // Decoys that a pattern or a case-blind comparison would find first.
        addEmployee(*db, QStringLiteral("Smith"), QStringLiteral("Anne-Marie"));
        // The same name in capitals is a separate employee. The decoys are added before the real
        // one and so have lower IDs, which would make a loose comparison return them.
        addEmployee(*db, last.toUpper(), first.toUpper());
        addEmployee(*db, QStringLiteral("100XYSure"), QStringLiteral("Al"));
        const qint64 id = addEmployee(*db, last, first);
        const EmployeesTable employees(*db);
        const QString name = last + QStringLiteral(", ") + first;
        QCOMPARE(employees.idForName(name), std::optional<qint64>(id));
        // Near misses must give nothing: a trailing blank, a bare wildcard and the last name
        // without the rest.
        QVERIFY(!employees.idForName(name + QLatin1Char(' ')));
        QVERIFY(!employees.idForName(QStringLiteral("%")));
        QVERIFY(!employees.idForName(last));
    }

    void openOfAMissingFileCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        try {
            // SQLite by itself would create a missing file on opening, so the open has to look for
            // the file first.
            Database::open(path);
            QFAIL("a missing file was opened");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
            QVERIFY(error.description().startsWith(errorDescription(ErrorCode::FileNotFound)));
            // The message begins with the standard text for the code and also names the file, so a
            // user can see where the program looked.
            QVERIFY(error.description().contains(path));
        }
        // An empty directory shows that neither the database nor a side file was left by the
        // attempt.
        QVERIFY(testing::directoryEntries(dir.path()).isEmpty());
    }

    // The data directory removed and made again while the program runs: the
    // next write finds the file gone and says so, and no empty file takes its
    // place, which every later start would call damaged.
    void writeAfterTheDataDirectoryWasMadeAgain()
    {
        QTemporaryDir dir;
        // A directory inside the temporary one, so it can be removed and remade while the outer
        // one stays in place for the clean-up.
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString path = QDir(data).filePath(Database::kFileName);
        const auto db = Database::create(path);
        // A write that succeeds first, so that the later failure comes from the missing file and
        // not from the connection.
        addTime(*db, 1, QStringLiteral("Acme"), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        QVERIFY(QDir(data).removeRecursively());
        QVERIFY(QDir().mkpath(data));
        const auto add = [&db] {
            addTime(*db, 1, QStringLiteral("Acme"), QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        };
        // Tried alone and inside a transaction, on the same connection. The second round also
        // shows that the first failure did not leave it in a state that gives some other error.
        for (const bool inTransaction : { false, true }) {
            try {
                if (inTransaction)
                    db->inTransaction(add);
                else
                    add();
                QFAIL("a file that is gone was written");
            } catch (const AppError &error) {
                QCOMPARE(error.code(), ErrorCode::FileNotFound);
                QVERIFY2(error.description().contains(path), qPrintable(error.description()));
            }
        }
        QCOMPARE(testing::directoryEntries(data), QStringList());
        // The open must come to the same verdict as the write did, and the last check makes sure
        // that this attempt created nothing either.
        try {
            Database::open(path); // the next start
            QFAIL("a file that is gone was opened");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
        }
        QCOMPARE(testing::directoryEntries(data), QStringList());
    }

    void createThatFailsLeavesNoFile()
    {
        QTemporaryDir dir;
        // The directory takes the file but not the journal its first write needs.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("TEMPODAT.MDB-journal")));
        try {
            Database::create(pathIn(dir));
            QFAIL("a database was created without its journal");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::CannotOpen);
        }
        // Only the obstacle is left: the half-made database was removed again, so a later start
        // does not find a broken file.
        QCOMPARE(testing::directoryEntries(dir.path()), QStringList { "TEMPODAT.MDB-journal" });
    }

    void openOfABadFileLeavesItUntouched_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<ErrorCode>("code");
        QTest::newRow("text file") << Damage::TextFile << ErrorCode::NotADatabase;
        QTest::newRow("empty file") << Damage::EmptyFile << ErrorCode::NotADatabase;
        QTest::newRow("header only") << Damage::HeaderOnly << ErrorCode::NotADatabase;
        QTest::newRow("cut in half") << Damage::CutInHalf << ErrorCode::NotADatabase;
        QTest::newRow("last page cut short") << Damage::LastPageCut << ErrorCode::NotADatabase;
        QTest::newRow("header garbled") << Damage::GarbledHeader << ErrorCode::NotADatabase;
        QTest::newRow("table list garbled") << Damage::GarbledTableList << ErrorCode::NotADatabase;
        QTest::newRow("Times table garbled") << Damage::GarbledTimes << ErrorCode::NotADatabase;
        QTest::newRow("another program's database")
            << Damage::ForeignTables << ErrorCode::NotADatabase;
        // The one row with a code of its own: such a file is sound, just made by a later version,
        // and the user needs to be told something else than for a damaged one.
        QTest::newRow("newer schema") << Damage::NewerSchema << ErrorCode::SchemaTooNew;
    }

    void openOfABadFileLeavesItUntouched()
    {
        QFETCH(Damage, damage);
        QFETCH(ErrorCode, code);
        QTemporaryDir dir;
        const QString path = pathIn(dir);
        testing::writeDamagedDatabase(path, damage);
        // Taken before the open, so that even a change of a single byte, such as an upgrade begun
        // on a bad file, shows in the comparison at the end.
        const QByteArray before = testing::fileContents(path);

        try {
            // Found at the open, before the load could write a first row into it.
            Database::open(path);
            QFAIL("a bad file was opened");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), code);
            QVERIFY(error.description().startsWith(errorDescription(code)));
            // The user is to read the program's own words; text from the database driver must not
            // leak into the message.
            QVERIFY2(!error.description().contains(QLatin1String("sqlite"), Qt::CaseInsensitive),
                qPrintable(error.description()));
        }

        QCOMPARE(testing::fileContents(path), before);
        // The directory is compared too, because a journal or log left beside the file would not
        // show in its bytes.
        QCOMPARE(testing::directoryEntries(dir.path()), QStringList { Database::kFileName });
    }

    // A sound file whose newest pages still wait in the write-ahead log beside it.
    void openOfAFileInWriteAheadLogMode()
    {
        QTemporaryDir dir;
        const auto writer = Database::create(pathIn(dir));
        // Stops SQLite from moving pages from the log into the main file by itself. The writer
        // also stays open to the end, since closing the last connection would do the same and
        // remove the log.
        writer->write(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        QCOMPARE(writer->scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(),
            QStringLiteral("wal"));
        writer->transaction();
        // Two hundred rows with 200 characters each come to over 40,000 characters, so the new
        // data spreads over many pages that the main file does not have yet.
        for (int i = 0; i < 200; ++i)
            writer->write(QStringLiteral("INSERT INTO Clients (ClientName, Street) VALUES (?, ?)"),
                { QStringLiteral("Client %1").arg(i), QString(200, QLatin1Char('x')) });
        writer->commit();

        // The main file alone is behind the real state. The open must not take that for damage,
        // and the count of 200 shows that the log was read.
        const auto reader = Database::open(pathIn(dir));
        QCOMPARE(ClientsTable(*reader).names().size(), 200);
    }

    void fileNameInAnyCaseIsFound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper") << "TEMPODAT.MDB";
        QTest::newRow("mixed") << "Tempodat.mdb";
        QTest::newRow("lower") << "tempodat.mdb";
        QTest::newRow("odd") << "TempoDat.MdB";
    }

    void fileNameInAnyCaseIsFound()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        Database::create(pathIn(dir, name));
        // A name that only begins with the database's name must not be picked, even when it stands
        // beside the right file.
        QVERIFY(testing::writeFileContents(pathIn(dir, QStringLiteral("TEMPODAT.MDB.bak")), "x"));
        // The path comes back in the spelling found on disk. On a file system that tells case
        // apart, the default spelling would name a file that is not there.
        QCOMPARE(Database::filePathIn(dir.path()), pathIn(dir, name));
        const auto db = Database::open(Database::filePathIn(dir.path()));
        QVERIFY(TimesTable(*db).isEmpty());
    }

    // Two copies of the program on one file, one adding clients (a check, then
    // the insert, in one transaction) while the other stops tasks, both in
    // quick succession: each waits for the other's write instead of failing.
    // A moment between one copy's writes, as between a person's clicks: SQLite
    // hands the lock to no one in turn, so a copy writing without a pause on a
    // busy machine could keep the other out past its wait.
    void twoCopiesWritingAtOnceAllSucceed()
    {
        QTemporaryDir dir;
        Database::create(pathIn(dir));
        constexpr int kWrites = 150;
        constexpr auto kBetweenWrites = std::chrono::milliseconds(2);
        // Declared before the threads, which write to them by reference, and read only after both
        // joins.
        QString clientsError, timesError;
        std::thread clients = onOwnConnection(pathIn(dir), clientsError, [=](Database &db) {
            for (int i = 0; i < kWrites; ++i) {
                // Goes through the store and not plain SQL, because its check before the insert
                // starts the transaction with a read, which is the harder case for two writers.
                ClientsStore(db).add(QStringLiteral("Client %1").arg(i));
                std::this_thread::sleep_for(kBetweenWrites);
            }
        });
        std::thread times = onOwnConnection(pathIn(dir), timesError, [=](Database &db) {
            for (int i = 0; i < kWrites; ++i) {
                addTime(db, 1, QStringLiteral("Client %1").arg(i),
                    QDateTime(QDate(2026, 12, 18), QTime(9, 0)).addSecs(i));
                std::this_thread::sleep_for(kBetweenWrites);
            }
        });
        // Both threads are joined before any check. A failed check returns from the test, and
        // destroying a thread that can still be joined would end the process.
        clients.join();
        times.join();
        QCOMPARE(clientsError, QString());
        QCOMPARE(timesError, QString());
        const auto db = Database::open(pathIn(dir));
        // Counts as well as errors: all 150 rows from each side must be there, so a write that was
        // lost without an error is caught too.
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Clients")), kWrites);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), kWrites);
    }

    void writeToAFileOpenedReadOnly_data()
    {
        QTest::addColumn<bool>("madeWritable");
        QTest::newRow("made writable while open") << true;
        QTest::newRow("still read-only") << false;
    }

    // The file could not be written when it was opened; someone changes that
    // while the program runs.
    void writeToAFileOpenedReadOnly()
    {
        QFETCH(bool, madeWritable);
        QTemporaryDir dir;
        Database::create(pathIn(dir));
        // The set-up comes in this order because creating the file and changing its permissions
        // need its owner. Only then does the test go on as an ordinary user, as permission bits do
        // not hold back a superuser. The later change goes through setPermissionsAsOwner for the
        // same reason.
        testing::openToEveryone(dir.path());
        QFile::setPermissions(pathIn(dir), testing::kReadableByAll);
        testing::AsOrdinaryUser user;
        // Opening must succeed although the file cannot be written: reading remains useful, and
        // the refusal comes only with the first write.
        const auto db = Database::open(pathIn(dir));
        QVERIFY(TimesTable(*db).isEmpty());
        try {
            addTime(*db, 1, QStringLiteral("Acme"), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
            QFAIL("a read-only file was written");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::ReadOnly);
        }

        if (madeWritable)
            testing::setPermissionsAsOwner(
                pathIn(dir), testing::kReadableByAll | testing::kWritableByAll);
        // The same connection goes on being used, so in the writable case it must recover without
        // being opened again by the caller. In the other case the first call throws and the second
        // is not reached.
        try {
            // A transaction first: its BEGIN succeeds on a read-only file, its write does not.
            ClientsStore(*db).add(QStringLiteral("Acme"));
            addTime(*db, 1, QStringLiteral("Acme"), QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
            QVERIFY(madeWritable);
        } catch (const AppError &error) {
            QVERIFY(!madeWritable);
            QCOMPARE(error.code(), ErrorCode::ReadOnly);
        }
        // A second connection reads what really reached the file, independent of anything the
        // first one might hold.
        const auto reader = Database::open(pathIn(dir));
        // The count is 1 and not 2 in the writable case: the refused entry from 9:00 is gone for
        // good and is not written later.
        QCOMPARE(
            countOf(*reader, QStringLiteral("SELECT COUNT(*) FROM Times")), madeWritable ? 1 : 0);
        QCOMPARE(ClientsTable(*reader).names(),
            madeWritable ? QStringList { QStringLiteral("Acme") } : QStringList());
        if (!madeWritable)
            return;
        // The new connection is the program's own: an entry under the name in
        // another case goes with the client.
        addTime(*db, 1, QStringLiteral("ACME"), QDateTime(QDate(2026, 12, 18), QTime(11, 0)));
        // Removes both entries, the one recorded as "Acme" and the one recorded as "ACME", which
        // brings the count from 2 to 0. That needs the keys and the cascade to work on the
        // connection in use after the permissions changed.
        ClientsStore(*db).remove({ QStringLiteral("Acme") });
        QCOMPARE(countOf(*reader, QStringLiteral("SELECT COUNT(*) FROM Times")), 0);
    }

    void damageFoundAfterTheOpen_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("write");
        // Reading all clients has to pass through the damaged page. The insert in the other row
        // meets its damage because adding an entry must also update the indexes of Times.
        QTest::newRow("reading every client") << Damage::GarbledClientsPage << false;
        QTest::newRow("adding a time entry") << Damage::GarbledTimesIndex << true;
    }

    // The open reads only the start of each table; damage further in is found
    // by the read or write that reaches it, reported as damage, and nothing is
    // written.
    void damageFoundAfterTheOpen()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, write);
        QTemporaryDir dir;
        testing::writeDamagedDatabase(pathIn(dir), damage);
        const QByteArray before = testing::fileContents(pathIn(dir));
        // Outside the try block on purpose: this open has to succeed, and an error here fails the
        // test.
        const auto db = Database::open(pathIn(dir));
        try {
            if (write)
                addTime(
                    *db, 1, QStringLiteral("Acme"), QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
            else
                ClientsTable(*db).names();
            QFAIL("the damage went unnoticed");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::NotADatabase);
        }
        // For the insert this means that its partial work was undone, not only that an error was
        // reported.
        QCOMPARE(testing::fileContents(pathIn(dir)), before);
    }

    void fileNameWhenNoneIsThere()
    {
        QTemporaryDir dir;
        // A file with a longer name is present, so the directory is not empty and a search by
        // prefix would return the wrong file.
        QVERIFY(testing::writeFileContents(pathIn(dir, QStringLiteral("TEMPODAT.MDB.old")), "x"));
        // With no match the result is the default name in that directory, not an empty path, so
        // the caller has a path it can create or name in a message.
        QCOMPARE(Database::filePathIn(dir.path()), pathIn(dir));
    }
};

// Provides a main function without a graphical application, which these tests do not need. The
// include after it is required because a class with Q_OBJECT is defined in this source file and
// its generated code has to be compiled along with it.
QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
