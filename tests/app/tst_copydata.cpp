// "tempolog copy-data": every table from a database file to a server and back.
#include "app/CopyDataCommand.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "support/DamagedFiles.h"
#include "support/OfficeFile.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;

namespace {

constexpr int kEntriesEach = 25'000; // four employees: 100,000 entries

const QStringList kTables = { QStringLiteral("Clients"), QStringLiteral("Employees"),
    QStringLiteral("Times"), QStringLiteral("ALARMS") };

void addAlarm(
    Database &db, std::optional<qint64> employee, const QString &description, const QVariant &sound)
{
    db.write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, AlarmTime, "
                            "AlarmSound, SoundName, Recurrence, WeekDay, MonthDay) "
                            "VALUES (?, ?, '09:30', ?, 'Ring', 2, 5, 0)"),
        { employee ? QVariant(*employee) : QVariant(), description, sound });
}

// `count` entries of the employee and client a minute apart from `first`,
// written by one statement of the file (the many rows made quickly).
void addManyEntries(
    Database &file, qint64 employee, const QString &client, const QDateTime &first, int count)
{
    const QString start = first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    file.write(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, [Start Time], "
            "[End Time], Hours, Billable) "
            "SELECT ?, ?, 'Project ' || (i % 7), 'Task ' || i, "
            "date(?, '+' || i || ' minutes'), datetime(?, '+' || i || ' minutes'), "
            "datetime(?, '+' || (i + 45) || ' minutes'), 0.75, i % 2 FROM n"),
        { count, employee, client, start, start, start });
}

// An office's file: the blank first row, four employees with `entriesEach`
// entries each, clients with every field, empty texts beside empty values, alarms
// of employees and one of nobody.
void fillOffice(Database &db, int entriesEach)
{
    db.write(QStringLiteral("INSERT INTO Times DEFAULT VALUES"));
    const QList<std::pair<QString, QString>> people
        = { { "Adams", "Ann" }, { "O'Neil", "Bob \"B\"" }, { "Zoë", "Ærø" }, { "Baker", "" } };
    const QStringList clients = { "Acme", "MÜLLER GmbH", "it's \"quoted\"", "Initech" };
    db.write(
        QStringLiteral("INSERT INTO Clients (ClientName, Street, Suite, City, State, ZIP, "
                       "%1, %2, Voice, Extension, FAX, Beeper, Car, %3) "
                       "VALUES ('Acme', '1 Main St', '', 'Springfield', 'IL', '62701', 'Wile', "
                       "'Coyote', '555-0100', '12', NULL, '', 'car', 'w@acme.test')")
            .arg(db.engine().quotedField(QStringLiteral("Contact First")),
                db.engine().quotedField(QStringLiteral("Contact Last")),
                db.engine().quotedField(QStringLiteral("e-Mail"))));
    for (const QString &client : clients.mid(1))
        testing::addClient(db, client);
    for (int i = 0; i < people.size(); ++i) {
        const qint64 id = testing::addEmployee(db, people[i].first, people[i].second);
        db.write(QStringLiteral("UPDATE Employees SET HireDate = '2020-01-0%1', PayRate = %2, "
                                "Notes = ? WHERE EmployeeID = ?")
                     .arg(i + 1)
                     .arg(20.25 + i),
            { i % 2 ? QVariant(QString())
                    : QVariant(QStringLiteral("line\none\tcol\r\\ \\N \\t end")),
                id });
        addManyEntries(
            db, id, clients[i], QDateTime(QDate(2020, 1, 1 + i), QTime(8, 0)), entriesEach);
        addAlarm(db, id, QStringLiteral("Call %1").arg(people[i].first),
            i % 2 ? QVariant() : QVariant(QStringLiteral("/sounds/ring.wav")));
    }
    // Texts holding what COPY's text form marks: tab, line ends, backslash.
    testing::addEntry(db, std::nullopt, QStringLiteral("Initech"), QStringLiteral("a\tb\\N"),
        QStringLiteral("\\\\x\n"), QDateTime(QDate(2021, 5, 2), QTime(9, 0)));
    testing::addEntry(db, std::nullopt, QStringLiteral("Initech"), QString(), QString(),
        QDateTime(QDate(2021, 5, 1), QTime(9, 0)));
    // The first employee's tasks were timed with their keys, the others' before them.
    db.write(QStringLiteral("UPDATE Times SET TaskKey = 'task-' || ID WHERE EmployeeID = 1"));
    // A figure no short decimal writes exactly.
    db.write(QStringLiteral("UPDATE Times SET Hours = 1.0 / 3 WHERE EmployeeID IS NULL"));
    addAlarm(db, std::nullopt, QStringLiteral("Nobody's"), QVariant());
}

