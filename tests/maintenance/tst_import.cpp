/*
 * Merges a colleague's database into an office's and checks the closing box, the resulting rows
 * and the file imported. Office and Colleague build the two sides with clashing employee numbers
 * and client names in different letters, and kMerged is what both should become. The colleague's
 * file is closed before it is imported, through the menu command or, to watch the steps, by
 * calling mergeDatabase directly. Tests with a store column run once for each store and skip those
 * not available. The rest cover refusal, failure, cancelling, progress and the pointer.
 */
#include "maintenance/ImportMerge.h"
#include "maintenance/ui/ImportCommand.h"
#include "support/DamagedFiles.h"
#include "support/MessageChecks.h"
#include "support/ObservingDialogs.h"
#include "support/OfficeFile.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::addClient;
using testing::addEmployee;
using testing::addEntry;

namespace {

const QString kDatabaseName = QStringLiteral("Tempodat.mdb");

// A full hour in one fixed month, so that two calls with the same numbers give equal start times
// and entries can be made to coincide.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

// The whole text is compared, so the order of the four counts matters: clients, employees, entries
// added, entries already present.
QString summaryText(int clients, int employees, int entries, int present)
{
    return QStringLiteral("The import is complete.\r\rClients added: %1\rEmployees added: %2\r"
                          "Entries added: %3\rEntries already present: %4")
        .arg(clients)
        .arg(employees)
        .arg(entries)
        .arg(present);
}

platform::MessageRequest summaryBox(int clients, int employees, int entries, int present)
{
    return { summaryText(clients, employees, entries, present), QStringLiteral("Tempolog"),
        Icon::Information, Buttons::Ok, Answer::Ok };
}

// Our office: Adams (1) and Baker (2), clients Acme and MÜLLER GmbH, one
// entry each, after the blank first row every file starts with; in its
// database file, or on a server.
struct Office {
    // Members are built in this order: context refers into env, and db is opened through context.
    testing::TestEnvironment env;
    AppContext &context = env.context();
    Database &db;

    explicit Office(const QString &store = testing::kSqlite)
        : db(testing::useStore(context, store))
    {
        // Holds no values at all and must never be counted, neither as added nor as present.
        db.write(QStringLiteral("INSERT INTO Times DEFAULT VALUES"));
        // Adams becomes 1 and Baker 2 in the empty table; a later test adds entries under the bare
        // number 1 and relies on this order.
        const qint64 adams = addEmployee(db, QStringLiteral("Adams"), QStringLiteral("Ann"));
        const qint64 baker = addEmployee(db, QStringLiteral("Baker"), QStringLiteral("Bob"));
        addClient(db, QStringLiteral("Acme"));
        addClient(db, QStringLiteral("MÜLLER GmbH"));
        addEntry(db, adams, QStringLiteral("Acme"), QStringLiteral("Site"), QStringLiteral("Plan"),
            at(2, 9));
        addEntry(db, baker, QStringLiteral("MÜLLER GmbH"), QStringLiteral("Audit"),
            QStringLiteral("Count"), at(2, 11));
    }

    // Import as the menu runs it, the file dialog answering `file` and the
    // closing box OK; returns that box.
    platform::MessageRequest import(const QString &file)
    {
        // Forgets the calls of an earlier import, so the box returned belongs to this one even
        // when a test imports twice.
        env.dialogs.clear();
        env.dialogs.answerText(file);
        env.dialogs.answer(Answer::Ok);
        importDatabase(context, env.dialogs, nullptr);
        return env.dialogs.lastMessage();
    }
    QStringList clientNames() const
    {
        QStringList names;
        // Read in rowid order, so that clients taken in are expected behind our own.
        QSqlQuery q = db.read(QStringLiteral("SELECT ClientName FROM Clients ORDER BY rowid"));
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }
};

// A colleague's file whose counters started at 1 as ours did: Clark (1) and
// ADAMS ann (2, our Adams in other letters), clients ACME and müller gmbh
// (ours in other letters) and Initech; some of her entries spell their
// client in yet other letters.
struct Colleague {
    // Declared before the file because the path is made from it; on destruction the order turns
    // round and the file goes before its directory.
    QTemporaryDir dir;
    testing::OfficeFile file { QDir(dir.path()).filePath(kDatabaseName) };

