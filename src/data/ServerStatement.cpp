#include "data/ServerStatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>

namespace tempolog::server {
namespace {

// The server's type numbers (pg_type.oid) the program's tables and queries use.
enum TypeOid : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
    kDate = 1082,
    kTimestamp = 1114,
};

QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt2:
    case kInt4:
        return QMetaType::fromType<int>();
    case kInt8:
    case kOid:
        return QMetaType::fromType<qlonglong>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTimestamp:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QVariant valueOf(Oid type, const char *text, int length)
{
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool:
        return QVariant(length > 0 && text[0] == 't');
    case kInt2:
    case kInt4:
        return QVariant(bytes.toInt());
    case kInt8:
    case kOid:
        return QVariant(bytes.toLongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(bytes.toDouble());
    case kDate:
        return QVariant(QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate));
    case kTimestamp:
        return QVariant(QDateTime::fromString(
            QString::fromLatin1(bytes).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate));
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// A whole result of libpq, read as the SQL module reads a driver's.
class ServerResult final : public QSqlResult {
public:
    explicit ServerResult(const QSqlDriver *driver)
        : QSqlResult(driver)
    {
    }
    ~ServerResult() override { PQclear(m_result); }
    ServerResult(const ServerResult &) = delete;
    ServerResult &operator=(const ServerResult &) = delete;

    void send(const QString &sql, const QVariantList &values)
    {
        setQuery(sql);
        pg_conn *connection = connectionOf(driver());
        if (!connection) {
            setLastError(QSqlError(
                QStringLiteral("No PostgreSQL handle."), QString(), QSqlError::ConnectionError));
            return;
        }
        const Parameters parameters(values);
        const QByteArray text = values.isEmpty() ? sql.toUtf8() : numberedPlaceholders(sql);
        m_result = PQexecParams(connection, text.constData(), parameters.count(), nullptr,
            parameters.values(), nullptr, nullptr, 0);
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            setLastError(errorOf(connection, m_result));
            return;
        }
        setSelect(status == PGRES_TUPLES_OK);
        setActive(true);
    }

protected:
    QVariant data(int column) override
    {
        const Oid type = PQftype(m_result, column);
        if (PQgetisnull(m_result, at(), column))
            return QVariant(metaTypeOf(type));
        return valueOf(
            type, PQgetvalue(m_result, at(), column), PQgetlength(m_result, at(), column));
    }
    bool isNull(int column) override { return PQgetisnull(m_result, at(), column) != 0; }
    bool reset(const QString &) override { return false; }
    bool fetch(int row) override
    {
        if (row < 0 || row >= PQntuples(m_result))
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(PQntuples(m_result) - 1); }
    int size() override { return isSelect() ? PQntuples(m_result) : -1; }
    int numRowsAffected() override { return QByteArray(PQcmdTuples(m_result)).toInt(); }
    QSqlRecord record() const override
    {
        QSqlRecord fields;
        if (!isSelect())
            return fields;
        for (int column = 0; column < PQnfields(m_result); ++column)
            fields.append(QSqlField(QString::fromUtf8(PQfname(m_result, column)),
                metaTypeOf(PQftype(m_result, column))));
        return fields;
    }

private:
    static pg_conn *connectionOf(const QSqlDriver *driver)
    {
        const QVariant handle = driver ? driver->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
            return nullptr;
        return *static_cast<pg_conn *const *>(handle.constData());
    }
    pg_result *m_result = nullptr;
};

// A bound value as the server reads a parameter's text.
QByteArray parameterText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double)
        return QByteArray::number(value.toDouble(), 'g', 17);
    return value.toString().toUtf8();
}

} // namespace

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

Parameters::Parameters(const QVariantList &values)
{
    m_texts.reserve(std::size_t(values.size()));
    for (const QVariant &value : values) {
        m_texts.push_back(value.isNull() ? QByteArray() : parameterText(value));
        m_pointers.push_back(value.isNull() ? nullptr : m_texts.back().constData());
    }
}

bool isGone(pg_conn *connection)
{
    return connection == nullptr || PQstatus(connection) == CONNECTION_BAD;
}

QSqlError errorOf(pg_conn *connection, pg_result *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message
        = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    return QSqlError(QString(), message.trimmed(),
        isGone(connection) ? QSqlError::ConnectionError : QSqlError::StatementError,
        QString::fromLatin1(state));
}

QSqlQuery execute(const QSqlDriver *driver, const QString &sql, const QVariantList &values)
{
    auto *result = new ServerResult(driver);
    result->send(sql, values);
    return QSqlQuery(result);
}

} // namespace tempolog::server
