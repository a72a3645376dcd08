/*
 * Runs statements on the driver's own libpq connection and moves rows in bulk with COPY. A
 * statement goes through execute(), which numbers its placeholders, binds the values as text and
 * wraps the whole result so that a QSqlQuery can walk it. A bulk write passes from the constructor
 * through add(), addNull() and endRow() to finish(), while a bulk read starts with run() and
 * advances with next(). Both directions share startCopy() and endCopy(), and each object's m_open
 * says whether the connection is still inside its COPY. Until that COPY is ended and its results
 * are read, the connection can take no other statement.
 */
#include "data/ServerStatement.h"

#include "data/Database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <charconv>
#include <libpq-fe.h>
#include <utility>

namespace tempolog::server {
namespace {

// The server's type numbers (pg_type.oid) the program's tables and queries use.
enum TypeOid : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700,
    kDate = 1082,
    kTimestamp = 1114,
};

// Must agree with valueOf() case by case: a NULL and a value of the same column then carry the
// same type, and record() describes the column as data() delivers it. A type not listed is read as
// text.
QMetaType metaTypeOf(Oid type)
{
    switch (type) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt2:
    case kInt4:
        return QMetaType::fromType<int>();
    case kInt8:
    case kOid:
        return QMetaType::fromType<qlonglong>();
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::fromType<double>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTimestamp:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QVariant valueOf(Oid type, const char *text, int length)
{
    // Wraps libpq's memory without copying it. That holds because every case converts the bytes
    // into a value of its own before returning, so nothing refers to the result after it is
    // cleared.
    const QByteArray bytes = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool:
        return QVariant(length > 0 && text[0] == 't');
    case kInt2:
    case kInt4:
        return QVariant(bytes.toInt());
    case kInt8:
    case kOid:
        return QVariant(bytes.toLongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QVariant(bytes.toDouble());
    case kDate:
        return QVariant(QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate));
    case kTimestamp:
        // The text has a blank between day and time, as in 2024-03-05 14:30:00; it becomes
        // 2024-03-05T14:30:00, the ISO form, before it is parsed.
        return QVariant(QDateTime::fromString(
            QString::fromLatin1(bytes).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate));
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// A whole result of libpq, read as the SQL module reads a driver's.
class ServerResult final : public QSqlResult {
public:
    explicit ServerResult(const QSqlDriver *driver)
        : QSqlResult(driver)
    {
    }
    // Also right for a result that was never sent, since PQclear accepts null.
    ~ServerResult() override { PQclear(m_result); }
    ServerResult(const ServerResult &) = delete;
    ServerResult &operator=(const ServerResult &) = delete;

    void send(const QString &sql, const QVariantList &values)
    {
        setQuery(sql);
        pg_conn *connection = connectionOf(driver());
        if (!connection) {
            setLastError(QSqlError(
                QStringLiteral("No PostgreSQL handle."), QString(), QSqlError::ConnectionError));
            return;
        }
        const Parameters parameters(values);
        // Without values the text goes out as written, so a ? in it stays a ?.
        const QByteArray text = values.isEmpty() ? sql.toUtf8() : numberedPlaceholders(sql);
        // The null type list leaves each parameter's type for the server to infer. The null
        // lengths and formats mean zero-terminated text, and the final 0 asks for text results,
        // which valueOf() relies on.
        m_result = PQexecParams(connection, text.constData(), parameters.count(), nullptr,
            parameters.values(), nullptr, nullptr, 0);
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            setLastError(errorOf(connection, m_result));
            return;
        }
        // A command without rows is no select, so size() gives -1 and record() stays empty. Only
        // here does the result become active; the failing paths above return with an error set
        // instead.
        setSelect(status == PGRES_TUPLES_OK);
        setActive(true);
    }

protected:
    QVariant data(int column) override
    {
        const Oid type = PQftype(m_result, column);
        if (PQgetisnull(m_result, at(), column))
            return QVariant(metaTypeOf(type));
        return valueOf(
            type, PQgetvalue(m_result, at(), column), PQgetlength(m_result, at(), column));
    }
    bool isNull(int column) override { return PQgetisnull(m_result, at(), column) != 0; }
    bool reset(const QString &) override { return false; }
    bool fetch(int row) override
    {
        // Covers the empty result too: fetchLast() then asks for row -1 and gets false.
        if (row < 0 || row >= PQntuples(m_result))
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(PQntuples(m_result) - 1); }
    int size() override { return isSelect() ? PQntuples(m_result) : -1; }
    // For a command that counts no rows, libpq gives an empty text, which becomes 0.
    int numRowsAffected() override { return QByteArray(PQcmdTuples(m_result)).toInt(); }
    QSqlRecord record() const override
    {
        QSqlRecord fields;
        if (!isSelect())
            return fields;
        for (int column = 0; column < PQnfields(m_result); ++column)
            fields.append(QSqlField(QString::fromUtf8(PQfname(m_result, column)),
                metaTypeOf(PQftype(m_result, column))));
        return fields;
    }

private:
    static pg_conn *connectionOf(const QSqlDriver *driver)
    {
        const QVariant handle = driver ? driver->handle() : QVariant();
        // The type name is checked first because the cast below takes the variant's content on
        // trust. The variant holds the pointer itself, so its data is read as a pointer to a
        // pg_conn pointer.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
            return nullptr;
        return *static_cast<pg_conn *const *>(handle.constData());
    }
    pg_result *m_result = nullptr;
};

// A bound value as the server reads a parameter's text.
QByteArray parameterText(const QVariant &value)
{
    // Seventeen significant digits bring any finite double back unchanged; 0.1 goes out as
    // 0.10000000000000001.
    if (value.typeId() == QMetaType::Double)
        return QByteArray::number(value.toDouble(), 'g', 17);
    return value.toString().toUtf8();
}

} // namespace

// Scans bytes, which is sound in UTF-8 because no byte of a longer character equals a quote or a
// question mark. For example, a = ? AND b = 'x?' AND c = ? becomes a = $1 AND b = 'x?' AND c = $2.
QByteArray numberedPlaceholders(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    QByteArray numbered;
    numbered.reserve(utf8.size() + 16);
    char quote = 0;
    int placeholders = 0;
    for (const char c : utf8) {
        if (quote != 0) {
            if (c == quote)
                quote = 0; // a doubled quote leaves and enters again
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?') {
            numbered += '$' + QByteArray::number(++placeholders);
            continue;
        }
        numbered += c;
    }
    return numbered;
}

Parameters::Parameters(const QVariantList &values)
{
    m_texts.reserve(std::size_t(values.size()));
    for (const QVariant &value : values) {
        m_texts.push_back(value.isNull() ? QByteArray() : parameterText(value));
        // NULL is a null pointer, while an empty text is a pointer to a zero byte, so the server
        // can tell them apart. The pointers lead into m_texts, so this object must outlive the
        // call that uses them.
        m_pointers.push_back(value.isNull() ? nullptr : m_texts.back().constData());
    }
}

// Reads the state libpq has recorded and sends nothing, so a broken link shows only after some
// call has run into it.
bool isGone(pg_conn *connection)
{
    return connection == nullptr || PQstatus(connection) == CONNECTION_BAD;
}

QSqlError errorOf(pg_conn *connection, pg_result *result)
{
    // The SQLSTATE comes only with a result. Without one the native code stays empty and the
    // message is the connection's latest.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message
        = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    return QSqlError(QString(), message.trimmed(),
        isGone(connection) ? QSqlError::ConnectionError : QSqlError::StatementError,
        QString::fromLatin1(state));
}

QSqlQuery execute(const QSqlDriver *driver, const QString &sql, const QVariantList &values)
{
    auto *result = new ServerResult(driver);
    result->send(sql, values);
    // The query takes ownership of the result and deletes it, even when the statement failed.
    return QSqlQuery(result);
}

namespace {

// A chunk of the copy, about what one write to the socket takes.
constexpr qsizetype kCopyChunk = 1 << 18;

pg_conn *handleOf(const Database &db)
{
    const QVariant handle = db.driverHandle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("No PostgreSQL handle."));
    return *static_cast<pg_conn *const *>(handle.constData());
}

} // namespace

