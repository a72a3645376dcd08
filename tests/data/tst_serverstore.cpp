#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/RowReader.h"
#include "data/ServerConnection.h"
#include "data/TimesTable.h"
#include "support/LoadContext.h"
#include "support/TestServer.h"
#include "timing/DataStartup.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace tempolog;

namespace {

// Runs statements on a server's database as another program would.
void runOnServer(const QString &connection, const QStringList &statements)
{
    const QString name = QStringLiteral("another program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(connection);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &statement : statements)
            QVERIFY2(q.exec(statement), qPrintable(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The tables of a server's database, counted as another program would.
int tablesIn(const QString &connection)
{
    const QString name = QStringLiteral("probe");
    int tables = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(connection);
        QSqlQuery q(db);
        if (db.open()
            && q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                     "WHERE table_schema = current_schema()"))
            && q.next())
            tables = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

TimeEntry stoppedTask(int i)
{
    TimeEntry e;
    e.employeeId = 1 + i % 2;
    e.client = QStringLiteral("Acme");
    e.task = QStringLiteral("task %1").arg(i);
    e.start = QDateTime(QDate(2026, 12, 18), QTime(9, 0)).addSecs(i * 60);
    e.end = e.start->addSecs(30 * 60);
    e.hours = 0.5;
    return e;
}

qint64 countOf(const Database &db, const QString &sql)
{
    return db.scalar(sql).toLongLong();
}

} // namespace

class ServerStoreTest : public QObject {
    Q_OBJECT

    void requireServer()
    {
        if (const QString why = testing::unavailable(testing::kPostgres); !why.isEmpty())
            QSKIP(qPrintable(why));
    }

private Q_SLOTS:
    // The settings never hold a password: libpq's ~/.pgpass or service file do.
    void connectionsWithAPasswordAreRefused_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("options"); // what libpq is given, where it is not refused
        QTest::newRow("keyword") << "host=db.office password=secret dbname=tempolog" << true << "";
        QTest::newRow("keyword in capitals, blanks, quoted")
            << "host=db.office PASSWORD = 'it''s'" << true << "";
        QTest::newRow("URI with a password")
            << "postgresql://anne:secret@db.office/tempolog" << true << "";
        QTest::newRow("URI parameter")
            << "postgres://db.office/tempolog?password=secret" << true << "";
        QTest::newRow("service") << "service=tempolog" << false << "service=tempolog";
        QTest::newRow("a value that reads password")
            << "host=db.office dbname=password" << false << "host=db.office dbname=password";
        QTest::newRow("URI") << "postgresql://db.office/tempolog" << false
                             << "host='db.office' dbname='tempolog'";
        QTest::newRow("URI with user, port, socket and options")
            << "postgresql://anne@%2Fvar%2Frun%2Fpostgresql:5433/time%20log?sslmode=require"
            << false
            << "port='5433' host='/var/run/postgresql' user='anne' dbname='time log' "
               "sslmode='require'";
    }

    void connectionsWithAPasswordAreRefused()
    {
        QFETCH(QString, connection);
        QFETCH(bool, refused);
        QFETCH(QString, options);
        try {
            const ServerConnection server(connection);
            QVERIFY(!refused);
            QCOMPARE(server.options(), options);
        } catch (const AppError &error) {
            QVERIFY(refused);
            QCOMPARE(error.code(), ErrorCode::CannotOpen);
            QVERIFY2(error.description().contains(ServerConnection::kPasswordRefused),
                qPrintable(error.description()));
        }
    }

    // Through the load: refused before any connection, and nothing of it is written.
    void theLoadRefusesAPasswordAndWritesNone()
    {
        testing::TestEnvironment env;
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        env.settings.write(QStringLiteral("DataDir"), env.dataDirectory());
        for (const QString &given : { QStringLiteral("setting"), QStringLiteral("command line") }) {
            const QString connection = QStringLiteral("host=db.office password=s3cr3t");
            if (given == QLatin1String("setting"))
                env.settings.write(QStringLiteral("Database"), connection);
            else
                ServerConnection::chooseForThisRun(connection);
            const auto context = testing::contextBeforeLoad(env);
            try {
                openDataDirectory(*context, env.dataDirectory());
                QFAIL("a password was accepted");
            } catch (const AppError &error) {
                QVERIFY2(error.description().contains(ServerConnection::kPasswordRefused),
                    qPrintable(error.description()));
            }
            QVERIFY(!context->database);
            env.settings.write(QStringLiteral("Database"), QString());
            QFile file(env.settingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains("s3cr3t"));
        }
        ServerConnection::chooseForThisRun(QString());
    }

    // As the file that cannot be found, with the server's own words.
    void aServerThatCannotBeReachedIsReported()
    {
        requireServer();
        try {
            Database::openServer(QStringLiteral("host=/nonexistent/socket/dir dbname=tempolog"));
            QFAIL("a missing server was opened");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
            QVERIFY2(error.description().contains(QLatin1String("/nonexistent/socket/dir")),
                qPrintable(error.description()));
        }
    }

    void anEmptyDatabaseGainsTheSchemaOnce()
    {
        requireServer();
        const QString connection = testing::TestServer::instance().createDatabase();
        Database::openServer(connection)
            ->write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')"));
        const auto again = Database::openServer(connection);
        QCOMPARE(countOf(*again, QStringLiteral("SELECT COUNT(*) FROM Clients")), 1);
    }

    // A server of the version before the task key: a reader reads it as it
    // is, the program's connection gives it the key, and a task is saved once.
    void anOlderServerGainsTheTaskKey()
    {
        requireServer();
        const QString connection = testing::TestServer::instance().createDatabase();
        Database::openServer(connection);
        runOnServer(connection,
            { QStringLiteral("DROP INDEX TimesByTaskKey"),
                QStringLiteral("ALTER TABLE Times DROP COLUMN TaskKey"),
                QStringLiteral("UPDATE TempologSchema SET Version = 2"),
                QStringLiteral("INSERT INTO Times (Client) VALUES ('Acme')") });
        QCOMPARE(countOf(*Database::openServerReadOnly(connection),
                     QStringLiteral("SELECT COUNT(*) FROM Times")),
            1);
        const auto db = Database::openServer(connection);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT max(Version) FROM TempologSchema")),
            Database::kSchemaVersion);
        TimeEntry task;
        task.client = QStringLiteral("Acme");
        task.taskKey = QStringLiteral("k1");
        QVERIFY(TimesTable::insert(*db, task) > 0);
        QCOMPARE(TimesTable::insert(*db, task), 0);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 2);
    }