    Colleague()
    {
        Database &db = file.db();
        db.write(QStringLiteral("INSERT INTO Times DEFAULT VALUES"));
        // Numbers cross over on purpose: 1 is Clark here but Adams in the office, and 2 is Adams
        // here but Baker there. Copying the numbers as they are would give entries to the wrong
        // people.
        const qint64 clark = addEmployee(db, QStringLiteral("Clark"), QStringLiteral("Cy"));
        const qint64 adams = addEmployee(db, QStringLiteral("ADAMS"), QStringLiteral("ann"));
        addClient(db, QStringLiteral("ACME"));
        addClient(db, QStringLiteral("Initech"));
        addClient(db, QStringLiteral("müller gmbh"));
        addEntry(db, clark, QStringLiteral("Initech"), QStringLiteral("Web"),
            QStringLiteral("Build"), at(3, 9));
        // The client is spelled "acme" here, "ACME" in her client list and "Acme" in ours; after
        // the merge our spelling is expected.
        addEntry(db, adams, QStringLiteral("acme"), QStringLiteral("Site"),
            QStringLiteral("Survey"), at(3, 10));
        addEntry(db, clark, QStringLiteral("müller gmbh"), QStringLiteral("Audit"),
            QStringLiteral("Check"), at(3, 11));
        // Her entry the same as ours: already present.
        addEntry(db, adams, QStringLiteral("Acme"), QStringLiteral("Site"), QStringLiteral("Plan"),
            at(2, 9));
        // An employee the file does not list.
        addEntry(db, 99, QStringLiteral("INITECH"), QStringLiteral("Web"), QStringLiteral("Orphan"),
            at(3, 12));
    }
    QString path() const { return file.filePath(); }
};

// Ours come first, then hers in the order of her file, each as employee, client, project, task,
// start and end. The entry of the unlisted employee 99 keeps an empty name, and its INITECH takes
// the spelling of the client list.
const QStringList kMerged = {
    QStringLiteral("|||||"), // the blank first row, ours; theirs holds no entry
    QStringLiteral("Adams, Ann|Acme|Site|Plan|2026-11-02 09:00:00|2026-11-02 10:00:00"),
    QStringLiteral("Baker, Bob|MÜLLER GmbH|Audit|Count|2026-11-02 11:00:00|2026-11-02 12:00:00"),
    QStringLiteral("Clark, Cy|Initech|Web|Build|2026-11-03 09:00:00|2026-11-03 10:00:00"),
    QStringLiteral("Adams, Ann|Acme|Site|Survey|2026-11-03 10:00:00|2026-11-03 11:00:00"),
    QStringLiteral("Clark, Cy|MÜLLER GmbH|Audit|Check|2026-11-03 11:00:00|2026-11-03 12:00:00"),
    QStringLiteral("|Initech|Web|Orphan|2026-11-03 12:00:00|2026-11-03 13:00:00"),
};

} // namespace

// The test row's store, or a skip where it is not installed.
#define FETCH_STORE()                                                                              \
    QFETCH(QString, store);                                                                        \
    if (const QString why = testing::unavailable(store); !why.isEmpty())                           \
    QSKIP(qPrintable(why))

class TestImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void collidingCountersMergeUnderTheRightPeople_data()
    {
        // One row for each store whose session lasts from step to step; the pooled one has a test
        // of its own.
        testing::addStoreColumn(testing::storesWithSessions());
    }
    void collidingCountersMergeUnderTheRightPeople();
    void fileOfTheFirstVersionImports_data()
    {
        testing::addStoreColumn(testing::storesWithSessions());
    }
    void fileOfTheFirstVersionImports();
    void rowsHoldingNoEntryAreNeitherTakenInNorCounted_data()
    {
        testing::addStoreColumn(testing::storesWithSessions());
    }
    void rowsHoldingNoEntryAreNeitherTakenInNorCounted();
    void keyedEntriesAreKnownByTheirKey_data()
    {
        testing::addStoreColumn(testing::storesWithSessions());
    }
    void keyedEntriesAreKnownByTheirKey();
    void sameEntriesAgainAddNothing_data();
    void sameEntriesAgainAddNothing();
    void equalRowsOfTheFileBothArriveAcrossSteps_data()
    {
        testing::addStoreColumn(testing::storesWithSessions());
    }
    void equalRowsOfTheFileBothArriveAcrossSteps();
    void largeImportShowsItsProgressAndStaysResponsive();
    void failingFileKeepsTheTablesBefore_data();
    void failingFileKeepsTheTablesBefore();
    void awkwardPathsImportAndTheFileStaysUnchanged_data();
    void awkwardPathsImportAndTheFileStaysUnchanged();
    void ownFileIsRefused();
    void throughAPoolerTheImportIsRefused();
    void cancelledTwiceAppendsNothing();
    void pointerIsNormalAtEveryBox();
};