namespace {

// Starts a COPY in the direction the status names; a refusal fails as the
// store's statements fail.
void startCopy(const Database &db, pg_conn *connection, const QString &sql, ExecStatusType copying)
{
    PGresult *started = PQexec(connection, sql.toUtf8().constData());
    const bool isCopying = PQresultStatus(started) == copying;
    // The error is copied out before PQclear frees the result it is read from.
    const QSqlError error = isCopying ? QSqlError() : errorOf(connection, started);
    PQclear(started);
    if (!isCopying)
        db.fail(error);
}

// The end of a COPY in either direction: its result read, and every one
// after it, so the connection is free; a refusal fails as statements fail.
void endCopy(const Database &db, pg_conn *connection)
{
    PGresult *ended = PQgetResult(connection);
    const bool done = PQresultStatus(ended) == PGRES_COMMAND_OK;
    const QSqlError error = done ? QSqlError() : errorOf(connection, ended);
    PQclear(ended);
    // libpq accepts a new command only after PQgetResult has returned null, so this runs before a
    // refusal is thrown.
    while (PGresult *result = PQgetResult(connection))
        PQclear(result);
    if (!done)
        db.fail(error);
}

} // namespace

CopyIn::CopyIn(Database &db, const QString &table, const QStringList &fields)
    : m_db(db)
    , m_connection(handleOf(db))
{
    m_buffer.reserve(kCopyChunk + 4096);
    startCopy(m_db, m_connection,
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, fields.join(QStringLiteral(", "))),
        PGRES_COPY_IN);
    // Reached only when the server has entered the COPY; a refusal throws before it, and there is
    // nothing to cancel.
    m_open = true;
}