// Every row of every table as text, its counter left out and an employee
// named rather than numbered, sorted: two stores holding the same rows
// under other counters give the same dump.
QStringList dumpOf(const Database &db)
{
    QHash<qint64, QString> names;
    {
        QSqlQuery q
            = db.read(QStringLiteral("SELECT EmployeeID, LastName, FirstName FROM Employees"));
        while (q.next())
            names.insert(q.value(0).toLongLong(),
                q.value(1).toString() + QLatin1Char('|') + q.value(2).toString());
    }
    QStringList dump;
    for (const QString &table : kTables) {
        QSqlQuery q = db.read(QStringLiteral("SELECT * FROM %1").arg(table));
        while (q.next()) {
            const QSqlRecord record = q.record();
            QStringList fields { table };
            for (int i = 0; i < record.count(); ++i) {
                const QString name = record.fieldName(i);
                if (name.compare(schema::counterOf(table), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant value = record.value(i);
                if (value.isNull())
                    fields.append(QStringLiteral("<null>"));
                else if (name.compare(QLatin1String("EmployeeID"), Qt::CaseInsensitive) == 0)
                    fields.append(names.value(value.toLongLong(), QStringLiteral("<unknown>")));
                else
                    fields.append(QLatin1Char('[') + value.toString() + QLatin1Char(']'));
            }
            dump.append(fields.join(QLatin1Char(',')));
        }
    }
    dump.sort();
    return dump;
}

struct Run {
    int status = 0;
    QString out;
    QString err;
};

struct CopyFixture {
    testing::TestEnvironment env;
    QString dataFile = QDir(env.dataDirectory()).filePath(Database::kFileName);

    CopyFixture()
    {
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        env.settings.write(QStringLiteral("DataDir"), env.dataDirectory());
    }

    Run run(const QStringList &arguments)
    {
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        CopyDataEnvironment environment { out, err, env.settings };
        Run result;
        result.status = runCopyDataCommand(arguments, environment);
        result.out = QString::fromUtf8(out.data());
        result.err = QString::fromUtf8(err.data());
        return result;
    }
};

// The last state of each progress line.
QStringList progressLines(const QString &err)
{
    QStringList lines;
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append(line.split(QLatin1Char('\r'), Qt::SkipEmptyParts).last());
    return lines;
}

QString summary(const QString &from, const QString &to, const QList<int> &counts)
{
    return QStringLiteral("Copied %1 to %2.\nClients added: %3\nEmployees added: %4\n"
                          "Entries added: %5\nEntries already present: %6\nAlarms added: %7\n"
                          "Alarms already present: %8\n")
        .arg(from, to)
        .arg(counts[0])
        .arg(counts[1])
        .arg(counts[2])
        .arg(counts[3])
        .arg(counts[4])
        .arg(counts[5]);
}

bool requireServer()
{
    return testing::unavailable(testing::kPostgres).isEmpty();
}

} // namespace

class TestCopyData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toAServerAndBackGivesTheSameRows();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void aSourceThatIsNoDatabaseIsNamed_data();
    void aSourceThatIsNoDatabaseIsNamed();
    void aServerOfAnotherLayoutIsRefused();
    void helpCopiesNothing_data();
    void helpCopiesNothing();
    void theProgramRunsTheCommand();
};