void TestImport::collidingCountersMergeUnderTheRightPeople()
{
    // Comes before the Office is made, since a skip returns from the test function and the store
    // may not be there to open.
    FETCH_STORE();
    Office office(store);
    Colleague colleague;
    colleague.file.close();
    const QByteArray before = testing::fileContents(colleague.path());

    // Initech and Clark are new. Of her six rows the blank one is left out, Plan is already ours,
    // and Build, Survey, Check and Orphan are added: 1, 1, 4 and 1.
    testing::compareMessage(office.import(colleague.path()), summaryBox(1, 1, 4, 1));

    QCOMPARE(testing::entriesByName(office.db), kMerged);
    QCOMPARE(testing::employeeNames(office.db),
        (QStringList { QStringLiteral("Adams, Ann"), QStringLiteral("Baker, Bob"),
            QStringLiteral("Clark, Cy") }));
    QCOMPARE(office.clientNames(),
        (QStringList {
            QStringLiteral("Acme"), QStringLiteral("MÜLLER GmbH"), QStringLiteral("Initech") }));
    // Byte for byte the same: the import may only read the colleague's file.
    QCOMPARE(testing::fileContents(colleague.path()), before);
}

// A file of the first version has no client keys: it imports all the same,
// and its entries get theirs.
void TestImport::fileOfTheFirstVersionImports()
{
    FETCH_STORE();
    Office office(store);
    Colleague colleague;
    colleague.file.close();
    {
        // The block ends the lives of the connection and its query before removeDatabase is
        // called, which Qt requires of a connection no longer in use.
        QSqlDatabase old
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first version"));
        old.setDatabaseName(colleague.path());
        QVERIFY(old.open());
        QSqlQuery q(old);
        // Indexes go before the columns they cover, because SQLite refuses to drop an indexed
        // column. The employee index is then made again on Client itself, and user_version is set
        // to 1.
        for (const char *statement : { "DROP INDEX TimesByEmployeeClient",
                 "DROP INDEX TimesByClientKey", "ALTER TABLE Times DROP COLUMN ClientKey",
                 "DROP INDEX TimesByTaskKey", "ALTER TABLE Times DROP COLUMN TaskKey",
                 "CREATE INDEX TimesByEmployeeClient ON Times (EmployeeID, Client, [Start Time], "
                 "ID)",
                 "PRAGMA user_version = 1" })
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first version"));

    testing::compareMessage(office.import(colleague.path()), summaryBox(1, 1, 4, 1));
    QCOMPARE(testing::entriesByName(office.db), kMerged);
    // Counts entries whose stored key differs from the one worked out from their client. IS
    // DISTINCT FROM also counts a missing key, where a plain comparison with NULL would let it
    // pass unseen.
    QCOMPARE(office.db
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Times WHERE Client IS NOT NULL "
                                        "AND ClientKey IS DISTINCT FROM client_key(Client)"))
                 .toInt(),
        0);
}

// Ours without a blank row, hers with it and a row of empty texts (as another
// program may write one): neither arrives, neither is present.
void TestImport::rowsHoldingNoEntryAreNeitherTakenInNorCounted()
{
    FETCH_STORE();
    Office office(store);
    // Leaves the office with its two entries only, so a blank row found afterwards could come only
    // from the colleague's file.
    office.db.write(QStringLiteral("DELETE FROM Times WHERE Client IS NULL"));
    Colleague colleague;
    // Empty texts instead of NULL: a test for NULL alone would take this row for an entry.
    colleague.file.db().write(QStringLiteral("INSERT INTO Times (Client, Project, Task, DateToday, "
                                             "\"Start Time\", \"End Time\") "
                                             "VALUES ('', '', '', '', '', '')"));
    colleague.file.close();

    // The same counts as without the extra row; her two rows without an entry show up in neither
    // number.
    testing::compareMessage(office.import(colleague.path()), summaryBox(1, 1, 4, 1));
    // The first expected row is our blank one, which was deleted above.
    QCOMPARE(testing::entriesByName(office.db), kMerged.mid(1));
}

