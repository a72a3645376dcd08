#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace tempolog {

// A read-only connection of its own to a database file, that hands out one
// query's values as SQLite holds them (text as UTF-8 bytes), for reads of
// many rows where decoding every value into the SQL module's variants would
// cost more than the query itself. Values are bound, never pasted into the
// text. Failures are thrown as AppError, as Database does.
class DirectReader {
public:
    explicit DirectReader(const QString &filePath);
    ~DirectReader();
    DirectReader(const DirectReader &) = delete;
    DirectReader &operator=(const DirectReader &) = delete;

    void run(const QString &sql, const QVariantList &values);
    bool next();
    bool isNull(int column) const;
    // Valid until the next call of next().
    QByteArrayView text(int column) const;
    double number(int column) const;

private:
    [[noreturn]] void fail() const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace tempolog
