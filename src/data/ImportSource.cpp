#include "data/ImportSource.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>

namespace tempolog {
namespace {

// The schema name a file is attached under, and the two mappings.
const QString kAttached = QStringLiteral("ImportFile");
const QString kClientMap = QStringLiteral("ImportClientMap");
const QString kEmployeeMap = QStringLiteral("ImportEmployeeMap");

const QString kClients = QStringLiteral("Clients");
const QString kEmployees = QStringLiteral("Employees");
const QString kTimes = QStringLiteral("Times");
const QStringList kTables = { kClients, kEmployees, kTimes, QStringLiteral("ALARMS") };

// A staged table: the source's key and our copied fields.
const QString kStagedKey = QStringLiteral("SourceKey");
QString stagedTable(const QString &table)
{
    return QStringLiteral("Import") + table;
}
constexpr qint64 kEveryRow = std::numeric_limits<qint64>::max();

// The fields that tell a row of a table that follows its employee from one
// already present.
QStringList comparedFields(const QString &table)
{
    if (table.compare(kTimes, Qt::CaseInsensitive) == 0)
        return { QStringLiteral("EmployeeID"), QStringLiteral("ClientKey"),
            QStringLiteral("Start Time"), QStringLiteral("End Time"), QStringLiteral("Project"),
            QStringLiteral("Task") };
    return { QStringLiteral("EmployeeID"), QStringLiteral("AlarmDescription"),
        QStringLiteral("AlarmTime"), QStringLiteral("AlarmSound"), QStringLiteral("SoundName"),
        QStringLiteral("Recurrence"), QStringLiteral("WeekDay"), QStringLiteral("MonthDay") };
}

bool isField(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A read-only URI: SQLite then refuses every write to the file, and a hot
// journal beside it is not rolled back into it either.
QString readOnlyUri(const QString &filePath)
{
    return QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro");
}

// The pages of our file kept in memory while the rows go into its indexes,
// in KiB (a negative cache size): a million new entries land all over years
// of entries, and the default cache would read most pages many times.
constexpr int kImportCacheSize = -65536;

struct Column {
    QString name;
    bool isCounter = false;
};

QVector<Column> columnsOf(const Database &db, const QString &schema, const QString &table)
{
    QSqlQuery q = db.run(
        QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"), { table, schema });
    QVector<Column> columns;
    while (db.nextRow(q)) {
        // A lone INTEGER key is the row's own counter, assigned anew on insert.
        const bool counter = q.value(2).toInt() == 1
            && q.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        columns.append({ q.value(0).toString(), counter });
    }
    return columns;
}

// A column our program computes from the others (the client key): never
// read from the source, which may be a file of a version without it.
bool isDerived(const QString &column)
{
    return isField(column, "ClientKey");
}

} // namespace

ImportSource::ImportSource(const Database &db, const QString &filePath)
    : m_db(db)
{
    if (!QFileInfo(filePath).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("'%1'").arg(filePath));
    // A file store reads the file in place, attached to its own connection;
    // a server cannot, so the file gets a connection of its own.
    if (!db.engine().isFile()) {
        m_ownReader = Database::create(QStringLiteral(":memory:"));
        m_staged = true;
    }
    m_reader = m_ownReader ? m_ownReader.get() : &m_db;
    m_readerPrefix = kAttached + QLatin1Char('.');
    m_reader->run(
        QStringLiteral("ATTACH DATABASE ? AS %1").arg(kAttached), { readOnlyUri(filePath) });
    try {
        // Reading the list of tables tells a database from any other file.
        m_reader->scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(kAttached));
        prepare();
    } catch (const AppError &) {
        release();
        throw;
    }
}

ImportSource::ImportSource(const Database &db, const Database &source)
    : m_db(db)
    , m_reader(&source)
    , m_staged(true)
{
    try {
        prepare();
    } catch (const AppError &) {
        release();
        throw;
    }
}

ImportSource::~ImportSource()
{
    release();
}

void ImportSource::prepare()
{
    if (m_staged && m_db.throughPooler())
        throw AppError(ErrorCode::QueryFailed, Database::kNeedsOwnSession);
    if (m_db.engine().isFile()) {
        m_cacheSize = m_db.scalar(QStringLiteral("PRAGMA main.cache_size")).toLongLong();
        m_db.run(QStringLiteral("PRAGMA main.cache_size = %1").arg(kImportCacheSize));
    }
    m_db.run(
        QStringLiteral("CREATE TEMPORARY TABLE %1 (Source TEXT PRIMARY KEY, Target TEXT NOT NULL)")
            .arg(kClientMap));
    m_db.run(QStringLiteral(
        "CREATE TEMPORARY TABLE %1 (Source BIGINT PRIMARY KEY, Target BIGINT NOT NULL)")
                 .arg(kEmployeeMap));
    for (const QString &table : kTables)
        m_copiedFields.insert(table, readCopiedFields(table));
    if (!m_staged)
        return;
    // Each staged table takes our fields' types from our table.
    for (const QString &table : kTables)
        m_db.run(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT CAST(0 AS BIGINT) AS %2, %3 "
                                "FROM %4 WHERE 1 = 0")
                     .arg(stagedTable(table), kStagedKey, quotedCopiedFields(table), table));
}

void ImportSource::release() const noexcept
{
    // Each step on its own: one failing (a table never made) must not keep
    // the file attached. (A server's notices about tables not there would
    // reach the terminal: the steps are plain.)
    QList<std::pair<const Database *, QString>> steps = {
        { &m_db, QStringLiteral("DROP TABLE %1").arg(kClientMap) },
        { &m_db, QStringLiteral("DROP TABLE %1").arg(kEmployeeMap) },
    };
    if (m_staged)
        for (const QString &table : kTables)
            steps.append({ &m_db, QStringLiteral("DROP TABLE %1").arg(stagedTable(table)) });
    if (m_db.engine().isFile())
        steps.append({ &m_db, QStringLiteral("PRAGMA main.cache_size = %1").arg(m_cacheSize) });
    if (m_reader && !m_readerPrefix.isEmpty())
        steps.append({ m_reader, QStringLiteral("DETACH DATABASE %1").arg(kAttached) });
    for (const auto &[db, step] : steps) {
        try {
            db->run(step);
        } catch (const AppError &) {
        }
    }
}

QString ImportSource::sourceTable(const QString &table) const
{
    return m_staged ? stagedTable(table) : m_readerPrefix + table;
}

QString ImportSource::sourceKey() const
{
    return m_staged ? kStagedKey : QStringLiteral("rowid");
}

void ImportSource::checkTable(const QString &table) const
{
    if (m_readerPrefix.isEmpty())
        return; // a server's layout was checked when it was connected to
    const QVector<Column> theirs = columnsOf(*m_reader, kAttached, table);
    if (theirs.isEmpty())
        throw AppError(
            ErrorCode::NotADatabase, QStringLiteral("The table %1 is missing.").arg(table));
    for (const Column &ours : columnsOf(*m_reader, QStringLiteral("main"), table)) {
        if (isDerived(ours.name))
            continue; // a file of an older version has none; ours computes it
        const bool found = std::any_of(theirs.begin(), theirs.end(),
            [&](const Column &c) { return c.name.compare(ours.name, Qt::CaseInsensitive) == 0; });
        if (!found)
            throw AppError(ErrorCode::NotADatabase,
                QStringLiteral("The table %1 has no field %2.").arg(table, ours.name));
    }
}

QStringList ImportSource::copiedFields(const QString &table) const
{
    return m_copiedFields.value(table);
}

QString ImportSource::quotedCopiedFields(const QString &table) const
{
    QStringList fields;
    for (const QString &field : copiedFields(table))
        fields.append(m_db.engine().quotedField(field));
    return fields.join(QStringLiteral(", "));
}

QString ImportSource::copyRowStatement(const QString &table) const
{
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 = ?")
        .arg(table, quotedCopiedFields(table), sourceTable(table), sourceKey());
}

QStringList ImportSource::readCopiedFields(const QString &table) const
{
    const QSqlRecord record
        = m_db.run(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
    const QString counter = schema::counterOf(table);
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) {
        const QString field = record.fieldName(i);
        if (field.compare(counter, Qt::CaseInsensitive) != 0 && !isDerived(field))
            fields.append(field);
    }
    return fields;
}

CopyBatch ImportSource::stage(const QString &table, qint64 afterKey, qint64 limit) const
{
    const QString staged = stagedTable(table);
    // The staged table's fields as our store names them: the key, then ours.
    const QSqlRecord record
        = m_db.run(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(staged)).record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    QStringList read { m_reader->engine().rowKey(table) };
    for (const QString &field : copiedFields(table))
        read.append(m_reader->engine().quotedField(field));
    QSqlQuery rows = m_reader->run(
        QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 > ? ORDER BY %4 LIMIT ?")
            .arg(read.join(QStringLiteral(", ")), m_readerPrefix, table, read.first()),
        { afterKey, limit });
    CopyBatch batch;
    QJsonArray json;
    while (m_reader->nextRow(rows)) {
        batch.lastKey = rows.value(0).toLongLong();
        ++batch.rows;
        QJsonObject row;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant value = rows.value(i);
            row.insert(names.at(i), value.isNull() ? QJsonValue() : QJsonValue::fromVariant(value));
        }
        json.append(row);
    }
    if (batch.rows > 0)
        m_db.run(m_db.engine().rowsFromJson(staged, names),
            { QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) });
    return batch;
}

