#include "data/ImportSource.h"

#include "data/Database.h"
#include "data/DirectReader.h"
#include "data/RowReader.h"
#include "data/Schema.h"
#include "data/ServerStatement.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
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

// A Times row that fills none of these holds no entry (the blank first row
// of every file): an import neither takes it in nor counts it.
QString holdsAnEntry(const Engine &engine, const QString &row)
{
    QStringList filled;
    for (const char *number : { "EmployeeID", "Hours" })
        filled.append(QStringLiteral("%1.%2 IS NOT NULL")
                          .arg(row, engine.quotedField(QString::fromLatin1(number))));
    for (const char *text : { "Client", "Project", "Task", "DateToday", "Start Time", "End Time" })
        filled.append(QStringLiteral("NULLIF(%1.%2, '') IS NOT NULL")
                          .arg(row, engine.quotedField(QString::fromLatin1(text))));
    return QLatin1Char('(') + filled.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

bool isField(const QString &field, const char *name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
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
    QSqlQuery q = db.read(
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

// The task key: read where the source has it; a file of an older version has
// none, and its rows arrive without one.
bool isTaskKey(const QString &column)
{
    return isField(column, "TaskKey");
}

// Whether a table, as the statement names it, has the task key.
bool hasTaskKey(const Database &db, const QString &table)
{
    const QSqlRecord record
        = db.read(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
    for (int i = 0; i < record.count(); ++i)
        if (isTaskKey(record.fieldName(i)))
            return true;
    return false;
}

// The file as its errors name it, as a failed open names the database file.
QString quotedFile(const QString &filePath)
{
    return QStringLiteral("'%1'").arg(filePath);
}

// Ours and the attached file's fields of a table: every one of ours must be
// there (the client key, which ours computes, aside).
void checkAttachedTable(const Database &reader, const QString &table, const QString &filePath)
{
    const QVector<Column> theirs = columnsOf(reader, kAttached, table);
    if (theirs.isEmpty())
        throw AppError(ErrorCode::NotADatabase,
            QStringLiteral("%1 has no table %2.").arg(quotedFile(filePath), table));
    for (const Column &ours : columnsOf(reader, QStringLiteral("main"), table)) {
        if (isDerived(ours.name) || isTaskKey(ours.name))
            continue; // a file of an older version has none
        const bool found = std::any_of(theirs.begin(), theirs.end(),
            [&](const Column &c) { return c.name.compare(ours.name, Qt::CaseInsensitive) == 0; });
        if (!found)
            throw AppError(ErrorCode::NotADatabase,
                QStringLiteral("%1: the table %2 has no field %3.")
                    .arg(quotedFile(filePath), table, ours.name));
    }
}

// A file cut short (an interrupted copy) still reads until a query reaches
// the missing pages, and a page cut at its end reads as fewer rows: its
// header tells how long it must be (a file in write-ahead logging keeps its
// newest pages beside it). A damaged page far into the file would stop the
// merge half-way: the quick check reads every page first (a few hundredths
// of a second for years of an office's entries).
void verifyAttachedReadable(const Database &reader, const QString &filePath)
{
    const auto pragma = [&](const char *name) {
        return reader.scalar(QStringLiteral("PRAGMA %1.%2").arg(kAttached, QLatin1String(name)));
    };
    const bool wal
        = pragma("journal_mode").toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    const qint64 length = pragma("page_count").toLongLong() * pragma("page_size").toLongLong();
    if (!wal && QFileInfo(filePath).size() < length)
        throw AppError(ErrorCode::NotADatabase);
    if (pragma("quick_check").toString() != QLatin1String("ok"))
        throw AppError(ErrorCode::NotADatabase);
}

// Attaches the file read-only to the reader's connection; reading its list of
// tables tells a database from any other file. Nothing stays attached when it
// throws, and the error names the file: a copy reads two.
void attachFile(Database &reader, const QString &filePath)
{
    if (!QFileInfo(filePath).isFile())
        throw AppError(ErrorCode::FileNotFound, quotedFile(filePath));
    // Read-only: SQLite then refuses every write to the file, and a hot
    // journal beside it is not rolled back into it either.
    try {
        reader.write(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kAttached),
            { sqliteUri(filePath, QStringLiteral("ro")) });
    } catch (const AppError &error) {
        throw AppError(error.code(), quotedFile(filePath));
    }
    try {
        reader.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(kAttached));
        verifyAttachedReadable(reader, filePath);
    } catch (const AppError &error) {
        try {
            reader.write(QStringLiteral("DETACH DATABASE %1").arg(kAttached));
        } catch (const AppError &) {
        }
        throw AppError(error.code(), quotedFile(filePath));
    }
}

// A file attached to a file store's own connection: the copies read its
// tables in place, in steps by its rowid.
class AttachedFile final : public ImportSource {
public:
    AttachedFile(Database &db, const QString &filePath, TimesRows rows)
        : ImportSource(db, rows)
        , m_filePath(filePath)
    {
        attachFile(db, filePath);
        try {
            prepare();
        } catch (const AppError &) {
            detach();
            throw;
        }
    }
    ~AttachedFile() override { detach(); }
    AttachedFile(const AttachedFile &) = delete;
    AttachedFile &operator=(const AttachedFile &) = delete;

    void checkTable(const QString &table) const override
    {
        checkAttachedTable(ours(), table, m_filePath);
    }
    qint64 rowCount(const QString &table) const override
    {
        return ours()
            .scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sourceTable(table)))
            .toLongLong();
    }
    CopyBatch appendRows(
        const QString &table, qint64 afterKey, qint64 limit, qint64 presentUpTo) override
    {
        QSqlQuery q = ours().read(QStringLiteral("SELECT count(*), max(rowid) FROM "
                                                 "(SELECT rowid FROM %1 WHERE rowid > ? "
                                                 "ORDER BY rowid LIMIT ?)")
                                      .arg(sourceTable(table)),
            { afterKey, limit });
        ours().nextRow(q);
        CopyBatch batch;
        batch.rows = q.value(0).toLongLong();
        batch.lastKey = q.value(1).toLongLong();
        if (batch.rows > 0)
            batch.added
                = ours()
                      .write(appendStatement(table), { afterKey, batch.lastKey, presentUpTo })
                      .numRowsAffected();
        return batch;
    }

protected:
    QString sourceTable(const QString &table) const override
    {
        return kAttached + QLatin1Char('.') + table;
    }
    QString sourceKey() const override { return QStringLiteral("rowid"); }
    bool sourceHasTaskKey(const QString &table) const override
    {
        return hasTaskKey(ours(), sourceTable(table));
    }
    void readWhole(const QString &) override { }

private:
    void detach() noexcept
    {
        runEach(ours(), { QStringLiteral("DETACH DATABASE %1").arg(kAttached) });
    }

    QString m_filePath;
};

