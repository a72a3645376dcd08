#pragma once

#include "data/RowReader.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tempolog {

// A read-only connection of its own to a database file, that hands out one
// query's values as SQLite holds them.
class DirectReader final : public RowReader {
public:
    explicit DirectReader(const QString &filePath);
    ~DirectReader() override;
    DirectReader(const DirectReader &) = delete;
    DirectReader &operator=(const DirectReader &) = delete;

    void run(const QString &sql, const QVariantList &values) override;
    bool next() override;
    bool isNull(int column) const override;
    QByteArrayView text(int column) const override;
    double number(int column) const override;
    qint64 integer(int column) const override;

private:
    [[noreturn]] void fail() const;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace tempolog