QVector<SourceClient> ImportSource::clients() const
{
    if (m_staged)
        stage(kClients, kBeforeFirstRow, kEveryRow);
    QSqlQuery q
        = m_db.run(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                       .arg(sourceKey(), m_db.engine().quotedField(QStringLiteral("ClientName")),
                           sourceTable(kClients)));
    QVector<SourceClient> result;
    while (m_db.nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString() });
    return result;
}

void ImportSource::appendClient(qint64 key) const
{
    m_db.run(copyRowStatement(kClients), { key });
}

void ImportSource::mapClient(const QString &sourceName, const QString &ourName) const
{
    m_db.run(QStringLiteral("INSERT INTO %1 (Source, Target) VALUES (?, ?)").arg(kClientMap),
        { sourceName, ourName });
}

QVector<EmployeeFullName> ImportSource::employees() const
{
    if (m_staged)
        stage(kEmployees, kBeforeFirstRow, kEveryRow);
    const Engine &ours = m_db.engine();
    QSqlQuery q
        = m_db.run(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                       .arg(sourceKey(), ours.quotedField(QStringLiteral("LastName")),
                           ours.quotedField(QStringLiteral("FirstName")), sourceTable(kEmployees)));
    QVector<EmployeeFullName> result;
    while (m_db.nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString() });
    return result;
}