// Rows read through a connection other than ours (a file's own, or another
// store's) and staged in temporary tables of ours, a step at a time: into a
// server with COPY, into a file as one JSON value a step. Temporary tables
// live in the session, so ours must have one of its own.
class StagedRows final : public ImportSource {
public:
    StagedRows(Database &db, const QString &filePath, TimesRows rows)
        : ImportSource(db, rows)
        , m_fileReader(Database::create(QStringLiteral(":memory:")))
        , m_filePath(filePath)
        , m_source(m_fileReader.get())
        , m_sourcePrefix(kAttached + QLatin1Char('.'))
    {
        attachFile(*m_fileReader, filePath);
        start();
    }
    StagedRows(Database &db, const Database &source)
        : ImportSource(db, TimesRows::Every)
        , m_source(&source)
    {
        start();
    }
    ~StagedRows() override { dropStaged(); }
    StagedRows(const StagedRows &) = delete;
    StagedRows &operator=(const StagedRows &) = delete;

    void checkTable(const QString &table) const override
    {
        if (m_fileReader)
            checkAttachedTable(*m_fileReader, table, m_filePath);
        // a server's layout was checked when it was connected to
    }
    qint64 rowCount(const QString &table) const override
    {
        return m_source
            ->scalar(QStringLiteral("SELECT count(*) FROM %1%2").arg(m_sourcePrefix, table))
            .toLongLong();
    }
    // Staged rows are appended all at once after the last step: the rows
    // already there are then looked up in one pass, which a server does by
    // hashing, not by index, and would otherwise repeat for every step.
    CopyBatch appendRows(
        const QString &table, qint64 afterKey, qint64 limit, qint64 presentUpTo) override
    {
        CopyBatch batch = stage(table, afterKey, limit);
        if (batch.rows == 0)
            batch.added
                = ours()
                      .write(appendStatement(table), { kBeforeFirstRow, afterKey, presentUpTo })
                      .numRowsAffected();
        return batch;
    }

protected:
    QString sourceTable(const QString &table) const override { return stagedTable(table); }
    QString sourceKey() const override { return kStagedKey; }
    // A staged table has every field of ours.
    bool sourceHasTaskKey(const QString &) const override { return true; }
    void readWhole(const QString &table) override { stage(table, kBeforeFirstRow, kEveryRow); }

private:
    void start()
    {
        try {
            if (!ours().engine().isFile() && ours().throughPooler())
                throw AppError(ErrorCode::QueryFailed, Database::kNeedsOwnSession);
            prepare();
            // Each staged table takes our fields' types from our table.
            for (const QString &table : kTables)
                ours().write(
                    QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT CAST(0 AS BIGINT) "
                                   "AS %2, %3 FROM %4 WHERE 1 = 0")
                        .arg(stagedTable(table), kStagedKey, quotedCopiedFields(table), table));
        } catch (const AppError &) {
            dropStaged();
            throw;
        }
    }
    void dropStaged() noexcept
    {
        QStringList drops;
        for (const QString &table : kTables)
            drops.append(QStringLiteral("DROP TABLE %1").arg(stagedTable(table)));
        runEach(ours(), drops);
    }

    // The next rows of the source's table, their key first, then our copied
    // fields, as the source names them. A file is read by a connection of
    // its own that hands out SQLite's values as they are.
    std::unique_ptr<RowReader> readStep(const QString &table, qint64 afterKey, qint64 limit) const
    {
        const Engine &theirs = m_source->engine();
        QStringList read { theirs.rowKey(table) };
        const bool taskKeys = hasTaskKey(*m_source, m_sourcePrefix + table);
        for (const QString &field : copiedFields(table)) {
            if (isTaskKey(field) && !taskKeys) {
                read.append(QStringLiteral("NULL"));
                continue;
            }
            const QString name = theirs.quotedField(field);
            // SQLite writes a number as text with 15 digits, which may not
            // read back as the same number; 17 always do.
            read.append(m_fileReader
                    ? QStringLiteral("CASE WHEN typeof(%1) = 'real' THEN printf('%.17g', %1) "
                                     "ELSE %1 END")
                          .arg(name)
                    : name);
        }
        const auto query = [&](const QString &after, const QString &count) {
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3 > %4 ORDER BY %3 LIMIT %5")
                .arg(read.join(QStringLiteral(", ")), table, read.first(), after, count);
        };
        if (m_fileReader) {
            auto reader = std::make_unique<DirectReader>(m_filePath);
            reader->run(query(QStringLiteral("?"), QStringLiteral("?")), { afterKey, limit });
            return reader;
        }
        // COPY binds nothing: the two numbers of ours are written into its query.
        const auto number = [](qint64 n) { return QStringLiteral("CAST(%1 AS BIGINT)").arg(n); };
        auto reader = std::make_unique<server::CopyOut>(*m_source);
        reader->run(query(number(afterKey), number(limit)), {});
        return reader;
    }

    CopyBatch stage(const QString &table, qint64 afterKey, qint64 limit)
    {
        const std::unique_ptr<RowReader> rows = readStep(table, afterKey, limit);
        const int columns = int(copiedFields(table).size()) + 1;
        return ours().engine().isFile() ? stageAsJson(table, *rows, columns)
                                        : stageByCopy(table, *rows, columns);
    }

    CopyBatch stageByCopy(const QString &table, RowReader &rows, int columns)
    {
        QStringList fields { kStagedKey };
        for (const QString &field : copiedFields(table))
            fields.append(ours().engine().quotedField(field));
        server::CopyIn copy(ours(), stagedTable(table), fields);
        CopyBatch batch;
        while (rows.next()) {
            batch.lastKey = rows.integer(0);
            ++batch.rows;
            for (int i = 0; i < columns; ++i) {
                if (rows.isNull(i))
                    copy.addNull();
                else
                    copy.add(rows.text(i));
            }
            copy.endRow();
        }
        copy.finish();
        return batch;
    }

    // The values as texts: the staged table's fields take our table's
    // types, into which SQLite turns them.
    CopyBatch stageAsJson(const QString &table, RowReader &rows, int columns)
    {
        const QString staged = stagedTable(table);
        const QStringList names = QStringList { kStagedKey } + copiedFields(table);
        CopyBatch batch;
        QJsonArray json;
        while (rows.next()) {
            batch.lastKey = rows.integer(0);
            ++batch.rows;
            QJsonObject row;
            for (int i = 0; i < columns; ++i) {
                const QByteArrayView text = rows.text(i);
                row.insert(names.at(i),
                    rows.isNull(i) ? QJsonValue()
                                   : QJsonValue(QString::fromUtf8(text.data(), text.size())));
            }
            json.append(row);
        }
        if (batch.rows > 0)
            ours().write(ours().engine().rowsFromJson(staged, names),
                { QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)) });
        return batch;
    }

    std::unique_ptr<Database> m_fileReader; // the file's connection, with the file attached
    QString m_filePath;
    const Database *m_source = nullptr; // where the counts are read
    QString m_sourcePrefix; // "ImportFile." for a file, else empty
};

} // namespace