// A task saved with its key is the same task wherever it went since, also
// after its copy was edited there; a new one arrives with its key.
void TestImport::keyedEntriesAreKnownByTheirKey()
{
    FETCH_STORE();
    Office office(store);
    Colleague colleague;
    // Finds its row by the task's text, so each task given a key here needs a text of its own in
    // that database.
    const auto setKey = [](Database &db, const QString &task, const QString &key) {
        db.write(QStringLiteral("UPDATE Times SET TaskKey = ? WHERE Task = ?"), { key, task });
    };
    addEntry(office.db, 1, QStringLiteral("Acme"), QStringLiteral("Site"), QStringLiteral("Walk"),
        at(4, 9));
    setKey(office.db, QStringLiteral("Walk"), QStringLiteral("key-walk"));
    Database &theirs = colleague.file.db();
    // The copy of Walk belongs to her number 2, Adams, and has another text, so nothing but the
    // key tells that it is the same task.
    addEntry(theirs, 2, QStringLiteral("acme"), QStringLiteral("Site"),
        QStringLiteral("Walk, edited"), at(4, 9));
    setKey(theirs, QStringLiteral("Walk, edited"), QStringLiteral("key-walk"));
    addEntry(theirs, 1, QStringLiteral("Initech"), QStringLiteral("Web"), QStringLiteral("Deploy"),
        at(5, 9));
    setKey(theirs, QStringLiteral("Deploy"), QStringLiteral("key-deploy"));
    colleague.file.close();

    // Deploy joins the usual four added entries, and Walk joins Plan among those present: 5 and 2.
    // Importing once more must therefore find all 7 present.
    testing::compareMessage(office.import(colleague.path()), summaryBox(1, 1, 5, 2));
    const auto keyed = [&office](const QString &key) {
        // Number of rows and task text in one value: "1 Walk" shows both that no second row
        // arrived and that our text was not replaced by the edited one.
        return office.db
            .scalar(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(Task) FROM Times "
                                   "WHERE TaskKey = ?"),
                { key })
            .toString();
    };
    QCOMPARE(keyed(QStringLiteral("key-walk")), QStringLiteral("1 Walk"));
    QCOMPARE(keyed(QStringLiteral("key-deploy")), QStringLiteral("1 Deploy"));
    // Again: every row is there, keyed or not.
    testing::compareMessage(office.import(colleague.path()), summaryBox(0, 0, 0, 7));
}

void TestImport::sameEntriesAgainAddNothing_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("copyOfOurs");
    for (const QString &store : testing::storesWithSessions())
        testing::storeRow(store, "the same file twice") << false;
    // SQLite only, as the office's own data is a file to copy in that store alone.
    testing::storeRow(testing::kSqlite, "a copy of our own file") << true;
}

void TestImport::sameEntriesAgainAddNothing()
{
    FETCH_STORE();
    QFETCH(bool, copyOfOurs);
    Office office(store);
    Colleague colleague;
    colleague.file.close();
    QString file = colleague.path();
    if (copyOfOurs) {
        // QFile::copy does not overwrite, so the colleague's file has to make room first.
        QFile::remove(file);
        QVERIFY(QFile::copy(office.env.databasePath(), file));
    } else {
        // The first of the two imports; the state it leaves is what the second must not alter.
        office.import(file);
    }
    const QStringList entries = testing::entriesByName(office.db);
    const QStringList clients = office.clientNames();

    // Our copy brings Adams's and Baker's entries, the colleague's file its five.
    const int rows = copyOfOurs ? 2 : 5; // the blank first row is no entry
    testing::compareMessage(office.import(file), summaryBox(0, 0, 0, rows));
    QCOMPARE(testing::entriesByName(office.db), entries);
    QCOMPARE(office.clientNames(), clients);
    QCOMPARE(testing::employeeNames(office.db).size(), copyOfOurs ? 2 : 3);
}

