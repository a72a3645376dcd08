#pragma once

#include "data/Database.h"
#include "shell/AppContext.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testing {

// A PostgreSQL server of the test's own: a cluster in a temporary directory,
// listening only on a Unix socket there. Run as the postgres system user when
// the test runs as root (initdb refuses root). The server is a child of the
// test that the kernel tells to quit when the test is gone, however it ends
// (a crash, an abort, the test runner's kill at its timeout), so none is left
// running. It is started and restarted from the test's main thread: the
// kernel counts the thread that started it as its parent.
class TestServer {
public:
    // The one server of this test program, started on first use.
    static TestServer &instance();
    ~TestServer();

    bool isRunning() const;
    // Why there is no server (PostgreSQL not installed, or it would not start).
    QString whyNot() const { return m_whyNot; }

    // A new, empty database on the server; its connection string, to the
    // server itself or through the pooler.
    enum class Route { Direct, Pooler };
    QString createDatabase(Route route = Route::Direct);
    QString connectionTo(const QString &database) const;
    // PgBouncer in transaction mode before the server, a child of the test
    // as the server is, started on first use; empty when it will not start.
    bool hasPooler();
    QString whyNoPooler() const { return m_whyNoPooler; }
    QString poolerConnectionTo(const QString &database) const;
    // The cluster's directory, where the server and its backends work.
    QString dataDirectory() const;
    // A fast stop and a start again, the cluster kept.
    bool stop();
    bool start();
    // Asks the server to stop once its sessions have ended (it takes no new
    // ones meanwhile); stop() ends them.
    bool beginSmartShutdown();

private:
    TestServer();
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;
    bool waitUntilReady(QProcess &process, const QString &connection) const;
    bool startPooler();
    QString m_bin;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_pooler;
    QString m_whyNot;
    QString m_whyNoPooler;
    int m_databases = 0;
};

inline const QString kSqlite = QStringLiteral("SQLite");
inline const QString kPostgres = QStringLiteral("PostgreSQL");
inline const QString kPgBouncer = QStringLiteral("PostgreSQL through PgBouncer");

// The stores every data test runs on.
inline QStringList stores()
{
    return { kSqlite, kPostgres, kPgBouncer };
}
// Those that give a session of its own (an import's temporary tables).
inline QStringList storesWithSessions()
{
    return { kSqlite, kPostgres };
}

// A new, empty database on the server for a server store; its connection.
QString newServerDatabase(const QString &store);

// Empty when the store can be used; else the line the test is skipped with.
QString unavailable(const QString &store);

// A new, empty store of the kind, with the schema.
struct NewStore {
    explicit NewStore(const QString &store);
    QTemporaryDir dir;
    std::unique_ptr<tempolog::Database> database;
};

// Gives the context a new, empty store of the kind in place of its database
// file (which stays where it is); the store.
tempolog::Database &useStore(tempolog::AppContext &context, const QString &store);

} // namespace testing

// Opens a new store of the test row's "store" column as `db`, or skips the
// row where that store is not installed.
#define NEW_STORE(db)                                                                              \
    QFETCH(QString, store);                                                                        \
    if (const QString why = testing::unavailable(store); !why.isEmpty())                           \
        QSKIP(qPrintable(why));                                                                    \
    testing::NewStore fresh_##db(store);                                                           \
    const auto &db = fresh_##db.database

namespace testing {
// The "store" column of a test that runs once on each store.
inline void addStoreColumn(const QStringList &kinds = stores())
{
    QTest::addColumn<QString>("store");
    for (const QString &store : kinds)
        QTest::newRow(qPrintable(store)) << store;
}
// A row of a table of cases, on one store.
inline QTestData &storeRow(const QString &store, const char *name)
{
    return QTest::newRow(qPrintable(store + QStringLiteral(": ") + QString::fromUtf8(name)))
        << store;
}
} // namespace testing
