#pragma once

#include "common/Errors.h"
#include "data/Engine.h"
#include "data/ServerConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <type_traits>

struct sqlite3;

namespace tempolog {

// The one database of the program, opened once and shared by every window:
// a file, or a PostgreSQL server. All SQL goes through read() or write():
// values always as bound parameters; where the stores differ, engine() says
// how. What changes the store, or the session's transaction, is a non-const
// method: a function given a const Database only reads.
class Database {
public:
    static inline const QString kFileName = QStringLiteral("TEMPODAT.MDB");
    static constexpr int kSchemaVersion = 4;
    static constexpr int kBusyTimeoutMs = 5000;

    // The database file in a directory: an existing file whose name differs
    // only in case is the same file.
    static QString filePathIn(const QString &directory);

    // Opens an existing database file; throws AppError when it is missing,
    // is not a database of ours, or is damaged. Never creates a file.
    static std::unique_ptr<Database> open(const QString &filePath);
    // The same checks, on a connection that can never write the file; an
    // older file is read as it is (the next read-write open upgrades it).
    static std::unique_ptr<Database> openReadOnly(const QString &filePath);
    // Creates a new, empty database with the full schema (first run only);
    // a new file that cannot be given its schema is removed again.
    static std::unique_ptr<Database> create(const QString &filePath);
    // Connects to a PostgreSQL server (a connection string or URI, see
    // ServerConnection); an empty database gains the schema. Throws AppError:
    // a password in the text, a server that cannot be reached (FileNotFound,
    // with the server's message), a database of another layout.
    static std::unique_ptr<Database> openServer(const QString &connection);
    // The same, for a reader: the session can never write, and an empty
    // database is refused (FileNotFound) rather than given the schema.
    static std::unique_ptr<Database> openServerReadOnly(const QString &connection);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The file, or the server's connection text.
    QString filePath() const { return m_filePath; }
    const Engine &engine() const { return *m_engine; }
    // The SQL module's connection, for a writer of its own that prepares one
    // statement for many rows (a generator of test data). What goes through
    // it may write: it is given only by a Database that may be changed.
    QSqlDatabase sqlConnection() { return connection(); }

    // Whether a statement is sent once more (on a new connection where it is
    // needed) when the server session it was sent on is found ended: a read always is; a
    // write only where it takes effect once however often it is sent (its row
    // found by a key of its own). Never inside a transaction, which went with
    // the connection.
    enum class Resend { Never, WhenLost };

    // A statement that only reads (SELECT, a PRAGMA that reads, EXPLAIN):
    // prepares, binds the values in order, executes; throws AppError on
    // failure. Sent once more on a new connection when the server session it
    // was sent on is found ended, unless inside a transaction.
    // On a server, each statement is one unnamed statement through libpq.
    QSqlQuery read(const QString &sql, const QVariantList &values = {}) const;
    // Any other statement: one that changes the store, its schema or the
    // connection's own settings and temporary objects; as read() otherwise.
    // A write refused because the file was read-only when it was opened is
    // tried once more on a new connection: the file may be writable by now.
    QSqlQuery write(
        const QString &sql, const QVariantList &values = {}, Resend resend = Resend::Never);
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Runs an INSERT and returns the new row's key, the column `key`; 0 when
    // the store added no row (an INSERT that leaves out a conflicting row).
    qint64 insert(const QString &sql, const QVariantList &values, const QString &key,
        Resend resend = Resend::Never);
    // Moves a query of read() or write() to its next row: false after the last one;
    // throws AppError when the store fails to read it (a damaged page, a lost
    // file, a server gone or refusing in the middle of the rows).
    bool nextRow(QSqlQuery &query) const;

    // Whether the store was opened to be read only. A server reader's
    // statements each run in a transaction begun so (kReadOnlyBegin).
    bool readsOnly() const { return m_access == Access::ReadOnly; }
    static inline const QString kReadOnlyBegin = QStringLiteral("BEGIN READ ONLY");