void TestImport::equalRowsOfTheFileBothArriveAcrossSteps()
{
    FETCH_STORE();
    Office office(store);
    Colleague colleague;
    Database &theirs = colleague.file.db();
    const qint64 clark = 1;
    // A full step's worth of rows, which pushes the row added next into the second step.
    testing::addEntries(theirs, clark, QStringLiteral("Initech"), at(10, 8), int(kImportBatchRows));
    // Equal to the colleague's first Times row, one step later.
    addEntry(theirs, clark, QStringLiteral("Initech"), QStringLiteral("Web"),
        QStringLiteral("Build"), at(3, 9));
    colleague.file.close();
    // Her six original rows, the filling and the repeated row. Were a step 1000 rows, the total
    // would be 1007 and the progress 0, 1000, 1007.
    const qint64 total = 6 + kImportBatchRows + 1;

    QVector<qint64> timesDone;
    const ImportSummary summary = mergeDatabase(
        office.db, colleague.path(), [&](const QString &table, qint64 done, qint64 all) {
            if (table == QLatin1String("Times")) {
                // A failed comparison returns from the callback only; the import runs on, and the
                // step missing from timesDone then fails the test as well.
                QCOMPARE(all, total);
                timesDone.append(done);
            }
        });
    QCOMPARE(timesDone, (QVector<qint64> { 0, kImportBatchRows, total }));
    // Two rows of the file are not added: the blank one and Plan, which is already present.
    QCOMPARE(summary.entriesAdded, total - 2);
    QCOMPARE(summary.entriesPresent, 1);
    // Presence is judged against what was ours before the import. Comparing with rows appended by
    // an earlier step would lose the second of these equal entries.
    QCOMPARE(testing::entriesByName(office.db).count(QStringLiteral(
                 "Clark, Cy|Initech|Web|Build|2026-11-03 09:00:00|2026-11-03 10:00:00")),
        2);
}

void TestImport::largeImportShowsItsProgressAndStaysResponsive()
{
    Office office;
    Colleague colleague;
    testing::addEntries(
        colleague.file.db(), 1, QStringLiteral("Initech"), at(10, 8), int(kImportBatchRows));
    colleague.file.close();
    const qint64 total = 6 + kImportBatchRows;

    // A timer of the event loop sees the progress window between the steps.
    QWidget window;
    QStringList seen;
    int ticks = 0;
    QTimer sampler;
    // An interval of 0 fires whenever the event loop gets a turn. As importDatabase returns only
    // when done, ticks happen during the import only if it lets events through.
    sampler.setInterval(0);
    connect(&sampler, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QProgressDialog *>(w);
            if (progress && progress->isVisible()
                && progress->objectName() == QLatin1String("ImportProgress")) {
                // Application-modal, so that the user cannot work in other windows while the steps
                // let events through.
                QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
                QVERIFY(QApplication::overrideCursor());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                QCOMPARE(progress->parentWidget(), &window);
                // Each text is kept once, in order of appearance, however many ticks fall within
                // one step.
                if (!seen.contains(progress->labelText()))
                    seen.append(progress->labelText());
            }
        }
    });
    sampler.start();
    office.env.dialogs.answerText(colleague.path());
    office.env.dialogs.answer(Answer::Ok);
    importDatabase(office.context, office.env.dialogs, &window);
    sampler.stop();

    auto line = [total](qint64 done) {
        return QStringLiteral("Importing Times: %1 of %2 rows").arg(done).arg(total);
    };
    // The beginning, the first full step and the end, where the remaining six rows bring the count
    // to the total.
    QCOMPARE(seen, (QStringList { line(0), line(kImportBatchRows), line(total) }));
    // At least one tick for each of the three texts.
    QVERIFY(ticks >= 3);
    testing::compareMessage(office.env.dialogs.lastMessage(), summaryBox(1, 1, int(total) - 2, 1));
    // Gone with the import.
    QVERIFY(window.findChildren<QProgressDialog *>().isEmpty());
}

void TestImport::failingFileKeepsTheTablesBefore_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("error"); // FILE: the file imported
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<int>("employees");

    const QString notOurs
        = QStringLiteral("The file is not a Tempolog database, or it is damaged.");
    const QStringList ours = { QStringLiteral("Acme"), QStringLiteral("MÜLLER GmbH") };
    // Tables are merged in the order Clients, Employees, Times, and those finished before the
    // failure stay merged. Without Employees, Initech is already there but Clark is not, hence 2
    // employees; with a faulty Times both have arrived, hence 3.
    const QStringList merged = ours + QStringList { QStringLiteral("Initech") };
    for (const QString &store : testing::storesWithSessions()) {
        testing::storeRow(store, "no Employees table")
            << QStringLiteral("DROP TABLE Employees")
            << notOurs + QStringLiteral(" 'FILE' has no table Employees.") << merged << 2;
        testing::storeRow(store, "a Times field missing")
            << QStringLiteral("ALTER TABLE Times DROP COLUMN Task")
            << notOurs + QStringLiteral(" 'FILE': the table Times has no field Task.") << merged
            << 3;
        testing::storeRow(store, "no Clients table")
            << QStringLiteral("DROP TABLE Clients")
            << notOurs + QStringLiteral(" 'FILE' has no table Clients.") << ours << 2;
        testing::storeRow(store, "a text file")
            << QStringLiteral("text") << notOurs + QStringLiteral(" 'FILE'") << ours << 2;
    }
}