    // A server of the version before the rates: a reader finds no rates (so a
    // report with amounts names every client in its note); the program's
    // connection adds the field, no client with a rate.
    void anOlderServerGainsTheRates()
    {
        requireServer();
        const QString connection = testing::TestServer::instance().createDatabase();
        Database::openServer(connection);
        runOnServer(connection,
            { QStringLiteral("ALTER TABLE Clients DROP COLUMN HourlyRate"),
                QStringLiteral("UPDATE TempologSchema SET Version = 3"),
                QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')") });
        QVERIFY(ClientsTable(*Database::openServerReadOnly(connection)).hourlyRates().isEmpty());
        const auto db = Database::openServer(connection);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT max(Version) FROM TempologSchema")),
            Database::kSchemaVersion);
        QVERIFY(ClientsTable(*db).hourlyRates().isEmpty());
        db->write(QStringLiteral("UPDATE Clients SET HourlyRate = 120"));
        QCOMPARE(ClientsTable(*db).hourlyRates(), (QHash<QString, qint64> { { "acme", 12000 } }));
    }

    // The report and copy-data only read: an empty database is refused as
    // a missing file is and gains no tables, and the server refuses a write.
    void aReaderNeitherCreatesNorWrites()
    {
        requireServer();
        const QString empty = testing::TestServer::instance().createDatabase();
        try {
            Database::openServerReadOnly(empty);
            QFAIL("an empty database was opened to be read");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
            QVERIFY2(error.description().contains(QLatin1String("holds no Tempolog data")),
                qPrintable(error.description()));
        }
        QCOMPARE(tablesIn(empty), 0);

        Database::openServer(empty); // now of our layout
        const auto reader = Database::openServerReadOnly(empty);
        QCOMPARE(countOf(*reader, QStringLiteral("SELECT COUNT(*) FROM Clients")), 0);
        try {
            reader->write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')"));
            QFAIL("a reader wrote");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::ReadOnly);
        }
    }

