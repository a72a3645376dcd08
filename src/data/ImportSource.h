#pragma once

#include "data/EmployeesTable.h"
#include "data/WritableDatabase.h"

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
// written, whatever the import does. Two kinds: a database file attached
// read-only to a file store's own connection, whose rows the copies read in
// place; and rows read through another connection (the file's own, or
// another store's) and staged in temporary tables of ours, from which the
// same statements copy them. The merge rules (who matches whom) belong to
// the caller; a source reads rows, copies the ones it is told to, and remaps
// the rows that follow an employee and a client through the mappings it is
// given.
class ImportSource {
public:
    // Which Times rows are taken in: an import leaves out the rows that hold
    // no entry (the blank first row of every file); a copy of every table
    // takes them all.
    enum class TimesRows { Entries, Every };
    // Another database file: attached to a file store, staged into a server.
    // Throws AppError when it is missing or cannot be read as a database.
    static std::unique_ptr<ImportSource> ofFile(
        Database &db, const QString &filePath, TimesRows rows);
    // Another store, read through its own connection (its layout checked when
    // it was opened) and staged, every table copied.
    static std::unique_ptr<ImportSource> ofStore(Database &db, const Database &source);

    // Drops the mappings.
    virtual ~ImportSource();
    ImportSource(const ImportSource &) = delete;
    ImportSource &operator=(const ImportSource &) = delete;

    // Throws AppError when the file lacks the table or one of our columns of it.
    virtual void checkTable(const QString &table) const = 0;

    // The source's clients and employees: a staged source stages the whole
    // table first.
    QVector<SourceClient> clients();
    // Appends the client row to our Clients table, every field as it is.
    void appendClient(qint64 key);
    // Rows naming one of our clients in any case of its letters name it as
    // our Clients table spells it; called once our clients are all there.
    void mapClientsToOurs();

    QVector<EmployeeFullName> employees();
    // Appends the employee under a new EmployeeID, which it returns.
    qint64 appendEmployee(qint64 id);
    // Rows of the source's employee `sourceId` belong to `ourId`.
    void mapEmployee(qint64 sourceId, qint64 ourId);

    // Below every key a source row can have: where the first batch starts.
    static constexpr qint64 kBeforeFirstRow = std::numeric_limits<qint64>::min();

    // The rows of a table that follows its employee: Times, ALARMS.
    virtual qint64 rowCount(const QString &table) const = 0;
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
    virtual CopyBatch appendRows(
        const QString &table, qint64 afterKey, qint64 limit, qint64 presentUpTo)
        = 0;

protected:
    ImportSource(Database &db, TimesRows rows);
    // Makes the mappings and reads our copied fields; called by each kind's
    // constructor once its source can be read.
    void prepare();
    const Database &ours() const { return *m_db; }
    Database &ours() { return *m_db; }
    // Our fields of a table that are copied: its counter and the client key
    // (computed from the client) left out. Read once, when the import starts.
    QStringList copiedFields(const QString &table) const;
    QString quotedCopiedFields(const QString &table) const;
    // The statement that appends a table's rows between two keys of the source.
    QString appendStatement(const QString &table) const;
    // Runs each statement on its own, ignoring failures (a table never made).
    static void runEach(Database &db, const QStringList &statements) noexcept;

    // A table of the source as the copies read it, and its key column there.
    virtual QString sourceTable(const QString &table) const = 0;
    virtual QString sourceKey() const = 0;
    // Whether sourceTable() has the task key (a file of an older version has not).
    virtual bool sourceHasTaskKey(const QString &table) const = 0;
    // Before a whole small table (Clients, Employees) is read from sourceTable().
    virtual void readWhole(const QString &table) = 0;

private:
    QStringList readCopiedFields(const QString &table) const;
    QString copyRowStatement(const QString &table) const;
    bool takesEntriesOnly(const QString &table) const;

    WritableDatabase m_db;
    TimesRows m_timesRows;
    QHash<QString, QStringList> m_copiedFields; // by table
    qint64 m_cacheSize = -2000; // our file's own (SQLite's default until read)
};

} // namespace tempolog