std::unique_ptr<ImportSource> ImportSource::ofFile(
    Database &db, const QString &filePath, TimesRows rows)
{
    if (db.engine().isFile())
        return std::make_unique<AttachedFile>(db, filePath, rows);
    return std::make_unique<StagedRows>(db, filePath, rows);
}

std::unique_ptr<ImportSource> ImportSource::ofStore(Database &db, const Database &source)
{
    return std::make_unique<StagedRows>(db, source);
}

ImportSource::ImportSource(Database &db, TimesRows rows)
    : m_db(&db)
    , m_timesRows(rows)
{
}

// Each step on its own: one failing (a table never made) must not keep the
// rest from being dropped. (A server's notices about tables not there would
// reach the terminal: the steps are plain.)
ImportSource::~ImportSource()
{
    QStringList steps = { QStringLiteral("DROP TABLE %1").arg(kClientMap),
        QStringLiteral("DROP TABLE %1").arg(kEmployeeMap) };
    if (m_db->engine().isFile())
        steps.append(QStringLiteral("PRAGMA main.cache_size = %1").arg(m_cacheSize));
    runEach(*m_db, steps);
}

void ImportSource::runEach(Database &db, const QStringList &statements) noexcept
{
    for (const QString &statement : statements) {
        try {
            db.write(statement);
        } catch (const AppError &) {
        }
    }
}