qint64 ImportSource::appendEmployee(qint64 id) const
{
    return m_db.insert(copyRowStatement(kEmployees), { id }, schema::counterOf(kEmployees));
}

void ImportSource::mapEmployee(qint64 sourceId, qint64 ourId) const
{
    m_db.run(QStringLiteral("INSERT INTO %1 (Source, Target) VALUES (?, ?)").arg(kEmployeeMap),
        { sourceId, ourId });
}

qint64 ImportSource::rowCount(const QString &table) const
{
    return m_reader->scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(m_readerPrefix, table))
        .toLongLong();
}

qint64 ImportSource::lastCounter(const QString &table) const
{
    return m_db
        .scalar(QStringLiteral("SELECT COALESCE(max(%1), 0) FROM %2")
                    .arg(schema::counterOf(table), table))
        .toLongLong();
}

CopyBatch ImportSource::attachedBatch(const QString &table, qint64 afterKey, qint64 limit) const
{
    QSqlQuery q = m_db.run(QStringLiteral("SELECT count(*), max(rowid) FROM "
                                          "(SELECT rowid FROM %1 WHERE rowid > ? "
                                          "ORDER BY rowid LIMIT ?)")
                               .arg(sourceTable(table)),
        { afterKey, limit });
    m_db.nextRow(q);
    CopyBatch batch;
    batch.rows = q.value(0).toLongLong();
    batch.lastKey = q.value(1).toLongLong();
    return batch;
}