    // Whether a server connection reaches the server through a pooler
    // (PgBouncer): the session libpq was told of at the start is not the one
    // that runs the statements, so temporary tables and other session state
    // may be another client's, or gone, by the next transaction.
    bool throughPooler() const;
    static const QString kNeedsOwnSession;

    // The driver's own handle of the connection (a sqlite3* or a PGconn*),
    // for a reader of its own on it (or a writer given a Database to change:
    // server::CopyIn); a lost server is connected to again first.
    QVariant driverHandle() const;
    // Throws the catalogue error for a refusal of the store met by such a
    // reader, as read() would; a lost connection is made again before the
    // next statement.
    [[noreturn]] void fail(const QSqlError &error) const;
    // Whether the last failure ended the server session that ran it: a read
    // may then be sent again.
    bool lastFailureEndedSession() const { return m_sessionEnded; }

    // A write transaction from its first statement (BEGIN IMMEDIATE): it
    // waits for another copy's write like a single statement does, instead
    // of failing when a read inside it would have to become a write.
    void transaction();
    void commit();
    void rollback();
    // Runs the work as one transaction: committed when it returns, rolled
    // back when it throws, so nothing is half-written.
    // A transaction refused because the file was read-only when it was
    // opened is run once more on a new connection, like a single statement.
    template <typename Work> auto inTransaction(Work work)
    {
        try {
            return transactionOnce(work);
        } catch (const AppError &error) {
            if (error.code() != ErrorCode::ReadOnly || !reconnectForWrite())
                throw;
        }
        return transactionOnce(work);
    }

private:
    enum class Access { ReadWrite, ReadOnly };
    enum class IfMissing { Fail, Create };
    Database(QString connectionName, QString filePath, Access access, const Engine &engine);
    static std::unique_ptr<Database> connect(
        const QString &filePath, Access access, IfMissing ifMissing = IfMissing::Fail);
    static std::unique_ptr<Database> openChecked(const QString &filePath, Access access);
    static QString addConnection(
        const QString &filePath, Access access, IfMissing ifMissing = IfMissing::Fail);
    static std::unique_ptr<Database> connectServer(const QString &connection, Access access);
    AppError refusedConnection(const QSqlDatabase &db) const;
    static void removeConnection(const QString &connectionName);
    QSqlDatabase connection() const;
    // Sends a statement as read() or write() has classed it.
    QSqlQuery execute(const QString &sql, const QVariantList &values) const;
    QSqlQuery executeOnServer(const QString &sql, const QVariantList &values) const;
    QSqlQuery sendOnServer(const QString &sql, const QVariantList &bound) const;
    void rollbackOnConnection() const;
    bool reconnectForWrite();
    bool reconnect();
    template <typename Work> auto transactionOnce(Work &work)
    {
        transaction();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    // A server that went away is connected to again before the next statement.
    void reconnectIfLost() const;
    QString m_connectionName;
    QString m_filePath;
    Access m_access;
    const Engine *m_engine;
    bool m_inTransaction = false;
    // The one state a const Database changes, and it is the connection's, not
    // the store's: a failure finds the server session gone (fail(), a reader
    // of its own's too), and the next statement connects again first
    // (reconnectIfLost()), so a reader given a const Database keeps reading
    // after the server went away.
    mutable bool m_lost = false;
    // The last failure ended the session that ran it (m_lost, or a pooler's
    // server session).
    mutable bool m_sessionEnded = false;
};

// SQLite's URI for a database file, opened in `mode` ("ro", "rw": only a file
// that is there, "rwc": created when missing); ":memory:" stays as it is.
QString sqliteUri(const QString &filePath, const QString &mode);

// Gives a SQLite connection the program's client_key(); SQLite's result code.
int addClientKeyFunction(sqlite3 *db);

} // namespace tempolog