void ImportSource::prepare()
{
    if (m_db->engine().isFile()) {
        m_cacheSize = m_db->scalar(QStringLiteral("PRAGMA main.cache_size")).toLongLong();
        m_db->write(QStringLiteral("PRAGMA main.cache_size = %1").arg(kImportCacheSize));
    }
    m_db->write(
        QStringLiteral("CREATE TEMPORARY TABLE %1 (Source TEXT PRIMARY KEY, Target TEXT NOT NULL)")
            .arg(kClientMap));
    m_db->write(QStringLiteral(
        "CREATE TEMPORARY TABLE %1 (Source BIGINT PRIMARY KEY, Target BIGINT NOT NULL)")
                    .arg(kEmployeeMap));
    for (const QString &table : kTables)
        m_copiedFields.insert(table, readCopiedFields(table));
}

QStringList ImportSource::copiedFields(const QString &table) const
{
    return m_copiedFields.value(table);
}

QString ImportSource::quotedCopiedFields(const QString &table) const
{
    QStringList fields;
    for (const QString &field : copiedFields(table))
        fields.append(m_db->engine().quotedField(field));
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
        = m_db->read(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).record();
    const QString counter = schema::counterOf(table);
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) {
        const QString field = record.fieldName(i);
        if (field.compare(counter, Qt::CaseInsensitive) != 0 && !isDerived(field))
            fields.append(field);
    }
    return fields;
}

QVector<SourceClient> ImportSource::clients()
{
    readWhole(kClients);
    QSqlQuery q
        = m_db->read(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                         .arg(sourceKey(), m_db->engine().quotedField(QStringLiteral("ClientName")),
                             sourceTable(kClients)));
    QVector<SourceClient> result;
    while (m_db->nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString() });
    return result;
}

