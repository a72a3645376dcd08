#pragma once

#include "common/Errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class QSqlError;

namespace tempolog {

// What differs between the stores the program runs on: one SQLite file, or a
// PostgreSQL server. Everything else is the same SQL on both. Both stores
// know the collation NOCASE (case does not count) and the function
// client_key(name) (see ClientKey.h), so queries may use them.
class Engine {
public:
    virtual ~Engine() = default;

    // Whether the store is one file (which a reader of its own may open).
    virtual bool isFile() const = 0;
    // The Qt SQL driver.
    virtual QString driverName() const = 0;
    // The catalogue error for a refusal of the driver.
    virtual AppError toAppError(const QSqlError &error) const = 0;
    // Whether the connection is gone (asked of the connection itself after a
    // failure, whatever the error's words), so that it must be made again.
    virtual bool lostConnection(const QSqlDatabase &connection) const = 0;
    // Whether the error says the server ended the session that ran the
    // statement, though the connection may still stand (a pooler's, which
    // goes on with another session).
    virtual bool endedSession(const QSqlError &error) const = 0;

    // A value as it is bound (a yes/no field is a number on both stores).
    virtual QVariant bound(const QVariant &value) const = 0;
    // The statement that starts a write transaction.
    virtual QString beginWrite() const = 0;

    // The column that identifies a row of a table, and orders a table as its
    // rows were added.
    virtual QString rowKey(const QString &table) const = 0;
    // The sort order of a column newest first, rows without a value last.
    virtual QString newestFirst(const QString &column) const = 0;
    // The collation that compares text exactly, whatever a column's own.
    virtual QString exactCollation() const = 0;
    // A field's name as a statement writes it (blanks and all).
    virtual QString quotedField(const QString &field) const = 0;
    // An INSERT's text that hands the new row's key back as a row; a store
    // whose driver tells the last insert id keeps the text as it is.
    virtual QString insertReturning(const QString &insert, const QString &key) const = 0;
    // An INSERT of many rows into a table of exactly these fields (named as
    // the store names them) from one bound value: the rows as a JSON array of
    // objects keyed by those names. (Bound one by one, a row's values cost
    // the server a parse each, and SQLite's driver a walk over all of them.)
    virtual QString rowsFromJson(const QString &table, const QStringList &fields) const = 0;
    // A condition true where each value of `left` equals the one at its place
    // in `right`, an empty value (NULL) equal to an empty one, in the form the
    // store looks rows up by fast.
    virtual QString sameValues(const QStringList &left, const QStringList &right) const = 0;
};

// The embedded default: one database file.
const Engine &sqliteEngine();
// A PostgreSQL server, through Qt's QPSQL driver.
const Engine &postgresEngine();

} // namespace tempolog
