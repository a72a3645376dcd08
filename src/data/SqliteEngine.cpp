#include "data/Database.h"
#include "data/Engine.h"

namespace tempolog {
namespace {

class SqliteEngine final : public Engine {
public:
    bool isFile() const override { return true; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    AppError toAppError(const QSqlError &error) const override
    {
        return tempolog::toAppError(error);
    }
    bool lostConnection(const QSqlError &) const override { return false; }
    bool runsPlainStatements() const override { return false; }
    // Takes the write lock at once: waits for another copy's write like a
    // single statement does, instead of failing when a read inside it
    // would have to become a write.
    QVariant bound(const QVariant &value) const override { return value; }
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString rowKey(const QString &) const override { return QStringLiteral("rowid"); }
    QString newestFirst(const QString &column) const override
    {
        return column + QStringLiteral(" DESC"); // SQLite sorts an empty value lowest
    }
    QString exactCollation() const override { return QStringLiteral("BINARY"); }
    QString quotedField(const QString &field) const override
    {
        return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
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
