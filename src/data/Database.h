#pragma once

#include "common/Errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <type_traits>

namespace tempolog {

// The one database file of the program, opened once and shared by every
// window. All SQL goes through run(): values always as bound parameters.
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
    // Creates a new, empty database with the full schema (first run only);
    // a new file that cannot be given its schema is removed again.
    static std::unique_ptr<Database> create(const QString &filePath);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString filePath() const { return m_filePath; }
    QSqlDatabase connection() const;

    // Prepares, binds the values in order, executes; throws AppError on failure.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    // The first column of the first row, or an invalid value when there is none.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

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
    Database(QString connectionName, QString filePath);
    static std::unique_ptr<Database> connect(const QString &filePath);
    QString m_connectionName;
    QString m_filePath;
};

// The catalogue error for a refusal of the SQL driver.
AppError toAppError(const class QSqlError &error);

} // namespace tempolog
