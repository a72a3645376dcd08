#include "data/ServerReader.h"

#include "data/Database.h"

#include <QSqlError>
#include <charconv>
#include <libpq-fe.h>
#include <vector>

namespace tempolog {
namespace {

// The SQL module's placeholders (?) as the server numbers them ($1, $2, ...);
// a ? inside quotes is text or a name, not a placeholder.
QByteArray numberedPlaceholders(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    QByteArray numbered;
    numbered.reserve(utf8.size() + 16);
    char quote = 0;
    int placeholders = 0;
    for (const char c : utf8) {
        if (quote != 0) {
            if (c == quote)
                quote = 0; // a doubled quote leaves and enters again
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += '$' + QByteArray::number(++placeholders);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

// A bound value as the server reads a parameter's text.
QByteArray parameterText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QByteArray::number(value.toDouble(), 'g', 17);
    return value.toString().toUtf8();
}

} // namespace

ServerReader::ServerReader(const Database &db)
    : m_db(db)
{
    const QVariant handle = db.driverHandle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("No PostgreSQL handle."));
    m_connection = *static_cast<pg_conn *const *>(handle.constData());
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
}

void ServerReader::fail(pg_result *result)
{
    const QString state
        = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message
        = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_connection));
    PQclear(result);
    drain();
    const bool gone = PQstatus(m_connection) == CONNECTION_BAD;
    m_db.fail(QSqlError(
        QString(), message, gone ? QSqlError::ConnectionError : QSqlError::StatementError, state));
}

void ServerReader::run(const QString &sql, const QVariantList &values)
{
    std::vector<QByteArray> texts;
    texts.reserve(std::size_t(values.size()));
    std::vector<const char *> parameters;
    for (const QVariant &value : values) {
        const QVariant bound = m_db.engine().bound(value);
        texts.push_back(bound.isNull() ? QByteArray() : parameterText(bound));
        parameters.push_back(bound.isNull() ? nullptr : texts.back().constData());
    }
    const QByteArray text = numberedPlaceholders(sql);
    if (!PQsendQueryParams(m_connection, text.constData(), int(parameters.size()), nullptr,
            parameters.data(), nullptr, nullptr, 0))
        fail(nullptr);
    m_running = true;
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
        return true;
    case PGRES_TUPLES_OK: // the end: a result without rows
        PQclear(result);
        drain();
        return false;
    default:
        fail(result);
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
    const QByteArrayView value = text(column);
    qint64 number = 0;
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

} // namespace tempolog