// One text for both stores and both forms of the source. A row of an
// employee the source does not list arrives without one rather than under
// whichever of ours shares the number. The client is the same in any case;
// an empty field matches an empty field (the blank first row of every file
// among them). For Times the check is served by TimesByEmployeeClient.
QString ImportSource::appendStatement(const QString &table) const
{
    const Engine &ours = m_db.engine();
    const bool followsClient = table.compare(kTimes, Qt::CaseInsensitive) == 0;
    const QString client = QStringLiteral("COALESCE(c.Target, s.%1)")
                               .arg(ours.quotedField(QStringLiteral("Client")));
    const QString clientKey = QStringLiteral("client_key(%1)").arg(client);
    auto valueOf = [&](const QString &field) {
        if (isField(field, "EmployeeID"))
            return QStringLiteral("e.Target");
        if (followsClient && isField(field, "Client"))
            return client;
        if (followsClient && isDerived(field))
            return clientKey;
        return QStringLiteral("s.") + ours.quotedField(field);
    };
    QStringList targets;
    QStringList values;
    QStringList fields = copiedFields(table);
    if (followsClient)
        fields.append(QStringLiteral("ClientKey")); // given, so no trigger writes it again
    for (const QString &field : fields) {
        targets.append(ours.quotedField(field));
        values.append(valueOf(field));
    }
    QStringList present;
    QStringList arriving;
    for (const QString &field : comparedFields(table)) {
        present.append(QStringLiteral("t.") + ours.quotedField(field));
        arriving.append(valueOf(field));
    }
    const QString key = sourceKey();
    QString sql
        = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 AS s "
                         "LEFT JOIN %5 AS e ON e.Source = s.%6 ")
              .arg(table, targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                  sourceTable(table), kEmployeeMap, ours.quotedField(QStringLiteral("EmployeeID")));
    if (followsClient)
        sql += QStringLiteral("LEFT JOIN %1 AS c ON c.Source = s.%2 ")
                   .arg(kClientMap, ours.quotedField(QStringLiteral("Client")));
    sql += QStringLiteral("WHERE s.%1 > ? AND s.%1 <= ? AND NOT EXISTS ("
                          "SELECT 1 FROM %2 AS t WHERE %3 AND t.%4 <= ?)")
               .arg(key, table, ours.sameValues(present, arriving), schema::counterOf(table));
    return sql;
}

CopyBatch ImportSource::appendRows(
    const QString &table, qint64 afterKey, qint64 limit, qint64 presentUpTo) const
{
    if (!m_staged) {
        CopyBatch batch = attachedBatch(table, afterKey, limit);
        if (batch.rows > 0)
            batch.added = m_db.run(appendStatement(table), { afterKey, batch.lastKey, presentUpTo })
                              .numRowsAffected();
        return batch;
    }
    // Staged rows are appended all at once after the last step: the rows
    // already there are then looked up in one pass, which a server does by
    // hashing, not by index, and would otherwise repeat for every step.
    CopyBatch batch = stage(table, afterKey, limit);
    if (batch.rows == 0)
        batch.added = m_db.run(appendStatement(table), { kBeforeFirstRow, afterKey, presentUpTo })
                          .numRowsAffected();
    return batch;
}

} // namespace tempolog