void TestCopyData::toAServerAndBackGivesTheSameRows()
{
    if (!requireServer())
        QSKIP(qPrintable(testing::unavailable(testing::kPostgres)));
    CopyFixture f;
    {
        testing::OfficeFile office(f.dataFile);
        fillOffice(office.db(), kEntriesEach);
    }
    const QStringList original = dumpOf(*Database::openReadOnly(f.dataFile));
    const qint64 entries = 4 * kEntriesEach + 3;
    const QString server = testing::TestServer::instance().createDatabase();
    const QString copy = QDir(f.env.dataDirectory()).filePath(QStringLiteral("back/copy.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));

    // The settings' file is the source when none is given.
    Run there = f.run({ QStringLiteral("--to"), server });
    QCOMPARE(there.err.isEmpty() ? QString() : progressLines(there.err).join('\n'),
        QStringLiteral("Clients: 4 of 4 rows\nEmployees: 4 of 4 rows\n"
                       "Times: %1 of %1 rows\nALARMS: 5 of 5 rows")
            .arg(entries));
    QVERIFY2(there.err.contains(QStringLiteral("\rTimes: 20000 of %1 rows\r").arg(entries)),
        "the Times line is updated as it goes");
    QCOMPARE(there.out, summary(f.dataFile, server, { 4, 4, int(entries), 0, 5, 0 }));
    QCOMPARE(there.status, 0);
    QCOMPARE(dumpOf(*Database::openServer(server)), original);

    Run back = f.run({ QStringLiteral("--from"), server, QStringLiteral("--to"), copy });
    QCOMPARE(back.status, 0);
    QCOMPARE(back.out, summary(server, copy, { 4, 4, int(entries), 0, 5, 0 }));
    QCOMPARE(dumpOf(*Database::openReadOnly(copy)), original);

    // Twice adds nothing, either way.
    Run again = f.run({ QStringLiteral("--to"), server });
    QCOMPARE(again.out, summary(f.dataFile, server, { 0, 0, 0, int(entries), 0, 5 }));
    Run backAgain = f.run({ QStringLiteral("--from"), server, QStringLiteral("--to"), copy });
    QCOMPARE(backAgain.out, summary(server, copy, { 0, 0, 0, int(entries), 0, 5 }));
    QCOMPARE(dumpOf(*Database::openServer(server)), original);
    QCOMPARE(dumpOf(*Database::openReadOnly(copy)), original);
}

void TestCopyData::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE: the settings' file, NEW: a new file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const QString password = QStringLiteral(
        "tempolog copy-data: error 3051: The database file could not be opened. '%1' holds a "
        "password. Keep the password in ~/.pgpass or the service file, never in the settings.\n");
    QTest::newRow("a password in the target")
        << QStringList { "--to", "postgresql://anne:secret@db.office/tempolog" } << 1
        << password.arg("postgresql://anne:***@db.office/tempolog");
    QTest::newRow("a password in the source")
        << QStringList { "--from", "host=db.office password='se cret'", "--to", "NEW" } << 1
        << password.arg("host=db.office password=***");
    QTest::newRow("a target in a missing folder")
        << QStringList { "--to", "NOWHERE" } << 1
        << "tempolog copy-data: error 3051: The database file could not be opened. 'NOWHERE'\n";
    QTest::newRow("a missing source file")
        << QStringList { "--from", "MISSING", "--to", "NEW" } << 1
        << "tempolog copy-data: error 3024: The database file could not be found. 'MISSING'\n";
    QTest::newRow("a source that is no database")
        << QStringList { "--from", "TEXT", "--to", "NEW" } << 1
        << "tempolog copy-data: error 3343: The file is not a Tempolog database, or it is "
           "damaged. 'TEXT'\n";
    QTest::newRow("no target") << QStringList {} << 2
                               << "tempolog copy-data: give --to FILE or --to CONNECTION\n";
    QTest::newRow("the same file") << QStringList { "--to",
        "FILE" } << 2 << "tempolog copy-data: --from and --to name the same database\n";
    QTest::newRow("an unknown option") << QStringList { "--to", "NEW", "--fast" } << 2
                                       << "tempolog copy-data: Unknown option 'fast'.\n";
}