    void aDatabaseOfAnotherLayoutIsRefusedUntouched_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("another program's tables")
            << QStringList { QStringLiteral("CREATE TABLE invoices (id INTEGER)") };
        QTest::newRow("a table of ours lacks a field")
            << QStringList { QStringLiteral("CREATE TABLE TempologSchema (Version INTEGER)"),
                   QStringLiteral("CREATE TABLE Times (ID INTEGER, Client TEXT)") };
    }

    void aDatabaseOfAnotherLayoutIsRefusedUntouched()
    {
        QFETCH(QStringList, statements);
        requireServer();
        const QString connection = testing::TestServer::instance().createDatabase();
        runOnServer(connection, statements);
        try {
            Database::openServer(connection);
            QFAIL("another layout was opened");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::NotADatabase);
        }
        QCOMPARE(tablesIn(connection), int(statements.size()));
    }

    // A refusal met in the middle of the rows the store's own reader hands
    // out is read as the server's refusals are; a connection lost there is
    // made again before the next statement. (A query of run() has its rows
    // whole, or its refusal, when run() returns.)
    void refusalsInTheMiddleOfTheRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("terminateBackend");
        QTest::addColumn<ErrorCode>("code");
        QTest::newRow("a value out of range")
            << QStringLiteral("SELECT (g * 1000000000)::integer FROM generate_series(1, 5) AS g")
            << false << ErrorCode::InvalidValue;
        QTest::newRow("the backend terminated")
            << QStringLiteral("SELECT generate_series(1, 100000000)") << true
            << ErrorCode::FileNotFound;
    }

    void refusalsInTheMiddleOfTheRows()
    {
        requireServer();
        QFETCH(QString, sql);
        QFETCH(bool, terminateBackend);
        QFETCH(ErrorCode, code);
        const QString connection = testing::TestServer::instance().createDatabase();
        const auto db = Database::openServer(connection);
        const QString backend = db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        int rows = 0;
        try {
            const std::unique_ptr<RowReader> reader = readRows(*db, sql, {});
            while (reader->next())
                if (++rows == 1 && terminateBackend)
                    runOnServer(connection,
                        { QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend) });
            QFAIL("the rows ended without the refusal");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), code);
            QVERIFY(!error.description().isEmpty());
        }
        QVERIFY2(rows > 0, "the refusal came before the first row");
        QCOMPARE(db->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }

    // A session the server ended between two statements (another session
    // terminating it, or a fast restart) is connected to again: a read, on
    // either path, and a write that may be sent twice, are sent again at
    // once; any other write fails with the server's words and the next
    // statement connects again.
    void aSessionEndedBetweenStatementsIsConnectedToAgain_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("statement");
        for (const bool restart : { false, true }) {
            const QByteArray how = restart ? "fast restart: " : "terminated: ";
            for (const char *statement :
                { "read", "own reader", "write sent again", "write", "Stop" })
                QTest::newRow(how + statement)
                    << testing::kPostgres << restart << QString::fromLatin1(statement);
            // Behind the pooler the copy's own connection stays; the server's
            // session it was given ended.
            for (const char *statement : { "read", "own reader", "Stop" })
                QTest::newRow("through PgBouncer, " + how + statement)
                    << testing::kPgBouncer << restart << QString::fromLatin1(statement);
        }
    }

    void aSessionEndedBetweenStatementsIsConnectedToAgain()
    {
        QFETCH(QString, store);
        QFETCH(bool, restart);
        QFETCH(QString, statement);
        if (const QString why = testing::unavailable(store); !why.isEmpty())
            QSKIP(qPrintable(why));
        testing::TestServer &server = testing::TestServer::instance();
        const QString connection = testing::newServerDatabase(store);
        const auto db = Database::openServer(connection);
        const QString backend = db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        if (restart) {
            QVERIFY(server.stop());
            QVERIFY(server.start());
        } else {
            runOnServer(server.connectionTo(QStringLiteral("postgres")),
                { QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend) });
        }
        const QString insert = QStringLiteral(
            "INSERT INTO Clients (ClientName) VALUES ('Acme') ON CONFLICT DO NOTHING");
        if (statement == QLatin1String("read")) {
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Clients")).toInt(), 0);
        } else if (statement == QLatin1String("own reader")) {
            const auto reader = readRows(*db, QStringLiteral("SELECT count(*) FROM Clients"), {});
            QVERIFY(reader->next());
            QCOMPARE(reader->integer(0), 0);
        } else if (statement == QLatin1String("write sent again")) {
            db->write(insert, {}, Database::Resend::WhenLost);
        } else if (statement == QLatin1String("Stop")) {
            TimeEntry task = stoppedTask(1);
            task.taskKey = QStringLiteral("a task's key");
            QVERIFY(TimesTable::insert(*db, task) > 0);
            QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM Times")), 1);
        } else {
            try {
                db->write(insert);
                QFAIL("a write was sent again on a new connection");
            } catch (const AppError &error) {
                QCOMPARE(error.code(), ErrorCode::FileNotFound);
                QVERIFY(!error.description().isEmpty());
            }
            db->write(insert);
        }
        QVERIFY(db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toString() != backend);
        if (statement.startsWith(QLatin1String("write")))
            QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM Clients")), 1);
    }

    // A transaction whose session ends in its middle writes nothing of it,
    // not even on the new connection, and the next one is whole again.
    void aTransactionWhoseSessionEndsWritesNothing()
    {
        requireServer();
        const QString connection = testing::TestServer::instance().createDatabase();
        const auto db = Database::openServer(connection);
        const QString backend = db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        const QString insert = QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)");
        try {
            db->inTransaction([&] {
                db->write(insert, { QStringLiteral("Acme") });
                runOnServer(
                    connection, { QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend) });
                try {
                    db->write(insert, { QStringLiteral("Baker") });
                } catch (const AppError &) {
                }
                db->write(insert, { QStringLiteral("Carson") }); // the rest of the work
            });
            QFAIL("a transaction went on after its session ended");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
        }
        QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM Clients")), 0);
        db->inTransaction([&] { db->write(insert, { QStringLiteral("Dunn") }); });
        QCOMPARE(countOf(*db, QStringLiteral("SELECT count(*) FROM Clients")), 1);
    }

    // A server that takes no more sessions, or is on its way down, says so
    // in its own words instead of reading as a store that is not there.
    void aFullOrStoppingServerSaysSo()
    {
        requireServer();
        testing::TestServer &server = testing::TestServer::instance();
        const QString connection = server.createDatabase();
        Database::openServer(connection);
        runOnServer(connection,
            { QStringLiteral("CREATE ROLE clerk LOGIN CONNECTION LIMIT 1"),
                QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO clerk") });
        const QString asClerk = connection + QStringLiteral(" user=clerk");
        const auto first = Database::openServerReadOnly(asClerk);
        auto refusal = [](const QString &connection) {
            try {
                Database::openServerReadOnly(connection);
            } catch (const AppError &error) {
                return error;
            }
            return AppError(ErrorCode::QueryFailed, QStringLiteral("opened"));
        };
        const AppError full = refusal(asClerk);
        QCOMPARE(full.code(), ErrorCode::ServerFull);
        QVERIFY2(standardErrorText(full).startsWith(
                     QLatin1String("Error 3250 has occurred.  The database server takes no more "
                                   "connections.  Try again in a moment. ")),
            qPrintable(standardErrorText(full)));

        // A smart shutdown waits for the sessions it has; it takes no new one.
        QVERIFY(server.beginSmartShutdown());
        const AppError stopping = refusal(connection);
        QCOMPARE(stopping.code(), ErrorCode::ServerRestarting);
        QVERIFY2(standardErrorText(stopping).startsWith(
                     QLatin1String("Error 3251 has occurred.  The database server is restarting.  "
                                   "Try again in a moment. ")),
            qPrintable(standardErrorText(stopping)));
        QVERIFY(server.stop());
        QVERIFY(server.start());
    }

    // Two copies stopping tasks at the same moment both get every row, also
    // through a pooler that hands each statement whichever session is free.
    void twoCopiesStoppingAtOnceLoseNothing_data()
    {
        QTest::addColumn<QString>("store");
        QTest::newRow("server") << testing::kPostgres;
        QTest::newRow("through PgBouncer") << testing::kPgBouncer;
    }

    void twoCopiesStoppingAtOnceLoseNothing()
    {
        QFETCH(QString, store);
        if (const QString why = testing::unavailable(store); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString connection = testing::newServerDatabase(store);
        Database::openServer(connection);
        constexpr int kTasks = 200;
        std::atomic<int> failures = 0;
        auto copy = [&](int first) {
            try {
                const auto db = Database::openServer(connection);
                for (int i = first; i < first + kTasks; ++i)
                    TimesTable::insert(*db, stoppedTask(i));
            } catch (const AppError &) {
                ++failures;
            }
        };
        std::thread one(copy, 0);
        std::thread two(copy, kTasks);
        one.join();
        two.join();
        QCOMPARE(failures.load(), 0);
        const auto db = Database::openServer(connection);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 2 * kTasks);
        QCOMPARE(
            countOf(*db, QStringLiteral("SELECT COUNT(DISTINCT Task) FROM Times")), 2 * kTasks);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(DISTINCT ID) FROM Times")), 2 * kTasks);
    }

    // The Stop's write fails while the server is down; the same task is saved
    // by the next Stop once it is back, with its own start.
    void aStopWhileTheServerIsDownIsSavedByTheNext()
    {
        requireServer();
        testing::TestServer &server = testing::TestServer::instance();
        const auto db = Database::openServer(server.createDatabase());
        const TimeEntry task = stoppedTask(7);
        QVERIFY(server.stop());
        try {
            TimesTable::insert(*db, task);
            server.start();
            QFAIL("a write to a stopped server was taken");
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::FileNotFound);
            QVERIFY(!error.description().isEmpty());
        }
        QVERIFY(server.start());
        const qint64 id = TimesTable::insert(*db, task);
        QCOMPARE(countOf(*db, QStringLiteral("SELECT COUNT(*) FROM Times")), 1);
        QCOMPARE(TimesTable(*db).byId(id)->start, task.start);
    }
};

QTEST_GUILESS_MAIN(ServerStoreTest)
#include "tst_serverstore.moc"
