#include "data/Engine.h"

#include <QSqlError>

namespace tempolog {
namespace {

AppError constraintError(int extendedCode, const QString &detail)
{
    switch (extendedCode) {
    case 1299:
        return AppError(ErrorCode::RequiredValue); // SQLITE_CONSTRAINT_NOTNULL
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2067:
        return AppError(ErrorCode::DuplicateValue); // SQLITE_CONSTRAINT_UNIQUE
    default:
        return AppError(ErrorCode::QueryFailed, detail);
    }
}

// SQLite's (extended) result codes, as the driver hands them on.
AppError errorOf(const QSqlError &error)
{
    const int extended = error.nativeErrorCode().toInt();
    const int code = extended & 0xFF;
    const QString detail = error.databaseText();
    if (code == 19) // SQLITE_CONSTRAINT: the extended code says which rule
        return constraintError(extended, detail);
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return AppError(ErrorCode::Locked);
    case 8:
        return AppError(ErrorCode::ReadOnly); // SQLITE_READONLY
    case 13:
        return AppError(ErrorCode::DiskFull); // SQLITE_FULL
    case 11: // SQLITE_CORRUPT
    case 26:
        return AppError(ErrorCode::NotADatabase); // SQLITE_NOTADB
    case 10: // SQLITE_IOERR
        // A page that ends early: the file was cut short while open.
        if (extended == 522) // SQLITE_IOERR_SHORT_READ
            return AppError(ErrorCode::NotADatabase);
        return AppError(ErrorCode::QueryFailed, detail);
    case 14:
        return AppError(ErrorCode::CannotOpen); // SQLITE_CANTOPEN
    default:
        return AppError(ErrorCode::QueryFailed, detail);
    }
}

class SqliteEngine final : public Engine {
public:
    bool isFile() const override { return true; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    AppError toAppError(const QSqlError &error) const override { return errorOf(error); }
    bool lostConnection(const QSqlDatabase &) const override { return false; }
    bool endedSession(const QSqlError &) const override { return false; }
    QVariant bound(const QVariant &value) const override { return value; }
    // Takes the write lock at once: waits for another copy's write like a
    // single statement does, instead of failing when a read inside it
    // would have to become a write.
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString rowKey(const QString &) const override { return QStringLiteral("rowid"); }
    QString newestFirst(const QString &column) const override
    {
        return column + QStringLiteral(" DESC"); // SQLite sorts an empty value lowest
    }
    QString exactCollation() const override { return QStringLiteral("BINARY"); }
    QString quotedField(const QString &field) const override
    {
        return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    }
    QString insertReturning(const QString &insert, const QString &) const override
    {
        return insert;
    }
    QString rowsFromJson(const QString &table, const QStringList &fields) const override
    {
        QStringList values;
        for (const QString &field : fields)
            values.append(QStringLiteral("value ->> '$.\"%1\"'").arg(field));
        QStringList quoted;
        for (const QString &field : fields)
            quoted.append(quotedField(field));
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_each(?)")
            .arg(table, quoted.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }
    QString sameValues(const QStringList &left, const QStringList &right) const override
    {
        // IS is SQLite's own NULL-safe equality, which its indexes serve.
        QStringList pairs;
        for (qsizetype i = 0; i < left.size(); ++i)
            pairs.append(left.at(i) + QStringLiteral(" IS ") + right.at(i));
        return pairs.join(QStringLiteral(" AND "));
    }
};

} // namespace

const Engine &sqliteEngine()
{
    static const SqliteEngine engine;
    return engine;
}

} // namespace tempolog