void TestImport::failingFileKeepsTheTablesBefore()
{
    FETCH_STORE();
    QFETCH(QString, spoil);
    QFETCH(QString, error);
    QFETCH(QStringList, clients);
    QFETCH(int, employees);
    Office office(store);
    Colleague colleague;
    // "text" is no statement but a mark: the file is replaced as a whole, which has to wait until
    // it is closed.
    if (spoil != QLatin1String("text"))
        colleague.file.db().write(spoil);
    colleague.file.close();
    if (spoil == QLatin1String("text"))
        testing::writeDamagedDatabase(colleague.path(), testing::Damage::TextFile);
    const QStringList entries = testing::entriesByName(office.db);

    // The path is known only now, so it takes the place of FILE in the expected message here.
    testing::compareMessage(office.import(colleague.path()),
        { error.replace(QStringLiteral("FILE"), colleague.path()), QStringLiteral("Tempolog"),
            Icon::None, Buttons::Ok, Answer::Ok });
    QCOMPARE(office.clientNames(), clients);
    QCOMPARE(testing::employeeNames(office.db).size(), employees);
    // Whatever was merged before the failure, no entry may have been appended.
    QCOMPARE(testing::entriesByName(office.db), entries);
    // Nothing of the failed import is left in the way of the next one.
    Colleague another;
    // A sound file imported straight afterwards into the same office; the Information icon marks
    // the closing summary, as failures come with none.
    another.file.close();
    QCOMPARE(office.import(another.path()).icon, Icon::Information);
}

// Its staged rows live in the session's temporary tables, which a pooler in
// transaction mode would hand to other clients between two steps.
void TestImport::throughAPoolerTheImportIsRefused()
{
    if (const QString why = testing::unavailable(testing::kPgBouncer); !why.isEmpty())
        QSKIP(qPrintable(why));
    Office office(testing::kPgBouncer);
    Colleague colleague;
    colleague.file.close();
    const QStringList entries = testing::entriesByName(office.db);

    // The refusal comes as an ordinary error box, and the checks below show that it falls before
    // the first table: not even Initech has been added.
    testing::compareMessage(office.import(colleague.path()),
        { QStringLiteral("The database refused the operation. ") + Database::kNeedsOwnSession,
            QStringLiteral("Tempolog"), Icon::None, Buttons::Ok, Answer::Ok });
    QCOMPARE(testing::entriesByName(office.db), entries);
    QCOMPARE(office.clientNames(),
        (QStringList { QStringLiteral("Acme"), QStringLiteral("MÜLLER GmbH") }));
}

void TestImport::awkwardPathsImportAndTheFileStaysUnchanged_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("folder");
    for (const QString &store : testing::storesWithSessions()) {
        testing::storeRow(store, "quotes") << QStringLiteral("it's \"hers\"");
        // Leading and trailing blanks belong to the folder's name; trimming the path would miss
        // it.
        testing::storeRow(store, "blanks") << QStringLiteral("  Office Files  ");
        testing::storeRow(store, "letters beyond ASCII") << QStringLiteral("Büro Ærø 東京");
        // In an SQLite URI "%" starts an escape, "?" the parameters and "#" the fragment, so a
        // path put into one unescaped would name another file or change how it is opened.
        testing::storeRow(store, "URI characters") << QStringLiteral("100% #1 ?mode=rw&x");
    }
}

