#include "data/ImportSource.h"

#include "data/Database.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>

namespace tempolog {
namespace {

const QString kServerStore = QStringLiteral(
    "Import reads into a database file only; this program's data is on a database server.");

// The schema name the file is attached under, and the two mappings.
const QString kAttached = QStringLiteral("ImportFile");
const QString kClientMap = QStringLiteral("temp.ImportClientMap");
const QString kEmployeeMap = QStringLiteral("temp.ImportEmployeeMap");

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A read-only URI: SQLite then refuses every write to the file, and a hot
// journal beside it is not rolled back into it either.
QString readOnlyUri(const QString &filePath)
{
    return QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath())
               .toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro");
}

// The pages of our file kept in memory while the Times rows go into its
// indexes, in KiB (a negative cache size): a million new entries land all over
// years of entries, and the default cache would read most pages many times.
constexpr int kImportCacheSize = -65536;

struct Column {
    QString name;
    bool isCounter = false;
};

QVector<Column> columnsOf(const Database &db, const QString &schema, const QString &table)
{
    QSqlQuery q = db.run(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"),
                         {table, schema});
    QVector<Column> columns;
    while (db.nextRow(q)) {
        // A lone INTEGER key is the row's own counter, assigned anew on insert.
        const bool counter = q.value(2).toInt() == 1 &&
                             q.value(1).toString().compare(QLatin1String("INTEGER"),
                                                           Qt::CaseInsensitive) == 0;
        columns.append({q.value(0).toString(), counter});
    }
    return columns;
}

// A column our program computes from the others (the client key): never
// read from the file, which may be of a version without it.
bool isDerived(const QString &column)
{
    return column.compare(QLatin1String("ClientKey"), Qt::CaseInsensitive) == 0;
}

} // namespace

ImportSource::ImportSource(const Database &db, const QString &filePath) : m_db(db)
{
    // The file is attached to our connection, which only a file store can do.
    if (!db.engine().isFile())
        throw AppError(ErrorCode::QueryFailed, kServerStore);
    if (!QFileInfo(filePath).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("'%1'").arg(filePath));
    m_db.run(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kAttached), {readOnlyUri(filePath)});
    try {
        // Reading the list of tables tells a database from any other file.
        m_db.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(kAttached));
        m_cacheSize = m_db.scalar(QStringLiteral("PRAGMA main.cache_size")).toLongLong();
        m_db.run(QStringLiteral("PRAGMA main.cache_size = %1").arg(kImportCacheSize));
        m_db.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kClientMap));
        m_db.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kEmployeeMap));
        m_db.run(QStringLiteral("CREATE TABLE %1 (Source TEXT PRIMARY KEY, Target TEXT NOT NULL)")
                     .arg(kClientMap));
        m_db.run(QStringLiteral(
                     "CREATE TABLE %1 (Source INTEGER PRIMARY KEY, Target INTEGER NOT NULL)")
                     .arg(kEmployeeMap));
    } catch (const AppError &) {
        release();
        throw;
    }
}

ImportSource::~ImportSource()
{
    release();
}

void ImportSource::release() const noexcept
{
    // Each step on its own: one failing must not keep the file attached.
    const QStringList steps = {
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(kClientMap),
        QStringLiteral("DROP TABLE IF EXISTS %1").arg(kEmployeeMap),
        QStringLiteral("PRAGMA main.cache_size = %1").arg(m_cacheSize),
        QStringLiteral("DETACH DATABASE %1").arg(kAttached),
    };
    for (const QString &step : steps) {
        try {
            m_db.run(step);
        } catch (const AppError &) {
        }
    }
}

void ImportSource::checkTable(const QString &table) const
{
    const QVector<Column> theirs = columnsOf(m_db, kAttached, table);
    if (theirs.isEmpty())
        throw AppError(ErrorCode::NotADatabase,
                       QStringLiteral("The table %1 is missing.").arg(table));
    for (const Column &ours : columnsOf(m_db, QStringLiteral("main"), table)) {
        if (isDerived(ours.name))
            continue; // a file of an older version has none; ours computes it
        const bool found = std::any_of(theirs.begin(), theirs.end(), [&](const Column &c) {
            return c.name.compare(ours.name, Qt::CaseInsensitive) == 0;
        });
        if (!found)
            throw AppError(ErrorCode::NotADatabase,
                           QStringLiteral("The table %1 has no field %2.").arg(table, ours.name));
    }
}

QStringList ImportSource::copiedColumns(const QString &table) const
{
    QStringList names;
    for (const Column &c : columnsOf(m_db, QStringLiteral("main"), table))
        if (!c.isCounter && !isDerived(c.name))
            names.append(quotedName(c.name));
    return names;
}