CopyIn::~CopyIn()
{
    if (!m_open)
        return;
    // An error text instead of null makes the server abandon the COPY. The results are dropped
    // unread, as a destructor must not throw.
    PQputCopyEnd(m_connection, "cancelled");
    while (PGresult *result = PQgetResult(m_connection))
        PQclear(result);
}

// COPY's text form: a tab between values, a newline after each row, \N for
// no value, and a backslash before each of those characters in a text.
void CopyIn::add(QByteArrayView text)
{
    // The exchange gives the old flag, so a row's first value gets no tab and each later one does.
    if (std::exchange(m_rowStarted, true))
        m_buffer += '\t';
    const auto special = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    // Text without special characters is appended in one piece. Otherwise each is escaped, so a
    // text consisting of \N goes out as \\N and cannot be taken for NULL.
    if (std::none_of(text.begin(), text.end(), special)) {
        m_buffer.append(text.data(), text.size());
        return;
    }
    for (const char c : text) {
        switch (c) {
        case '\\':
            m_buffer += "\\\\";
            break;
        case '\t':
            m_buffer += "\\t";
            break;
        case '\n':
            m_buffer += "\\n";
            break;
        case '\r':
            m_buffer += "\\r";
            break;
        default:
            m_buffer += c;
        }
    }
}

void CopyIn::addNull()
{
    if (std::exchange(m_rowStarted, true))
        m_buffer += '\t';
    // Written directly, because add() would double the backslash and turn the mark into text.
    m_buffer += "\\N";
}

void CopyIn::endRow()
{
    m_buffer += '\n';
    m_rowStarted = false;
    // Checked only between rows, so a chunk holds whole rows and may exceed kCopyChunk by part of
    // the last one.
    if (m_buffer.size() >= kCopyChunk)
        send(false);
}

void CopyIn::send(bool all)
{
    if (m_buffer.isEmpty() && !all)
        return;
    if (!m_buffer.isEmpty()
        && PQputCopyData(m_connection, m_buffer.constData(), int(m_buffer.size())) != 1)
        fail();
    m_buffer.clear();
}

void CopyIn::finish()
{
    send(true);
    // Cleared before the end is sent, so that neither fail() nor the destructor tries to end the
    // same COPY again.
    m_open = false;
    if (PQputCopyEnd(m_connection, nullptr) != 1)
        fail();
    endCopy(m_db, m_connection);
}

