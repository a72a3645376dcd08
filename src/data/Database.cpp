#include "data/Database.h"

#include "data/ClientKey.h"
#include "data/Schema.h"
#include "data/ServerConnection.h"
#include "data/ServerSchema.h"
#include "data/ServerStatement.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <utility>

namespace tempolog {
namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tempolog-%1").arg(counter.fetchAndAddRelaxed(1));
}

// SQLite files start with this header; anything else is not a database.
bool hasSqliteHeader(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString quoted(const QString &filePath)
{
    return QStringLiteral("'%1'").arg(filePath);
}

// A connection that did not open names the file: the message alone would
// not say which one.
AppError openFailure(const QString &filePath, const QSqlError &error)
{
    const AppError failure = sqliteEngine().toAppError(error);
    return AppError(failure.code(), quoted(filePath));
}

// A file cut short (an interrupted copy) still opens and reads until a query
// reaches the missing pages; its header tells how long it must be. A file
// another tool switched to write-ahead logging keeps its newest pages beside it.
void verifyComplete(const Database &db, const QString &filePath)
{
    const QString journal = db.scalar(QStringLiteral("PRAGMA journal_mode")).toString();
    if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return;
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (QFileInfo(filePath).size() < pages * pageSize)
        throw AppError(ErrorCode::NotADatabase, quoted(filePath));
}

// client_key(name): the key the program compares client names by (see
// ClientKey.h), for the file's ClientKey column and the lookups on it. SQLite
// folds the case of A to Z only; this folds every letter.
void clientKeyFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = static_cast<const QChar *>(sqlite3_value_text16(arguments[0]));
    const int bytes = sqlite3_value_bytes16(arguments[0]);
    const QString key = clientKey(QString(text, bytes / int(sizeof(QChar))));
    sqlite3_result_text16(context, key.utf16(), int(key.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

// Adds the program's own SQL functions to a freshly opened connection.
void addFunctions(const QSqlDatabase &connection)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("No SQLite handle."));
    const int result = addClientKeyFunction(*static_cast<sqlite3 *const *>(handle.constData()));
    if (result != SQLITE_OK)
        throw AppError(ErrorCode::QueryFailed, QString::fromUtf8(sqlite3_errstr(result)));
}

} // namespace

int addClientKeyFunction(sqlite3 *db)
{
    return sqlite3_create_function_v2(db, "client_key", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC,
        nullptr, &clientKeyFunction, nullptr, nullptr, nullptr);
}

