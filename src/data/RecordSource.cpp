#include "data/RecordSource.h"

#include "data/Database.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>

namespace tempolog {
namespace {

// A bracketed, double-quoted or plain name. It holds one capture group, so in kQuery the table is
// group 2, after the columns (1) and before the condition (3) and the order (4).
const QString kName = QStringLiteral(R"((\[[^\]]+\]|"[^"]+"|[A-Za-z_][A-Za-z0-9_]*))");

const QRegularExpression kTableName(QStringLiteral(R"(^\s*%1\s*;?\s*$)").arg(kName));
const QRegularExpression kQuery(
    QStringLiteral(R"(^\s*SELECT\s+(.+?)\s+FROM\s+%1(?:\s+WHERE\s+(.+?))?)"
                   R"((?:\s+ORDER\s+BY\s+(.+?))?\s*;?\s*$)")
        .arg(kName),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

} // namespace

RecordSource::RecordSource(Database &db, const QString &source, QVariantList values)
    : m_db(&db)
    , m_text(source)
    , m_values(std::move(values))
{
    if (const auto name = kTableName.match(source); name.hasMatch()) {
        m_columns = QStringLiteral("*");
        m_table = name.captured(1);
        return;
    }
    const auto query = kQuery.match(source);
    if (!query.hasMatch())
        throw AppError(
            ErrorCode::QueryFailed, QStringLiteral("'%1' names no table to show.").arg(source));
    m_columns = query.captured(1);
    m_table = query.captured(2);
    m_condition = query.captured(3);
    m_order = query.captured(4);
}

QString RecordSource::rowKey() const
{
    return m_db->engine().rowKey(m_table);
}

QString RecordSource::whereText() const
{
    return m_condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_condition;
}

QString RecordSource::orderText() const
{
    return QStringLiteral(" ORDER BY ")
        + (m_order.isEmpty() ? rowKey() : m_order + QStringLiteral(", ") + rowKey());
}

QString RecordSource::selectText() const
{
    return QStringLiteral("SELECT %1, %2 FROM %3%4").arg(rowKey(), m_columns, m_table, whereText());
}

// The source's own values go first, since its condition stands before the added marks in the SQL.
QVariantList RecordSource::valuesWith(const QVariantList &more) const
{
    return m_values + more;
}

SourceRow RecordSource::rowOf(const QSqlQuery &query)
{
    QSqlRecord fields = query.record();
    const qint64 key = fields.value(0).toLongLong();
    fields.remove(0);
    return { key, fields };
}

int RecordSource::count() const
{
    return m_db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_table, whereText()), m_values)
        .toInt();
}

std::optional<SourceRow> RecordSource::rowAt(int position) const
{
    if (position < 0)
        return std::nullopt;
    QSqlQuery query = m_db->read(
        selectText() + orderText() + QStringLiteral(" LIMIT 1 OFFSET ?"), valuesWith({ position }));
    if (!m_db->nextRow(query))
        return std::nullopt;
    return rowOf(query);
}

std::optional<SourceRow> RecordSource::rowWithKey(qint64 key) const
{
    const QString keyCondition = rowKey() + QStringLiteral(" = ?");
    const QString condition = m_condition.isEmpty()
        ? keyCondition
        : QStringLiteral("(%1) AND %2").arg(m_condition, keyCondition);
    QSqlQuery query = m_db->read(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                     .arg(rowKey(), m_columns, m_table, condition),
        valuesWith({ key }));
    if (!m_db->nextRow(query))
        return std::nullopt;
    return rowOf(query);
}

std::optional<int> RecordSource::positionOf(qint64 key) const
{
    const QVariant position = m_db->scalar(
        QStringLiteral("SELECT position FROM (SELECT %1 AS rowKey, ROW_NUMBER() OVER (%2) - 1 "
                       "AS position FROM %3%4) AS positions WHERE rowKey = ?")
            .arg(rowKey(), orderText().trimmed(), m_table, whereText()),
        valuesWith({ key }));
    if (!position.isValid())
        return std::nullopt;
    return position.toInt();
}

QSqlRecord RecordSource::emptyRow() const
{
    QSqlQuery query = m_db->read(selectText() + QStringLiteral(" LIMIT 0"), m_values);
    QSqlRecord fields = query.record();
    fields.remove(0);
    return fields;
}

std::optional<int> RecordSource::findFirst(
    const std::function<bool(const QSqlRecord &)> &accepts) const
{
    QSqlQuery query = m_db->read(selectText() + orderText(), m_values);
    for (int position = 0; m_db->nextRow(query); ++position)
        if (accepts(rowOf(query).fields))
            return position;
    return std::nullopt;
}

void RecordSource::update(qint64 key, const QVariantMap &values)
{
    if (values.isEmpty())
        return;
    QStringList assignments;
    for (auto it = values.keyBegin(); it != values.keyEnd(); ++it)
        assignments.append(m_db->engine().quotedField(*it) + QStringLiteral(" = ?"));
    m_db->write(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(m_table, assignments.join(", "), rowKey()),
        QVariantList(values.begin(), values.end()) + QVariantList { key });
}

qint64 RecordSource::insert(const QVariantMap &values)
{
    if (values.isEmpty())
        return m_db->insert(
            QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table), {}, rowKey());
    QStringList fields;
    QStringList marks;
    for (auto it = values.keyBegin(); it != values.keyEnd(); ++it) {
        fields.append(m_db->engine().quotedField(*it));
        marks.append(QStringLiteral("?"));
    }
    return m_db->insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_table, fields.join(", "), marks.join(", ")),
        QVariantList(values.begin(), values.end()), rowKey());
}

void RecordSource::remove(qint64 key)
{
    m_db->write(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, rowKey()), { key });
}

} // namespace tempolog
