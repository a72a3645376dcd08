#pragma once

#include "data/EmployeesTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <limits>
#include <memory>

namespace tempolog {

class Database;

// A client row of the store being read.
struct SourceClient {
    qint64 key = 0;
    QString name;
};

// One step of a table's append: the source rows it read, the key of the last
// one, and how many of them were new to our store.
struct CopyBatch {
    qint64 lastKey = 0;
    qint64 rows = 0;
    qint64 added = 0;
};

// Another store of our layout, read for the length of an import; it is never
// written, whatever the import does. A database file is attached read-only
// to a file store's own connection, so the copies read it in place; into a
// server, and from a server, rows are read through the other store's own
// connection and staged in temporary tables of ours, from which the same
// statements copy them. The merge rules (who matches whom) belong to the
// caller; this class reads rows, copies the ones it is told to, and remaps
// the rows that follow an employee and a client through the mappings it is
// given.
class ImportSource {
public:
    // Which Times rows are taken in: an import leaves out the rows that hold
    // no entry (the blank first row of every file); a copy of every table
    // takes them all.
    enum class TimesRows { Entries, Every };
    // Another database file; throws AppError when it is missing or cannot be
    // read as a database.
    ImportSource(const Database &db, const QString &filePath, TimesRows rows);
    // Another store, read through its own connection (its layout checked when
    // it was opened), every table copied.
    ImportSource(const Database &db, const Database &source);
    // Drops the mappings and the staged rows, detaches the file.
    ~ImportSource();
    ImportSource(const ImportSource &) = delete;
    ImportSource &operator=(const ImportSource &) = delete;

    // Throws AppError when the file lacks the table or one of our columns of it.
    void checkTable(const QString &table) const;

    QVector<SourceClient> clients() const;
    // Appends the client row to our Clients table, every field as it is.
    void appendClient(qint64 key) const;
    // Rows naming one of our clients in any case of its letters name it as
    // our Clients table spells it; called once our clients are all there.
    void mapClientsToOurs() const;

    QVector<EmployeeFullName> employees() const;
    // Appends the employee under a new EmployeeID, which it returns.
    qint64 appendEmployee(qint64 id) const;
    // Rows of the source's employee `sourceId` belong to `ourId`.
    void mapEmployee(qint64 sourceId, qint64 ourId) const;

    // Below every key a source row can have: where the first batch starts.
    static constexpr qint64 kBeforeFirstRow = std::numeric_limits<qint64>::min();

    // The rows of a table that follows its employee: Times, ALARMS.
    qint64 rowCount(const QString &table) const;
    // The source's rows that appendRows leaves out whatever ours hold: for
    // an import, the Times rows that hold no entry.
    qint64 rowsLeftOut(const QString &table) const;
    // The highest counter in our table now: rows up to it are the ones that
    // were there before the append (0 when it is empty).
    qint64 lastCounter(const QString &table) const;
    // Appends, with new counters, the next `limit` source rows after
    // `afterKey` through the mappings, leaving out each row already present
    // among ours up to `presentUpTo`: for Times the same employee, client,
    // start, end, project and task, or for one with a task key a row of that
    // key among all of ours; for ALARMS every field the same; and the rows
    // rowsLeftOut counts. Staged rows are only read by each step, and
    // appended by the last one, which finds no more rows (the batch's
    // `added` counts them all).
    CopyBatch appendRows(
        const QString &table, qint64 afterKey, qint64 limit, qint64 presentUpTo) const;

private:
    void prepare();
    // A table of the source as the copies read it, and its key column there.
    QString sourceTable(const QString &table) const;
    QString sourceKey() const;
    // Our fields of a table that are copied: its counter and the client key
    // (computed from the client) left out. Read once, when the import starts.
    QStringList readCopiedFields(const QString &table) const;
    QStringList copiedFields(const QString &table) const;
    QString quotedCopiedFields(const QString &table) const;
    // Copies the source row of that key into our table, every copied field as it is.
    QString copyRowStatement(const QString &table) const;
    // Staging: the next rows of the reader's table in our temporary table.
    CopyBatch stage(const QString &table, qint64 afterKey, qint64 limit) const;
    CopyBatch attachedBatch(const QString &table, qint64 afterKey, qint64 limit) const;
    QString appendStatement(const QString &table) const;
    // Whether the source's table has the task key (a file of an older version has not).
    bool sourceHasTaskKey(const QString &table) const;
    // Drops what the import made, gives the cache back and detaches the
    // file; never throws.
    void release() const noexcept;
    bool takesEntriesOnly(const QString &table) const;

    const Database &m_db;
    std::unique_ptr<Database> m_ownReader; // the file's connection, when it is not ours
    const Database *m_reader = nullptr; // where the source's rows are read
    QString m_readerPrefix; // "ImportFile." for a file, else empty
    bool m_staged = false;
    TimesRows m_timesRows = TimesRows::Every;
    QHash<QString, QStringList> m_copiedFields; // by table
    qint64 m_cacheSize = -2000; // our connection's own (SQLite's default until read)
};

} // namespace tempolog
