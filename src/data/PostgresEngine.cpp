#include "data/Engine.h"
#include "data/Schema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

namespace tempolog {
namespace {

// SQLSTATE classes and codes (PostgreSQL's appendix of error codes).
AppError errorOf(const QString &state, const QString &detail)
{
    if (state == QLatin1String("23505"))
        return AppError(ErrorCode::DuplicateValue);
    if (state == QLatin1String("23502"))
        return AppError(ErrorCode::RequiredValue);
    if (state == QLatin1String("40001") || state == QLatin1String("40P01")
        || state == QLatin1String("55P03") || state == QLatin1String("55006"))
        return AppError(ErrorCode::Locked);
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return AppError(ErrorCode::ReadOnly);
    if (state == QLatin1String("53300"))
        return AppError(ErrorCode::ServerFull, detail);
    if (state.startsWith(QLatin1String("53")))
        return AppError(ErrorCode::DiskFull);
    if (state == QLatin1String("57P03"))
        return AppError(ErrorCode::ServerRestarting, detail);
    if (state == QLatin1String("22P02") || state == QLatin1String("22003")
        || state == QLatin1String("22007") || state == QLatin1String("22008"))
        return AppError(ErrorCode::InvalidValue, detail);
    if (state.startsWith(QLatin1String("28")))
        return AppError(ErrorCode::CannotOpen, detail);
    return AppError(ErrorCode::QueryFailed, detail);
}

// A connection the server refused before any statement: libpq tells no
// SQLSTATE then, only the server's words (which the server writes in
// English before a session has a language of its own).
AppError connectionRefusal(const QString &detail)
{
    static const QRegularExpression full(
        QStringLiteral("too many clients already|remaining connection slots are reserved|"
                       "too many connections for|no more connections allowed"));
    static const QRegularExpression restarting(
        QStringLiteral("the database system is (starting up|shutting down|in recovery mode|"
                       "not yet accepting connections|not accepting connections)"));
    if (full.match(detail).hasMatch())
        return AppError(ErrorCode::ServerFull, detail);
    if (restarting.match(detail).hasMatch())
        return AppError(ErrorCode::ServerRestarting, detail);
    // A server that is gone reads as the file that cannot be found does.
    return AppError(ErrorCode::FileNotFound, detail);
}

class PostgresEngine final : public Engine {
public:
    bool isFile() const override { return false; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    AppError toAppError(const QSqlError &error) const override
    {
        const QString state = error.nativeErrorCode();
        const QString detail = error.databaseText().trimmed();
        if (state.isEmpty() || state.startsWith(QLatin1String("08")))
            return connectionRefusal(detail.isEmpty() ? error.driverText().trimmed() : detail);
        if (state.startsWith(QLatin1String("57P0")) && state != QLatin1String("57P03"))
            return AppError(ErrorCode::FileNotFound, detail); // the session was ended
        return errorOf(state, detail);
    }

    bool endedSession(const QSqlError &error) const override
    {
        // 57P01 to 57P03: an administrator's end of the session, a shutdown,
        // a server that cannot take it now; 08: the connection failed.
        const QString state = error.nativeErrorCode();
        return state.startsWith(QLatin1String("57P0")) || state.startsWith(QLatin1String("08"));
    }

    bool lostConnection(const QSqlDatabase &connection) const override
    {
        const QVariant handle = connection.isOpen() ? connection.driver()->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
            return true;
        return PQstatus(*static_cast<PGconn *const *>(handle.constData())) == CONNECTION_BAD;
    }

    QVariant bound(const QVariant &value) const override
    {
        // The driver would send TRUE, which an INTEGER field refuses.
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? 1 : 0);
        return value;
    }
    QString beginWrite() const override { return QStringLiteral("BEGIN"); }
    QString rowKey(const QString &table) const override { return schema::counterOf(table); }
    QString newestFirst(const QString &column) const override
    {
        return column + QStringLiteral(" DESC NULLS LAST");
    }
    QString exactCollation() const override { return QStringLiteral("\"C\""); }
    QString quotedField(const QString &field) const override
    {
        // Names without blanks were created unquoted, which the server keeps in lower case.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (plain.match(field).hasMatch())
            return field.toLower();
        return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    }
    QString insertReturning(const QString &insert, const QString &key) const override
    {
        return insert + QStringLiteral(" RETURNING ") + key;
    }
    QString rowsFromJson(const QString &table, const QStringList &) const override
    {
        // The server reads each field by its name, typed by the table's own.
        return QStringLiteral("INSERT INTO %1 SELECT * FROM json_populate_recordset(NULL::%1, ?)")
            .arg(table);
    }
    QString sameValues(const QStringList &left, const QStringList &right) const override
    {
        // IS NOT DISTINCT FROM is neither indexed nor hashed by the server: a
        // row's text is, and it tells an empty value from an empty text.
        return QStringLiteral("ROW(%1)::text = ROW(%2)::text")
            .arg(left.join(QStringLiteral(", ")), right.join(QStringLiteral(", ")));
    }
};

} // namespace

const Engine &postgresEngine()
{
    static const PostgresEngine engine;
    return engine;
}

} // namespace tempolog
