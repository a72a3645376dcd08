#pragma once

#include "common/Errors.h"
#include "data/Engine.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <type_traits>

struct sqlite3;

namespace tempolog {

// The one database of the program, opened once and shared by every window:
// a file, or a PostgreSQL server. All SQL goes through run(): values always
// as bound parameters; where the stores differ, engine() says how.
class Database {
public:
    static inline const QString kFileName = QStringLiteral("TEMPODAT.MDB");
    static constexpr int kSchemaVersion = 2;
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

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // The file, or the server's connection text.
    QString filePath() const { return m_filePath; }
    QSqlDatabase connection() const;
    const Engine &engine() const { return *m_engine; }

    // Prepares, binds the values in order, executes; throws AppError on failure.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // Runs an INSERT and returns the new row's key, the column `key`.
    qint64 insert(const QString &sql, const QVariantList &values, const QString &key) const;

    void transaction() const;
    void commit() const;
    void rollback() const;
    // Runs the work as one transaction: committed when it returns, rolled
    // back when it throws, so nothing is half-written.
    template<typename Work>
    auto inTransaction(Work work) const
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

private:
    Database(QString connectionName, QString filePath, const Engine &engine);
    enum class Access { ReadWrite, ReadOnly };
    static std::unique_ptr<Database> connect(const QString &filePath,
                                             Access access = Access::ReadWrite);
    static std::unique_ptr<Database> openChecked(const QString &filePath, Access access);
    // A server that went away is connected to again before the next statement.
    void reconnectIfLost() const;
    [[noreturn]] void fail(const QSqlError &error) const;
    QString m_connectionName;
    QString m_filePath;
    const Engine *m_engine;
    mutable bool m_lost = false;
};

// The catalogue error for a refusal of the SQL driver.
AppError toAppError(const QSqlError &error);
// Gives a SQLite connection the program's client_key(); SQLite's result code.
int addClientKeyFunction(sqlite3 *db);

} // namespace tempolog