QString ImportSource::copyStatement(const QString &table, const QString &where) const
{
    const QString columns = copiedColumns(table).join(QStringLiteral(", "));
    return QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1 WHERE %4")
        .arg(table, columns, kAttached, where);
}

QVector<SourceClient> ImportSource::clients() const
{
    QSqlQuery q = m_db.run(
        QStringLiteral("SELECT rowid, ClientName FROM %1.Clients ORDER BY rowid").arg(kAttached));
    QVector<SourceClient> result;
    while (m_db.nextRow(q))
        result.append({q.value(0).toLongLong(), q.value(1).toString()});
    return result;
}

void ImportSource::appendClient(qint64 rowid) const
{
    m_db.run(copyStatement(QStringLiteral("Clients"), QStringLiteral("rowid = ?")), {rowid});
}

void ImportSource::mapClient(const QString &sourceName, const QString &ourName) const
{
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO %1 (Source, Target) VALUES (?, ?)")
                 .arg(kClientMap),
             {sourceName, ourName});
}

QVector<EmployeeFullName> ImportSource::employees() const
{
    QSqlQuery q = m_db.run(QStringLiteral("SELECT EmployeeID, LastName, FirstName "
                                          "FROM %1.Employees ORDER BY EmployeeID")
                               .arg(kAttached));
    QVector<EmployeeFullName> result;
    while (m_db.nextRow(q))
        result.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return result;
}

qint64 ImportSource::appendEmployee(qint64 id) const
{
    return m_db.run(copyStatement(QStringLiteral("Employees"), QStringLiteral("EmployeeID = ?")),
                    {id})
        .lastInsertId()
        .toLongLong();
}

void ImportSource::mapEmployee(qint64 sourceId, qint64 ourId) const
{
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO %1 (Source, Target) VALUES (?, ?)")
                 .arg(kEmployeeMap),
             {sourceId, ourId});
}

qint64 ImportSource::timesCount() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1.Times").arg(kAttached)).toLongLong();
}

qint64 ImportSource::lastTimesId() const
{
    return m_db.scalar(QStringLiteral("SELECT COALESCE(max(ID), 0) FROM main.Times")).toLongLong();
}

TimesBatch ImportSource::appendTimes(qint64 afterRowid, qint64 limit, qint64 presentUpToId) const
{
    TimesBatch batch;
    {
        QSqlQuery q = m_db.run(QStringLiteral("SELECT count(*), max(rowid) FROM "
                                              "(SELECT rowid FROM %1.Times WHERE rowid > ? "
                                              "ORDER BY rowid LIMIT ?)")
                                   .arg(kAttached),
                               {afterRowid, limit});
        m_db.nextRow(q);
        batch.rows = q.value(0).toLongLong();
        batch.lastRowid = q.value(1).toLongLong();
    }
    if (batch.rows == 0)
        return batch;
    // A row of an employee the file does not list arrives without one rather
    // than under whichever of ours shares the number. Rows are compared with
    // IS, so an empty field matches an empty field (the blank first row of
    // every file among them); the client is the same in any case. The check
    // is served by TimesByEmployeeClient.
    const QString sql = QStringLiteral(
        "INSERT INTO main.Times (EmployeeID, Client, Project, Task, DateToday, "
        "[Start Time], [End Time], Hours, Billable, ClientKey) "
        "SELECT e.Target, COALESCE(c.Target, s.Client), s.Project, s.Task, s.DateToday, "
        "s.[Start Time], s.[End Time], s.Hours, s.Billable, "
        "client_key(COALESCE(c.Target, s.Client)) "
        "FROM %1.Times AS s "
        "LEFT JOIN %2 AS e ON e.Source = s.EmployeeID "
        "LEFT JOIN %3 AS c ON c.Source = s.Client "
        "WHERE s.rowid > ? AND s.rowid <= ? AND NOT EXISTS ("
        "SELECT 1 FROM main.Times AS t WHERE t.EmployeeID IS e.Target "
        "AND t.ClientKey IS client_key(COALESCE(c.Target, s.Client)) "
        "AND t.[Start Time] IS s.[Start Time] "
        "AND t.[End Time] IS s.[End Time] AND t.Project IS s.Project AND t.Task IS s.Task "
        "AND t.ID <= ?)")
                              .arg(kAttached, kEmployeeMap, kClientMap);
    batch.added = m_db.run(sql, {afterRowid, batch.lastRowid, presentUpToId})
                      .numRowsAffected();
    return batch;
}

} // namespace tempolog
