#pragma once

#include "data/RowReader.h"

struct pg_conn;
struct pg_result;

namespace tempolog {

// One query on a server's connection through libpq itself, its rows handed
// out one at a time as the server sends them (text as UTF-8 bytes), so that
// neither the SQL module's variants nor a whole copy of the result stand
// between the server and the reader. A refusal goes through the store's
// error mapping, as Database::read()'s does.
class ServerReader final : public RowReader {
public:
    explicit ServerReader(const Database &db);
    ~ServerReader() override;
    ServerReader(const ServerReader &) = delete;
    ServerReader &operator=(const ServerReader &) = delete;

    void run(const QString &sql, const QVariantList &values) override;
    bool next() override;
    bool isNull(int column) const override;
    QByteArrayView text(int column) const override;
    double number(int column) const override;
    qint64 integer(int column) const override;

private:
    void send();
    [[noreturn]] void fail(pg_result *result);
    // A failure before the first row on a connection found gone: the query is
    // sent once more on a new connection.
    void resendAfter(pg_result *result);
    void drain();
    void endReadOnlyTransaction();
    const Database &m_db;
    pg_conn *m_connection = nullptr;
    pg_result *m_row = nullptr;
    QString m_sql;
    QVariantList m_values;
    bool m_running = false;
    bool m_readOnlyTransaction = false;
    bool m_rowsHanded = false;
    bool m_resent = false;
};

} // namespace tempolog
