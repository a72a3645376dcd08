#pragma once

#include "data/WritableDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace tempolog {

class Database;

// One row of a record source: its key (the table's row key) and its fields.
struct SourceRow {
    qint64 key = 0;
    QSqlRecord fields;
};

// The rows of a bound view: a table name ("Employees", in the order the rows
// were added) or a query on one table ("SELECT * FROM Clients ORDER BY
// ClientName", "SELECT * FROM ALARMS WHERE EmployeeID = ?" with its values).
// Rows are read one at a time by their place in the view's order and written
// back by their row key, so a view holds no more of its table than one row.
class RecordSource {
public:
    // Throws AppError (QueryFailed) when the text names no table.
    RecordSource(Database &db, const QString &source, QVariantList values = {});

    const QString &text() const { return m_text; }
    const QString &table() const { return m_table; }

    int count() const;
    // Positions count from 0 in the view's order; ties go by the row key.
    std::optional<SourceRow> rowAt(int position) const;
    std::optional<SourceRow> rowWithKey(qint64 key) const;
    // No value when the row is gone or no longer meets the query's condition.
    std::optional<int> positionOf(qint64 key) const;
    // The fields of the source, without values.
    QSqlRecord emptyRow() const;
    // The position of the first row, in the view's order, that `accepts`;
    // reads row by row and stops at the first that does.
    std::optional<int> findFirst(const std::function<bool(const QSqlRecord &)> &accepts) const;

    void update(qint64 key, const QVariantMap &values);
    // Returns the new row's key.
    qint64 insert(const QVariantMap &values);
    void remove(qint64 key);

private:
    // The column that identifies the table's rows (Engine::rowKey).
    QString rowKey() const;
    // "SELECT <row key>, <columns> FROM <table> [WHERE <condition>]"
    QString selectText() const;
    QString whereText() const;
    QString orderText() const;
    static SourceRow rowOf(const QSqlQuery &query);
    QVariantList valuesWith(const QVariantList &more) const;

    WritableDatabase m_db;
    QString m_text;
    QVariantList m_values;
    QString m_columns;
    QString m_table;
    QString m_condition;
    QString m_order;
};

} // namespace tempolog
