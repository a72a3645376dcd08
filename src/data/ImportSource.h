#pragma once

#include "data/EmployeesTable.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <limits>

namespace tempolog {

class Database;

// A client row of the file being imported.
struct SourceClient {
    qint64 rowid = 0;
    QString name;
};

// One step of the Times append: the source rows it read and how many of them
// were new to our file.
struct TimesBatch {
    qint64 lastRowid = 0;
    qint64 rows = 0;
    qint64 added = 0;
};

// Another database file of our layout, attached read-only to our database for
// the length of an import: the file is never written, whatever the import
// does. The merge rules (who matches whom) belong to the caller; this class
// reads rows, copies the ones it is told to, and remaps the Times rows
// through the mappings it is given.
class ImportSource {
public:
    // Attaches the file; throws AppError when it is missing or cannot be
    // read as a database.
    ImportSource(const Database &db, const QString &filePath);
    // Detaches the file and drops the mappings.
    ~ImportSource();
    ImportSource(const ImportSource &) = delete;
    ImportSource &operator=(const ImportSource &) = delete;

    // Throws AppError when the file lacks the table or one of our columns of it.
    void checkTable(const QString &table) const;

    QVector<SourceClient> clients() const;
    // Appends the client row to our Clients table, every field as it is.
    void appendClient(qint64 rowid) const;
    // Times rows naming the source's client `sourceName` name `ourName` instead.
    void mapClient(const QString &sourceName, const QString &ourName) const;

    QVector<EmployeeFullName> employees() const;
    // Appends the employee under a new EmployeeID, which it returns.
    qint64 appendEmployee(qint64 id) const;
    // Times rows of the source's employee `sourceId` belong to `ourId`.
    void mapEmployee(qint64 sourceId, qint64 ourId) const;

    // Below every rowid a Times row can have: where the first batch starts.
    static constexpr qint64 kBeforeFirstRow = std::numeric_limits<qint64>::min();

    qint64 timesCount() const;
    // The highest ID in our Times table now: rows up to it are the ones that
    // were there before the append (0 when it is empty).
    qint64 lastTimesId() const;
    // Appends, with new IDs, the next `limit` source rows after `afterRowid`
    // through the mappings, leaving out each row already present among our
    // rows up to `presentUpToId`: the same employee, client, start, end,
    // project and task.
    TimesBatch appendTimes(qint64 afterRowid, qint64 limit, qint64 presentUpToId) const;

private:
    // Our columns of a table, its integer key (the counter) left out where it has one.
    QStringList copiedColumns(const QString &table) const;
    QString copyStatement(const QString &table, const QString &where) const;
    // Drops the mappings, gives the cache back and detaches the file; never throws.
    void release() const noexcept;

    const Database &m_db;
    qint64 m_cacheSize = -2000; // our connection's own (SQLite's default until read)
};

} // namespace tempolog