void TestCopyData::refusedBeforeAnythingIsWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    CopyFixture f;
    {
        testing::OfficeFile office(f.dataFile);
        fillOffice(office.db(), 3);
    }
    const QString newFile = QDir(f.env.dataDirectory()).filePath(QStringLiteral("new.mdb"));
    const QString missing = QDir(f.env.dataDirectory()).filePath(QStringLiteral("gone.mdb"));
    const QString text = QDir(f.env.dataDirectory()).filePath(QStringLiteral("notes.txt"));
    const QString nowhere = QDir(f.env.dataDirectory()).filePath(QStringLiteral("missing/new.mdb"));
    testing::writeDamagedDatabase(text, testing::Damage::TextFile);
    for (QString &argument : arguments)
        argument = argument == QLatin1String("NEW") ? newFile
            : argument == QLatin1String("MISSING")  ? missing
            : argument == QLatin1String("FILE")     ? f.dataFile
            : argument == QLatin1String("TEXT")     ? text
            : argument == QLatin1String("NOWHERE")  ? nowhere
                                                    : argument;
    err.replace(QStringLiteral("MISSING"), missing);
    err.replace(QStringLiteral("NOWHERE"), nowhere);
    err.replace(QStringLiteral("TEXT"), text);
    const QByteArray before = testing::fileContents(f.dataFile);

    const Run run = f.run(arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QVERIFY(!QFileInfo::exists(newFile));
    QVERIFY(!QFileInfo::exists(nowhere));
    QCOMPARE(testing::fileContents(f.dataFile), before);
}

// Whatever is wrong with the source, the message names it, as every other
// failure to open a file does: a copy reads one file and writes another.
void TestCopyData::aSourceThatIsNoDatabaseIsNamed_data()
{
    QTest::addColumn<std::optional<testing::Damage>>("damage"); // none: a directory
    QTest::addColumn<QString>("err"); // SOURCE: its path
    using testing::Damage;
    const QString notOurs = QStringLiteral(
        "tempolog copy-data: error 3343: The file is not a Tempolog database, or it is damaged. ");
    QTest::newRow("a text file") << std::optional(Damage::TextFile) << notOurs + "'SOURCE'\n";
    QTest::newRow("an empty file")
        << std::optional(Damage::EmptyFile) << notOurs + "'SOURCE' has no table Clients.\n";
    QTest::newRow("only a header") << std::optional(Damage::HeaderOnly) << notOurs + "'SOURCE'\n";
    QTest::newRow("header garbled")
        << std::optional(Damage::GarbledHeader) << notOurs + "'SOURCE'\n";
    QTest::newRow("cut in half") << std::optional(Damage::CutInHalf) << notOurs + "'SOURCE'\n";
    // It reads, a few rows short.
    QTest::newRow("its last page cut")
        << std::optional(Damage::LastPageCut) << notOurs + "'SOURCE'\n";
    // Pages the open does not read: found before anything is copied, not half-way.
    QTest::newRow("the Times table garbled")
        << std::optional(Damage::GarbledTimes) << notOurs + "'SOURCE'\n";
    QTest::newRow("a page of clients garbled")
        << std::optional(Damage::GarbledClientsPage) << notOurs + "'SOURCE'\n";
    QTest::newRow("an index garbled")
        << std::optional(Damage::GarbledTimesIndex) << notOurs + "'SOURCE'\n";
    QTest::newRow("another program's database")
        << std::optional(Damage::ForeignTables) << notOurs + "'SOURCE' has no table Clients.\n";
    QTest::newRow("a directory")
        << std::optional<Damage>()
        << "tempolog copy-data: error 3024: The database file could not be found. 'SOURCE'\n";
}

