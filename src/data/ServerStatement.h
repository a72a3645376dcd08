#pragma once

#include "data/RowReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QSqlDriver;
class QSqlError;
struct pg_conn;
struct pg_result;

namespace tempolog {
class Database;
}

namespace tempolog::server {

// The SQL module's placeholders (?) as the server numbers them ($1, $2, ...);
// a ? inside quotes is text or a name, not a placeholder.
QByteArray numberedPlaceholders(const QString &sql);

// Bound values as libpq is given them: each as the text the server reads,
// an empty value as no text at all (NULL).
class Parameters {
public:
    explicit Parameters(const QVariantList &values);
    int count() const { return int(m_pointers.size()); }
    const char *const *values() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char *> m_pointers;
};

// The refusal a result (or, without one, the connection) tells, as the SQL
// module would have told it; a connection libpq has found gone is a
// ConnectionError whatever the words.
QSqlError errorOf(pg_conn *connection, pg_result *result);

// Whether libpq has found the connection gone (the server ended the
// session, restarted, or cannot be reached any more).
bool isGone(pg_conn *connection);

// Sends one statement as an unnamed parameterised statement (PQexecParams)
// on the driver's own connection: one round trip, and no named prepared
// statement that a pooler in transaction mode would take to another session.
// The rows come back whole, as a query of the SQL module, decoded by their
// types as the driver would (numbers, dates, text). Values are already bound
// for the store (see Engine::bound). A failed statement's query is inactive
// and tells its error.
QSqlQuery execute(const QSqlDriver *driver, const QString &sql, const QVariantList &values);

// Rows sent to a table of the server with COPY ... FROM STDIN in its text
// form: one statement for any number of rows, none of them parsed as SQL.
// The rows go out in chunks as they are added, so none is held for long.
class CopyIn {
public:
    // Starts the copy into these fields (as the server names them).
    CopyIn(Database &db, const QString &table, const QStringList &fields);
    // A copy left unfinished is cancelled: its rows are not written.
    ~CopyIn();
    CopyIn(const CopyIn &) = delete;
    CopyIn &operator=(const CopyIn &) = delete;

    // A row's next value: its text as the server reads it, or no value.
    void add(QByteArrayView text);
    void addNull();
    void endRow();
    // Ends the copy; throws AppError when the server refused a row.
    void finish();

private:
    void send(bool all);
    [[noreturn]] void fail();
    Database &m_db;
    pg_conn *m_connection = nullptr;
    QByteArray m_buffer;
    bool m_rowStarted = false;
    bool m_open = false;
};

// A query's rows read with COPY (...) TO STDOUT in its text form: the server
// sends them as fast as it reads them, with no row's description or framing
// of its own. COPY binds no values: a query given any is refused, so its text
// must be ours alone.
class CopyOut final : public RowReader {
public:
    explicit CopyOut(const Database &db);
    // Rows left unread are read to the end, so that the connection is free.
    ~CopyOut() override;
    CopyOut(const CopyOut &) = delete;
    CopyOut &operator=(const CopyOut &) = delete;

    void run(const QString &query, const QVariantList &values) override;
    bool next() override;
    bool isNull(int column) const override { return m_fields.at(column).null; }
    QByteArrayView text(int column) const override;
    double number(int column) const override;
    qint64 integer(int column) const override;

private:
    struct Field {
        qsizetype start = 0;
        qsizetype size = 0;
        bool null = false;
    };
    void readFields(const char *line, int length);
    void end();
    const Database &m_db;
    pg_conn *m_connection = nullptr;
    QByteArray m_row; // the current row's values, unescaped, one after the other
    std::vector<Field> m_fields;
    bool m_open = false;
};

} // namespace tempolog::server
