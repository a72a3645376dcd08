#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <memory>

namespace tempolog {

class Database;

// One query's rows handed out as the store holds them (text as UTF-8 bytes),
// for reads of many rows where decoding every value into the SQL module's
// variants would cost more than the query itself. Failures are thrown as
// AppError, as Database does.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Runs the query, its values bound in order, never pasted into the text.
    virtual void run(const QString &sql, const QVariantList &values) = 0;
    // Moves to the next row: false after the last one.
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    // Valid until the next call of next().
    virtual QByteArrayView text(int column) const = 0;
    virtual double number(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
};

// Runs a query (values bound in order) on the store's own reader: a
// read-only connection of its own to a file, the connection itself on a server.
std::unique_ptr<RowReader> readRows(
    const Database &db, const QString &sql, const QVariantList &values);

} // namespace tempolog