void TestCopyData::aSourceThatIsNoDatabaseIsNamed()
{
    QFETCH(std::optional<testing::Damage>, damage);
    QFETCH(QString, err);
    CopyFixture f;
    const QString source = QDir(f.env.dataDirectory()).filePath(QStringLiteral("other.mdb"));
    if (damage)
        testing::writeDamagedDatabase(source, *damage);
    else
        QVERIFY(QDir().mkdir(source));
    const QString target = QDir(f.env.dataDirectory()).filePath(QStringLiteral("new.mdb"));

    const Run run = f.run({ QStringLiteral("--from"), source, QStringLiteral("--to"), target });
    QCOMPARE(run.err.split(QLatin1Char('\n')).filter(QStringLiteral("error")).join('|') + "\n",
        err.replace(QStringLiteral("SOURCE"), source));
    QCOMPARE(run.status, 1);
    QVERIFY(!QFileInfo::exists(target));
}

void TestCopyData::aServerOfAnotherLayoutIsRefused()
{
    if (!requireServer())
        QSKIP(qPrintable(testing::unavailable(testing::kPostgres)));
    CopyFixture f;
    testing::OfficeFile(f.dataFile).db();
    const QString server = testing::TestServer::instance().createDatabase();
    const QString probe = QStringLiteral("another program");
    auto onServer = [&](const QString &statement) {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), probe);
            db.setConnectOptions(server);
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(statement);
                while (q.next())
                    rows.append(q.value(0).toString());
            }
        }
        QSqlDatabase::removeDatabase(probe);
        return rows;
    };
    const QString tables = QStringLiteral("SELECT table_name FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() ORDER BY 1");
    onServer(QStringLiteral("CREATE TABLE invoices (number INTEGER)"));
    const QStringList before = onServer(tables);
    QCOMPARE(before, QStringList { QStringLiteral("invoices") });

    const Run run = f.run({ QStringLiteral("--to"), server });
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err,
        QStringLiteral("tempolog copy-data: error 3343: The file is not a Tempolog "
                       "database, or it is damaged. The database holds tables of "
                       "another program.\n"));
    QCOMPARE(onServer(tables), before);
}

// The command from the program's own command line, into a new file.
void TestCopyData::helpCopiesNothing_data()
{
    QTest::addColumn<QStringList>("arguments"); // NEW: a new file
    QTest::newRow("--help") << QStringList { "--help" };
    QTest::newRow("-h") << QStringList { "-h" };
    QTest::newRow("with a target") << QStringList { "--to", "NEW", "--help" };
}

// The help says how to call the command, its options and exit statuses, and
// asking for it copies nothing, even beside a target.
void TestCopyData::helpCopiesNothing()
{
    QFETCH(QStringList, arguments);
    CopyFixture f;
    {
        testing::OfficeFile office(f.dataFile);
        fillOffice(office.db(), 3);
    }
    const QString newFile = QDir(f.env.dataDirectory()).filePath(QStringLiteral("new.mdb"));
    arguments.replaceInStrings(QStringLiteral("NEW"), newFile);
    const Run run = f.run(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(run.out.startsWith(
        QStringLiteral("Usage: tempolog copy-data --to STORE [--from STORE]\n")));
    for (const char *named : { "--to STORE", "--from STORE", "--help", "Exit status: 0 done" })
        QVERIFY2(run.out.contains(QLatin1String(named)), named);
    QVERIFY(!QFileInfo::exists(newFile));
}

void TestCopyData::theProgramRunsTheCommand()
{
    CopyFixture f;
    {
        testing::OfficeFile office(f.dataFile);
        testing::addEmployee(office.db(), QStringLiteral("Adams"), QStringLiteral("Ann"));
    }
    const QString copy = QDir(f.env.dataDirectory()).filePath(QStringLiteral("copy.mdb"));
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tempolog"),
        { QStringLiteral("copy-data"), QStringLiteral("--from"), f.dataFile, QStringLiteral("--to"),
            copy });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
        summary(f.dataFile, copy, { 0, 1, 0, 0, 0, 0 }));
    QCOMPARE(testing::employeeNames(*Database::openReadOnly(copy)),
        QStringList { QStringLiteral("Adams, Ann") });
}

QTEST_MAIN(TestCopyData)
#include "tst_copydata.moc"
