/*
 * Runs one query straight through the sqlite3 API, on a read-only connection apart from the SQL
 * module's. run() prepares the statement and binds its values, next() steps it, and the column
 * getters read whatever row it then stands on, so they hold good only after next() returned true.
 * A refusal by SQLite in any of the first steps leaves through fail() as an AppError.
 */
#include "data/DirectReader.h"

#include "data/Database.h"

#include <QSqlError>
#include <sqlite3.h>

namespace tempolog {

DirectReader::DirectReader(const QString &filePath)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. NOMUTEX
    // drops SQLite's own locking, so two threads must not use one reader at the same time.
    const int opened = sqlite3_open_v2(
        filePath.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (m_db)
        sqlite3_extended_result_codes(m_db, 1);
    // The selection compares client keys, so the reader needs client_key() too.
    if (opened != SQLITE_OK || addClientKeyFunction(m_db) != SQLITE_OK) {
        // SQLite hands out a handle even when the open fails; the destructor
        // will not run for a constructor that throws.
        try {
            fail();
        } catch (...) {
            // Closed only after fail() has copied the code and message out of this handle.
            sqlite3_close(m_db);
            m_db = nullptr;
            throw;
        }
    }
    sqlite3_busy_timeout(m_db, Database::kBusyTimeoutMs);
}

DirectReader::~DirectReader()
{
    // The statement goes first: sqlite3_close() refuses to close a connection that still has one.
    sqlite3_finalize(m_statement);
    sqlite3_close(m_db);
}

// The same catalogue error as the SQL module's refusal would give.
void DirectReader::fail() const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    throw sqliteEngine().toAppError(
        QSqlError(QString(), text, QSqlError::StatementError, QString::number(code)));
}

void DirectReader::run(const QString &sql, const QVariantList &values)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr)
        != SQLITE_OK)
        fail();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values[i];
        int bound = SQLITE_OK;
        if (value.isNull()) {
            bound = sqlite3_bind_null(m_statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
            || value.typeId() == QMetaType::Bool) {
            bound = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            bound = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
        } else {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since this buffer dies at the end of
            // each pass.
            const QByteArray utf8 = value.toString().toUtf8();
            bound = sqlite3_bind_text(
                m_statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        if (bound != SQLITE_OK)
            fail();
    }
}

bool DirectReader::next()
{
    const int stepped = sqlite3_step(m_statement);
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped != SQLITE_DONE)
        fail();
    return false;
}

bool DirectReader::isNull(int column) const
{
    // Ask this before text() on the same column: a conversion there leaves the reported type
    // undefined.
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QByteArrayView DirectReader::text(int column) const
{
    // The text is fetched before its length, because the call may convert the value to UTF-8. The
    // view points into SQLite's memory and ends with the next step.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

double DirectReader::number(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

qint64 DirectReader::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

} // namespace tempolog