void ImportSource::appendClient(qint64 key)
{
    m_db->write(copyRowStatement(kClients), { key });
}

void ImportSource::mapClientsToOurs()
{
    m_db->write(QStringLiteral("INSERT INTO %1 (Source, Target) SELECT client_key(ClientName), "
                               "MIN(ClientName) FROM Clients GROUP BY client_key(ClientName)")
                    .arg(kClientMap));
}

QVector<EmployeeFullName> ImportSource::employees()
{
    readWhole(kEmployees);
    const Engine &ours = m_db->engine();
    QSqlQuery q = m_db->read(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
            .arg(sourceKey(), ours.quotedField(QStringLiteral("LastName")),
                ours.quotedField(QStringLiteral("FirstName")), sourceTable(kEmployees)));
    QVector<EmployeeFullName> result;
    while (m_db->nextRow(q))
        result.append({ q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString() });
    return result;
}

qint64 ImportSource::appendEmployee(qint64 id)
{
    return m_db->insert(copyRowStatement(kEmployees), { id }, schema::counterOf(kEmployees));
}

void ImportSource::mapEmployee(qint64 sourceId, qint64 ourId)
{
    m_db->write(QStringLiteral("INSERT INTO %1 (Source, Target) VALUES (?, ?)").arg(kEmployeeMap),
        { sourceId, ourId });
}

bool ImportSource::takesEntriesOnly(const QString &table) const
{
    return m_timesRows == TimesRows::Entries && table.compare(kTimes, Qt::CaseInsensitive) == 0;
}

qint64 ImportSource::rowsLeftOut(const QString &table) const
{
    if (!takesEntriesOnly(table))
        return 0;
    return m_db
        ->scalar(QStringLiteral("SELECT count(*) FROM %1 AS s WHERE NOT %2")
                     .arg(sourceTable(table), holdsAnEntry(m_db->engine(), QStringLiteral("s"))))
        .toLongLong();
}

qint64 ImportSource::lastCounter(const QString &table) const
{
    return m_db
        ->scalar(QStringLiteral("SELECT COALESCE(max(%1), 0) FROM %2")
                     .arg(schema::counterOf(table), table))
        .toLongLong();
}

// One text for both stores and both forms of the source. A row of an
// employee the source does not list arrives without one rather than under
// whichever of ours shares the number, and a Times row names its client as
// our Clients table spells it. The client is the same in any case; an empty
// field matches an empty field. For Times the check is served by
// TimesByEmployeeClient; a row with a task key is present when a row of its
// key is (TimesByTaskKey leaves it out), whatever its other fields.
QString ImportSource::appendStatement(const QString &table) const
{
    const Engine &ours = m_db->engine();
    const bool followsClient = table.compare(kTimes, Qt::CaseInsensitive) == 0;
    const QString client = QStringLiteral("COALESCE(c.Target, s.%1)")
                               .arg(ours.quotedField(QStringLiteral("Client")));
    const QString clientKey = QStringLiteral("client_key(%1)").arg(client);
    const bool hasTaskKey = sourceHasTaskKey(table);
    auto valueOf = [&](const QString &field) {
        if (isTaskKey(field) && !hasTaskKey)
            return QStringLiteral("NULL");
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
        sql += QStringLiteral("LEFT JOIN %1 AS c ON c.Source = client_key(s.%2) ")
                   .arg(kClientMap, ours.quotedField(QStringLiteral("Client")));
    const QString samePresent
        = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 AS t WHERE %2 AND t.%3 <= ?)")
              .arg(table, ours.sameValues(present, arriving), schema::counterOf(table));
    sql += QStringLiteral("WHERE s.%1 > ? AND s.%1 <= ? ").arg(key);
    if (takesEntriesOnly(table))
        sql += QStringLiteral("AND ") + holdsAnEntry(ours, QStringLiteral("s")) + QLatin1Char(' ');
    if (!followsClient)
        return sql + QStringLiteral("AND ") + samePresent;
    return sql
        + QStringLiteral("AND (COALESCE(%1, '') <> '' OR %2) ON CONFLICT DO NOTHING")
              .arg(valueOf(QStringLiteral("TaskKey")), samePresent);
}

} // namespace tempolog