void CopyIn::fail()
{
    // Taken first, since ending the COPY and reading its results can replace the connection's
    // message.
    const QSqlError error = errorOf(m_connection, nullptr);
    if (std::exchange(m_open, false)) {
        PQputCopyEnd(m_connection, "failed");
        while (PGresult *result = PQgetResult(m_connection))
            PQclear(result);
    }
    m_db.fail(error);
}

CopyOut::CopyOut(const Database &db)
    : m_db(db)
    , m_connection(handleOf(db))
{
}

void CopyOut::run(const QString &query, const QVariantList &values)
{
    if (!values.isEmpty())
        throw AppError(ErrorCode::QueryFailed, QStringLiteral("COPY binds no values."));
    startCopy(m_db, m_connection, QStringLiteral("COPY (%1) TO STDOUT").arg(query), PGRES_COPY_OUT);
    m_open = true;
}

CopyOut::~CopyOut()
{
    if (!m_open)
        return;
    char *line = nullptr;
    // Each line is allocated by libpq and must be freed here. The loop stops at the end of the
    // rows or at an error, and the results are still to be read after either.
    while (PQgetCopyData(m_connection, &line, 0) > 0)
        PQfreemem(line);
    while (PGresult *result = PQgetResult(m_connection))
        PQclear(result);
}

bool CopyOut::next()
{
    if (!m_open)
        return false;
    char *line = nullptr;
    const int length = PQgetCopyData(m_connection, &line, 0);
    if (length > 0) {
        readFields(line, length);
        PQfreemem(line);
        return true;
    }
    // Both the regular end and an error arrive here as a negative length; the result read by
    // endCopy() tells them apart, and an error throws.
    end();
    return false;
}

// The end of the rows, or the refusal that ended them.
void CopyOut::end()
{
    // Cleared first because endCopy() may throw; the destructor then leaves the connection alone,
    // and later calls of next() return false.
    m_open = false;
    endCopy(m_db, m_connection);
}

// One line of COPY's text form: values between tabs, \N for none, a
// backslash before a tab, a newline, a carriage return or a backslash.
void CopyOut::readFields(const char *line, int length)
{
    // Fields are kept as offsets because m_row may move as it grows. A line of 7, \N and a\tb,
    // split by real tabs, leaves 7a, a tab and b in m_row, with fields at 0 (size 1), 1 (size 0,
    // null) and 1 (size 3).
    m_row.clear();
    m_fields.clear();
    Field field;
    const char *const stop = line + (length > 0 && line[length - 1] == '\n' ? length - 1 : length);
    for (const char *c = line;; ++c) {
        // The end is tested before the character is read, and it closes the last field as a tab
        // closes the others. An empty line therefore yields one empty field.
        if (c == stop || *c == '\t') {
            field.size = m_row.size() - field.start;
            m_fields.push_back(field);
            if (c == stop)
                return;
            field = Field { m_row.size(), 0, false };
            continue;
        }
        if (*c != '\\' || c + 1 == stop) {
            m_row += *c;
            continue;
        }
        switch (*++c) {
        case 'N':
            field.null = true;
            break;
        case 't':
            m_row += '\t';
            break;
        case 'n':
            m_row += '\n';
            break;
        case 'r':
            m_row += '\r';
            break;
        default:
            m_row += *c;
        }
    }
}

QByteArrayView CopyOut::text(int column) const
{
    const Field &field = m_fields.at(column);
    // The view points into m_row and holds only until the next row is read.
    return QByteArrayView(m_row.constData() + field.start, field.size);
}

double CopyOut::number(int column) const
{
    const QByteArrayView value = text(column);
    double number = 0;
    // Parses in place and independently of the locale. NULL or text that does not begin as a
    // number leaves 0, so isNull() is needed to tell NULL from a real zero.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

qint64 CopyOut::integer(int column) const
{
    const QByteArrayView value = text(column);
    qint64 number = 0;
    // Stops at the first character that does not fit, so 12.5 gives 12; a number beyond 64 bits
    // leaves 0.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

} // namespace tempolog::server
