#include "data/ReportRows.h"

#include "data/ClientKey.h"
#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/RowReader.h"
#include "data/StoredForms.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <climits>
#include <tuple>

namespace tempolog {
namespace {

// The stored forms are fixed-width digits (docs/data-format.md); reading
// them by position keeps a report over a year of entries quick. Anything
// else goes through the general reader.
int digits(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<QDate> fixedDate(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDate> dateOf(QByteArrayView text, bool isNull)
{
    if (isNull)
        return std::nullopt;
    if (const auto date = fixedDate(text))
        return date;
    return stored::toDate(QString::fromUtf8(text));
}

// "YYYY-MM-DD HH:MM" with or without ":SS": the time of day.
std::optional<QTime> timeOf(QByteArrayView text, bool isNull)
{
    if (isNull)
        return std::nullopt;
    if ((text.size() == 16 || text.size() == 19) && text[10] == ' ' && text[13] == ':'
        && (text.size() == 16 || text[16] == ':') && fixedDate(text)) {
        const QTime time(
            digits(text, 11, 2), digits(text, 14, 2), text.size() == 19 ? digits(text, 17, 2) : 0);
        return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
    }
    const auto moment = stored::toDateTime(QString::fromUtf8(text));
    return moment ? std::optional<QTime>(moment->time()) : std::nullopt;
}

// Texts repeat from row to row (a client, its projects, their tasks): each
// is decoded once and shared by the rows that hold it.
class SharedTexts {
public:
    QString operator()(QByteArrayView text)
    {
        const auto found = m_texts.constFind(QByteArray::fromRawData(text.data(), text.size()));
        if (found != m_texts.constEnd())
            return *found;
        const QString decoded = QString::fromUtf8(text);
        m_texts.insert(text.toByteArray(), decoded);
        return decoded;
    }

private:
    QHash<QByteArray, QString> m_texts;
};

// The clients in the order of their keys, as the store compares names: every
// letter folded (SQL's NOCASE folds only A to Z). Names that differ only in case share a
// rank and so stay in date and start order among themselves.
QHash<QString, int> clientRanks(const QSet<QString> &clients)
{
    QVector<std::pair<QString, QString>> byKey; // folded, name
    for (const QString &client : clients)
        byKey.append({ clientKey(client), client });
    std::sort(byKey.begin(), byKey.end());
    QHash<QString, int> ranks;
    int rank = -1;
    for (qsizetype i = 0; i < byKey.size(); ++i) {
        if (i == 0 || byKey[i].first != byKey[i - 1].first)
            ++rank;
        ranks.insert(byKey[i].second, rank);
    }
    return ranks;
}

// Each spelling of the rows' clients, and its client as the Clients table
// holds it (none where the client is gone).
QHash<QString, QString> clientsAsListed(const Database &db, const QSet<QString> &clients)
{
    QHash<QString, QString> listed; // key -> the Clients table's name
    for (const QString &name : ClientsTable(db).names())
        listed.insert(clientKey(name), name);
    QHash<QString, QString> bySpelling;
    for (const QString &client : clients)
        bySpelling.insert(client, listed.value(clientKey(client)));
    return bySpelling;
}

const QString kReportColumns = QStringLiteral(
    "SELECT Client, DateToday, \"Start Time\", Project, Task, \"End Time\", Hours, EmployeeID, "
    "Billable FROM ");

QVector<ReportRow> rowsOf(RowReader &reader, QSet<QString> &clients)
{
    QVector<ReportRow> rows;
    SharedTexts shared;
    while (reader.next()) {
        ReportRow row;
        row.client = shared(reader.text(0));
        row.date = dateOf(reader.text(1), reader.isNull(1));
        row.start = timeOf(reader.text(2), reader.isNull(2));
        row.project = shared(reader.text(3));
        row.task = shared(reader.text(4));
        row.end = timeOf(reader.text(5), reader.isNull(5));
        row.hours = reader.number(6);
        row.employeeId = reader.integer(7);
        row.billable = reader.integer(8) != 0;
        clients.insert(row.client);
        rows.append(std::move(row));
    }
    return rows;
}

QVector<ReportRow> readSelection(
    const Database &db, const TimesSelection &selection, QSet<QString> &clients)
{
    const SelectionCondition condition = conditionFor(selection);
    const QString sql
        = QStringLiteral("%1%2 WHERE %3").arg(kReportColumns, timesByDay(db), condition.sql);
    // A reader of the store's own: through the SQL module every value of a
    // year of entries would be converted and copied twice over, which costs
    // more than the query.
    const std::unique_ptr<RowReader> reader = readRows(db, sql, condition.values);
    return rowsOf(*reader, clients);
}

} // namespace

QVector<ReportRow> reportRows(const Database &db, const TimesSelection &selection)
{
    QSet<QString> clients;
    QVector<ReportRow> rows = readSelection(db, selection, clients);
    // Sorted here rather than by SQL: the store's client order is not one
    // SQL has, and sorting small keys costs less than SQLite's sorter
    // carrying whole rows.
    const QHash<QString, int> ranks = clientRanks(clients);
    struct Key {
        int client;
        qint64 day;
        int start; // -1: none, which comes first as SQL's NULL does
        bool operator<(const Key &other) const
        {
            return std::tie(client, day, start) < std::tie(other.client, other.day, other.start);
        }
    };
    QVector<std::pair<Key, qsizetype>> order;
    order.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ReportRow &r = rows[i];
        order.append({ { ranks.value(r.client), r.date ? r.date->toJulianDay() : LLONG_MIN,
                           r.start ? r.start->msecsSinceStartOfDay() : -1 },
            i });
    }
    std::stable_sort(
        order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const QHash<QString, QString> listed = clientsAsListed(db, clients);
    const QHash<QString, qint64> rates = ClientsTable(db).hourlyRates();
    QVector<ReportRow> sorted;
    sorted.reserve(rows.size());
    for (const auto &[key, i] : order) {
        // A client's rows follow one another: most share the row before's spelling.
        if (sorted.isEmpty() || rows[i].client != sorted.constLast().client) {
            rows[i].clientAsListed = listed.value(rows[i].client);
            const auto rate = rates.constFind(clientKey(rows[i].client));
            if (rate != rates.constEnd())
                rows[i].rateCents = *rate;
        } else {
            rows[i].clientAsListed = sorted.constLast().clientAsListed;
            rows[i].rateCents = sorted.constLast().rateCents;
        }
        sorted.append(std::move(rows[i]));
    }
    return sorted;
}

std::optional<EntryDays> entryDays(const Database &db)
{
    // Both ends through the index on DateToday. A stored day may carry a time after it.
    QSqlQuery q = db.read(QStringLiteral(
        "SELECT MIN(DateToday), MAX(DateToday) FROM Times WHERE DateToday IS NOT NULL"));
    if (!db.nextRow(q) || q.value(0).isNull())
        return std::nullopt;
    const std::optional<QDate> first = stored::toDate(q.value(0));
    const std::optional<QDate> last = stored::toDate(q.value(1));
    if (!first || !last)
        return std::nullopt;
    return EntryDays { *first, *last };
}

} // namespace tempolog
