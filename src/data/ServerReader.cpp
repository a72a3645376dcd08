/*
 * Streams a PostgreSQL query's rows one at a time through libpq, on the connection the Database
 * already holds. run() keeps the text and bound values, send() issues them, and next() swaps in
 * one row that the column getters then read. Until the results are read to their end the
 * connection can take no other statement, so the end, a failure and the destructor all go through
 * drain().
 */
#include "data/ServerReader.h"

#include "data/Database.h"
#include "data/ServerStatement.h"

#include <QSqlError>
#include <charconv>
#include <libpq-fe.h>
#include <utility>

namespace tempolog {

namespace {

pg_conn *connectionOf(const Database &db)
{
    const QVariant handle = db.driverHandle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("No PostgreSQL handle."));
    return *static_cast<pg_conn *const *>(handle.constData());
}

} // namespace

ServerReader::ServerReader(const Database &db)
    : m_db(db)
    , m_connection(connectionOf(db))
{
}

// A walk left before its end still reads the rest, so that the connection
// is free for the next statement.
ServerReader::~ServerReader()
{
    PQclear(m_row);
    drain();
}

void ServerReader::drain()
{
    while (PGresult *result = PQgetResult(m_connection))
        PQclear(result);
    m_running = false;
    endReadOnlyTransaction();
}

// A reader's query runs in a transaction the server keeps from writing (as
// Database's statements do), ended once its rows are read.
void ServerReader::endReadOnlyTransaction()
{
    // Clearing the flag first makes a second drain(), such as the destructor's, send no further
    // ROLLBACK.
    if (!std::exchange(m_readOnlyTransaction, false))
        return;
    PQclear(PQexec(m_connection, "ROLLBACK"));
}

void ServerReader::fail(pg_result *result)
{
    // Taken before the result is freed and before drain(), whose ROLLBACK would replace the
    // connection's message.
    const QSqlError error = server::errorOf(m_connection, result);
    PQclear(result);
    drain();
    m_db.fail(error);
}

// Sends the query again, once, when the session ended before any row was handed out; after a row,
// a repeat would give the caller rows twice.
void ServerReader::resendAfter(pg_result *result)
{
    try {
        fail(result);
    } catch (const AppError &) {
        // Asked once the rest is read: libpq finds the end of the session after its last words.
        if (m_rowsHanded || m_resent || !m_db.lastFailureEndedSession())
            throw;
    }
    m_resent = true;
    m_connection = connectionOf(m_db); // connects again
    send();
}

void ServerReader::run(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values.clear();
    m_values.reserve(values.size());
    for (const QVariant &value : values)
        m_values.append(m_db.engine().bound(value));
    send();
}

void ServerReader::send()
{
    if (m_db.readsOnly()) {
        PGresult *begun = PQexec(m_connection, Database::kReadOnlyBegin.toUtf8().constData());
        if (PQresultStatus(begun) != PGRES_COMMAND_OK) {
            resendAfter(begun);
            return;
        }
        PQclear(begun);
        m_readOnlyTransaction = true;
    }
    const server::Parameters parameters(m_values);
    const QByteArray text = server::numberedPlaceholders(m_sql);
    // No types are given, so the server infers them; the last 0 asks for results as text, which
    // number() and integer() parse.
    if (!PQsendQueryParams(m_connection, text.constData(), parameters.count(), nullptr,
            parameters.values(), nullptr, nullptr, 0)) {
        resendAfter(nullptr);
        return;
    }
    m_running = true;
    // Must directly follow the send; otherwise libpq would gather the whole result in memory
    // first.
    if (!PQsetSingleRowMode(m_connection))
        fail(nullptr);
}

bool ServerReader::next()
{
    PQclear(m_row);
    m_row = nullptr;
    if (!m_running)
        return false;
    PGresult *result = PQgetResult(m_connection);
    switch (result ? PQresultStatus(result) : PGRES_TUPLES_OK) {
    case PGRES_SINGLE_TUPLE:
        m_row = result;
        m_rowsHanded = true;
        return true;
    case PGRES_TUPLES_OK: // the end: a result without rows
        PQclear(result);
        drain();
        return false;
    default:
        resendAfter(result);
        // The query was sent again, so this reads its first row.
        return next();
    }
}

bool ServerReader::isNull(int column) const
{
    return PQgetisnull(m_row, 0, column) != 0;
}

QByteArrayView ServerReader::text(int column) const
{
    return QByteArrayView(PQgetvalue(m_row, 0, column), PQgetlength(m_row, 0, column));
}

double ServerReader::number(int column) const
{
    const QByteArrayView value = text(column);
    double number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

qint64 ServerReader::integer(int column) const
{
    // An empty value, as NULL gives, stays 0, and parsing stops at the first other character:
    // "12.5" gives 12.
    const QByteArrayView value = text(column);
    qint64 number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

} // namespace tempolog