QString Database::filePathIn(const QString &directory)
{
    const QDir dir(directory);
    const QStringList matches
        = dir.entryList({ kFileName }, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!matches.isEmpty())
        return dir.filePath(matches.first());
    const QStringList anyCase = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : anyCase)
        if (name.compare(kFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(kFileName);
}

Database::Database(QString connectionName, QString filePath, Access access, const Engine &engine)
    : m_connectionName(std::move(connectionName))
    , m_filePath(std::move(filePath))
    , m_access(access)
    , m_engine(&engine)
{
}

Database::~Database()
{
    removeConnection(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString sqliteUri(const QString &filePath, const QString &mode)
{
    if (filePath == QLatin1String(":memory:"))
        return filePath;
    return QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=") + mode;
}

// A new, not yet opened connection on the file. Only a new database may
// create its file: an open of one that is gone (its data directory removed
// and made again) fails instead of leaving an empty file, which every later
// start would take for a damaged database.
QString Database::addConnection(const QString &filePath, Access access, IfMissing ifMissing)
{
    const QString name = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QString mode = QStringLiteral("rw");
    if (access == Access::ReadOnly)
        mode = QStringLiteral("ro");
    else if (ifMissing == IfMissing::Create)
        mode = QStringLiteral("rwc");
    db.setDatabaseName(sqliteUri(filePath, mode));
    // Two copies of the program on one shared file wait for each other's
    // writes instead of failing at once. URI names carry the mode, and let an
    // import attach another file read-only.
    QString options
        = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(kBusyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    return name;
}

void Database::removeConnection(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

std::unique_ptr<Database> Database::connect(
    const QString &filePath, Access access, IfMissing ifMissing)
{
    std::unique_ptr<Database> database(
        new Database(addConnection(filePath, access, ifMissing), filePath, access, sqliteEngine()));
    if (!database->connection().open())
        throw openFailure(filePath, database->connection().lastError());
    addFunctions(database->connection());
    return database;
}

// Only a connection that holds nothing but the file may be replaced: an
// attached file or temporary tables (an import's) would be lost. Its own
// temporary triggers are made again on the new one.
bool Database::reconnectForWrite()
{
    if (!m_engine->isFile())
        return false; // a server's refusal stands however often it is asked
    // The file went away under the connection (moved, removed, its directory
    // removed): SQLite refuses the write as it refuses a read-only file; said
    // as what it is, whatever the connection holds.
    if (!QFileInfo::exists(m_filePath))
        throw AppError(ErrorCode::FileNotFound, quoted(m_filePath));
    if (m_access == Access::ReadOnly)
        return false; // a reader never writes, however the file is now
    if (m_inTransaction)
        return false; // the connection has already written: it is not read-only
    const bool holdsMore = scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list "
                                                 "WHERE name NOT IN ('main', 'temp')"))
                               .toInt()
            > 0
        || scalar(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'table'"))
                .toInt()
            > 0;
    return !holdsMore && reconnect();
}

// SQLite opens a file it may not write read-only and keeps it so; a new
// connection sees the file as it is now. The old one goes only once the new
// one is open, so a failure leaves everything as it was.
bool Database::reconnect()
{
    const QString name = addConnection(m_filePath, m_access);
    bool ready = false;
    {
        const QSqlDatabase connection = QSqlDatabase::database(name, true);
        try {
            ready = connection.isOpen();
            if (ready)
                addFunctions(connection);
        } catch (const AppError &) {
            ready = false;
        }
    }
    if (!ready) {
        removeConnection(name);
        return false;
    }
    removeConnection(std::exchange(m_connectionName, name));
    schema::addConnectionTriggers(*this);
    return true;
}

std::unique_ptr<Database> Database::open(const QString &filePath)
{
    return openChecked(filePath, Access::ReadWrite);
}

std::unique_ptr<Database> Database::openReadOnly(const QString &filePath)
{
    return openChecked(filePath, Access::ReadOnly);
}

std::unique_ptr<Database> Database::openChecked(const QString &filePath, Access access)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        throw AppError(ErrorCode::FileNotFound, quoted(filePath));
    if (!info.isReadable())
        throw AppError(ErrorCode::CannotOpen, quoted(filePath));
    if (!hasSqliteHeader(filePath))
        throw AppError(ErrorCode::NotADatabase, quoted(filePath));
    std::unique_ptr<Database> database = connect(filePath, access);
    verifyComplete(*database, filePath);
    schema::verify(*database);
    // A reader leaves the file as it is: no upgrade, and it writes nothing
    // the triggers would follow.
    if (access == Access::ReadWrite) {
        schema::upgrade(*database);
        schema::addConnectionTriggers(*database);
    }
    return database;
}

std::unique_ptr<Database> Database::create(const QString &filePath)
{
    const bool existed = QFileInfo::exists(filePath);
    try {
        std::unique_ptr<Database> database
            = connect(filePath, Access::ReadWrite, IfMissing::Create);
        schema::create(*database);
        schema::addConnectionTriggers(*database);
        return database;
    } catch (const AppError &) {
        // A file left without its schema would read as damaged at every later start.
        if (!existed)
            QFile::remove(filePath);
        throw;
    }
}

std::unique_ptr<Database> Database::openServer(const QString &connection)
{
    std::unique_ptr<Database> database = connectServer(connection, Access::ReadWrite);
    serverschema::openOrCreate(*database);
    return database;
}

std::unique_ptr<Database> Database::openServerReadOnly(const QString &connection)
{
    std::unique_ptr<Database> database = connectServer(connection, Access::ReadOnly);
    serverschema::openExisting(*database);
    return database;
}

// The server's refusal of a connection, naming the server where it is the
// one that cannot be found.
AppError Database::refusedConnection(const QSqlDatabase &db) const
{
    const AppError error = m_engine->toAppError(db.lastError());
    if (error.code() != ErrorCode::FileNotFound)
        return error;
    return AppError(ErrorCode::FileNotFound,
        QStringLiteral("%1 %2").arg(quoted(m_filePath), db.lastError().text().trimmed()));
}

std::unique_ptr<Database> Database::connectServer(const QString &connection, Access access)
{
    const ServerConnection server(connection);
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(postgresEngine().driverName(), name);
        server.applyTo(db);
    }
    std::unique_ptr<Database> database(new Database(name, server.text(), access, postgresEngine()));
    QSqlDatabase db = database->connection();
    if (!db.open())
        throw database->refusedConnection(db);
    return database;
}

void Database::fail(const QSqlError &error) const
{
    if (m_engine->lostConnection(connection()))
        m_lost = true;
    m_sessionEnded = m_lost || m_engine->endedSession(error);
    throw m_engine->toAppError(error);
}

void Database::reconnectIfLost() const
{
    if (!m_lost)
        return;
    // The transaction went with the session: nothing more of it is written
    // until it is rolled back.
    if (m_inTransaction)
        throw AppError(ErrorCode::FileNotFound, quoted(m_filePath));
    QSqlDatabase db = connection();
    db.close();
    if (!db.open())
        throw refusedConnection(db);
    m_lost = false;
}

QSqlQuery Database::read(const QString &sql, const QVariantList &values) const
{
    reconnectIfLost();
    m_sessionEnded = false;
    try {
        return execute(sql, values);
    } catch (const AppError &) {
        if (!m_sessionEnded || m_inTransaction)
            throw;
    }
    reconnectIfLost();
    return execute(sql, values);
}

QSqlQuery Database::write(const QString &sql, const QVariantList &values, Resend resend)
{
    reconnectIfLost();
    m_sessionEnded = false;
    try {
        return execute(sql, values);
    } catch (const AppError &error) {
        const bool sendAgain = m_sessionEnded && !m_inTransaction && resend == Resend::WhenLost;
        if (sendAgain) {
            reconnectIfLost();
        } else if (error.code() != ErrorCode::ReadOnly || !reconnectForWrite()) {
            throw;
        }
    }
    return execute(sql, values);
}

QSqlQuery Database::execute(const QString &sql, const QVariantList &values) const
{
    if (!m_engine->isFile())
        return executeOnServer(sql, values);
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(m_engine->bound(value));
    if (!query.exec())
        fail(query.lastError());
    return query;
}

// A reader's statement runs in a transaction of its own that the server
// keeps from writing: a session setting would be lost, or left to the next
// client, behind a pooler that hands each transaction another session.
QSqlQuery Database::executeOnServer(const QString &sql, const QVariantList &values) const
{
    QVariantList bound;
    bound.reserve(values.size());
    for (const QVariant &value : values)
        bound.append(m_engine->bound(value));
    if (m_access == Access::ReadWrite || m_inTransaction)
        return sendOnServer(sql, bound);
    sendOnServer(kReadOnlyBegin, {});
    try {
        QSqlQuery query = sendOnServer(sql, bound);
        sendOnServer(QStringLiteral("COMMIT"), {});
        return query;
    } catch (const AppError &) {
        rollbackOnConnection();
        throw;
    }
}

QSqlQuery Database::sendOnServer(const QString &sql, const QVariantList &bound) const
{
    QSqlQuery query = server::execute(connection().driver(), sql, bound);
    if (!query.isActive())
        fail(query.lastError());
    return query;
}

qint64 Database::insert(
    const QString &sql, const QVariantList &values, const QString &key, Resend resend)
{
    QSqlQuery query = write(m_engine->insertReturning(sql, key), values, resend);
    if (nextRow(query))
        return query.value(0).toLongLong();
    if (query.numRowsAffected() == 0)
        return 0;
    return query.lastInsertId().toLongLong();
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = read(sql, values);
    return nextRow(query) ? query.value(0) : QVariant();
}

void Database::transaction()
{
    reconnectIfLost();
    // Nothing is done before it: sent again on a new connection when the old one is found gone.
    write(m_engine->beginWrite(), {}, Resend::WhenLost);
    m_inTransaction = true;
}

void Database::commit()
{
    write(QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void Database::rollback()
{
    m_inTransaction = false;
    rollbackOnConnection();
}

// Ends the connection's transaction: the session's own or a reader's, which
// wrote nothing.
void Database::rollbackOnConnection() const
{
    if (m_engine->isFile())
        QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
    else
        server::execute(connection().driver(), QStringLiteral("ROLLBACK"), {});
}

bool Database::nextRow(QSqlQuery &query) const
{
    if (query.next())
        return true;
    if (query.lastError().isValid())
        fail(query.lastError());
    return false;
}

const QString Database::kNeedsOwnSession = QStringLiteral(
    "Import and copy-data need a session of their own on the server: connect to the server "
    "itself, not through a connection pooler.");

// A pooler answers the start of a session with a process number of its own.
bool Database::throughPooler() const
{
    if (m_engine->isFile())
        return false;
    const QVariant handle = driverHandle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    const int announced = PQbackendPID(*static_cast<PGconn *const *>(handle.constData()));
    return scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() != announced;
}

QVariant Database::driverHandle() const
{
    reconnectIfLost();
    return connection().driver()->handle();
}

} // namespace tempolog