void TestImport::awkwardPathsImportAndTheFileStaysUnchanged()
{
    FETCH_STORE();
    QFETCH(QString, folder);
    Office office(store);
    Colleague colleague;
    colleague.file.close();
    const QString directory = QDir(colleague.dir.path()).filePath(folder);
    QVERIFY(QDir().mkpath(directory));
    // In capitals, unlike the other tests, so the name is not tied to one spelling.
    const QString file = QDir(directory).filePath(QStringLiteral("TEMPODAT.MDB"));
    QVERIFY(QFile::rename(colleague.path(), file));
    const QByteArray before = testing::fileContents(file);

    testing::compareMessage(office.import(file), summaryBox(1, 1, 4, 1));
    QCOMPARE(testing::entriesByName(office.db), kMerged);
    QCOMPARE(testing::fileContents(file), before);
    // The imported file is alone in its folder: no journal or other side file may remain beside
    // it.
    QCOMPARE(testing::directoryEntries(directory), QStringList { QStringLiteral("TEMPODAT.MDB") });
}

void TestImport::ownFileIsRefused()
{
    Office office;
    const QStringList entries = testing::entriesByName(office.db);
    // Named through a link: still our file.
    QTemporaryDir other;
    const QString link = QDir(other.path()).filePath(kDatabaseName);
    // The link has another path than the database, so comparing the two paths as text would not
    // notice that they are one file.
    QVERIFY(QFile::link(office.env.databasePath(), link));

    testing::compareMessage(office.import(link),
        { QStringLiteral("The chosen file is the database Tempolog is using "
                         "now.\rA database cannot be imported into itself."),
            QStringLiteral("Tempolog"), Icon::Exclamation, Buttons::Ok, Answer::Ok });
    QCOMPARE(testing::entriesByName(office.db), entries);
}

void TestImport::cancelledTwiceAppendsNothing()
{
    Office office;
    Colleague colleague;
    colleague.file.close();
    QTemporaryDir elsewhere;
    // One cancelled import with all its checks, run both before and after a real one.
    auto cancel = [&] {
        office.env.dialogs.clear();
        // Somewhere other than the startup directory, to show that cancelling leads back there
        // too.
        QDir::setCurrent(elsewhere.path());
        office.env.dialogs.answerText(std::nullopt);
        importDatabase(office.context, office.env.dialogs, nullptr);
        QCOMPARE(office.env.dialogs.calls().size(), 1);
        const platform::FileRequest request = office.env.dialogs.calls().first().file;
        QCOMPARE(request.title, QStringLiteral("Import"));
        QCOMPARE(request.filter, QStringLiteral("Tempolog databases (*.mdb *.MDB);;All files (*)"));
        // The dialog opens in the home directory, not in the data directory as Data Location does.
        QCOMPARE(request.directory, QDir::homePath());
        QCOMPARE(request.defaultName, QString());
        QCOMPARE(QDir::currentPath(), office.context.state.startupDirectory);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    };
    const QStringList entries = testing::entriesByName(office.db);
    cancel();
    QCOMPARE(testing::entriesByName(office.db), entries);

    office.import(colleague.path());
    const QStringList merged = testing::entriesByName(office.db);
    // The import completed just before must leave nothing behind that a cancelled dialog would run
    // again.
    cancel();
    QCOMPARE(testing::entriesByName(office.db), merged);
}

void TestImport::pointerIsNormalAtEveryBox()
{
    Office office;
    Colleague colleague;
    colleague.file.close();
    // Stands between the command and the scripted dialogs: answers are still queued with the
    // latter and the boxes recorded there, while onMessage looks at the pointer as each box comes
    // up.
    testing::ObservingDialogs boxes(office.env.dialogs);
    QVector<bool> busyAtBoxes;
    boxes.onMessage = [&](const platform::MessageRequest &) {
        busyAtBoxes.append(QApplication::overrideCursor() != nullptr);
    };
    const QString missing
        = QDir(colleague.dir.path()).filePath(QStringLiteral("gone/Tempodat.mdb"));
    // Three endings in turn: a finished import, a file that does not exist and the office's own
    // database.
    for (const QString &file : { colleague.path(), missing, office.env.databasePath() }) {
        office.env.dialogs.answerText(file);
        office.env.dialogs.answer(Answer::Ok);
        importDatabase(office.context, boxes, nullptr);
    }
    // The length counts too: exactly one box for each file, none of them under a busy pointer.
    QCOMPARE(busyAtBoxes, (QVector<bool> { false, false, false }));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The second box belongs to the missing file, which shows that the error path was really
    // taken.
    QCOMPARE(office.env.dialogs.messages().at(1).text,
        QStringLiteral("The database file could not be found. '%1'").arg(missing));
}

// Here the macro sets up a QApplication, which the progress window and the override cursor need.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
