#include "data/ReportRows.h"

#include "data/Database.h"
#include "data/StoredForms.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace tempolog {
namespace {

// The stored forms are fixed-width digits (docs/data-format.md); reading
// them by position keeps a report over a year of entries quick. Anything
// else goes through the general reader.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool hasDateShape(QStringView text)
{
    return text.size() >= 10 && text[4] == u'-' && text[7] == u'-';
}

std::optional<QDate> dateOf(const QVariant &value)
{
    const QString text = value.toString();
    if (!value.isNull() && hasDateShape(text)) {
        const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0) {
            const QDate date(y, m, d);
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
    }
    return stored::toDate(value);
}

// "YYYY-MM-DD HH:MM" with or without ":SS": the time of day.
std::optional<QTime> timeOf(const QVariant &value)
{
    const QString text = value.toString();
    if (!value.isNull() && (text.size() == 16 || text.size() == 19) && hasDateShape(text) &&
        text[10] == u' ' && text[13] == u':' && dateOf(value)) {
        const int h = digits(text, 11, 2), m = digits(text, 14, 2);
        const int s = text.size() == 19 && text[16] == u':' ? digits(text, 17, 2) : 0;
        if (h >= 0 && m >= 0 && s >= 0) {
            const QTime time(h, m, s);
            return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
        }
    }
    const auto moment = stored::toDateTime(value);
    return moment ? std::optional<QTime>(moment->time()) : std::nullopt;
}

// Without statistics SQLite takes an equality on the employee or the client
// for the better index and reads that one's entries of every year; the range
// of days is what keeps the read small. A file made by another program may
// lack the index, and is then read as the planner likes.
QString dateIndexHint(const Database &db)
{
    const QVariant found = db.scalar(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'TimesByDate'"));
    return found.isValid() ? QStringLiteral(" INDEXED BY TimesByDate") : QString();
}

// Texts repeat from row to row (a client, its projects, their tasks): each
// is kept once and shared by the rows that hold it.
class SharedTexts {
public:
    QString operator()(const QVariant &value)
    {
        QString text = value.toString();
        const auto found = m_texts.constFind(text);
        if (found != m_texts.constEnd())
            return *found;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

// The clients in the order the store compares names: every letter folded
// (SQL's NOCASE folds only A to Z). Names that differ only in case share a
// rank and so stay in date and start order among themselves.
QHash<QString, int> clientRanks(const QSet<QString> &clients)
{
    QVector<std::pair<QString, QString>> byKey; // folded, name
    for (const QString &client : clients)
        byKey.append({client.toCaseFolded(), client});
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

} // namespace

QVector<ReportRow> reportRows(const Database &db, const TimesSelection &selection)
{
    const SelectionCondition condition = conditionFor(selection);
    QSqlQuery q = db.run(QStringLiteral("SELECT Client, DateToday, [Start Time], Project, Task, "
                                        "[End Time], Hours FROM Times%1 WHERE %2 "
                                        "ORDER BY DateToday, [Start Time]")
                             .arg(dateIndexHint(db), condition.sql),
                         condition.values);
    QVector<ReportRow> rows;
    SharedTexts shared;
    QSet<QString> clients;
    while (q.next()) {
        ReportRow row;
        row.client = shared(q.value(0));
        row.date = dateOf(q.value(1));
        row.start = timeOf(q.value(2));
        row.project = shared(q.value(3));
        row.task = shared(q.value(4));
        row.end = timeOf(q.value(5));
        row.hours = q.value(6).toDouble();
        clients.insert(row.client);
        rows.append(std::move(row));
    }
    // Bucketed by client rank, each bucket keeping the query's date and start order.
    const QHash<QString, int> ranks = clientRanks(clients);
    int rankCount = 0;
    for (const int rank : ranks)
        rankCount = qMax(rankCount, rank + 1);
    QVector<QVector<qsizetype>> buckets(rankCount);
    for (qsizetype i = 0; i < rows.size(); ++i)
        buckets[ranks.value(rows[i].client)].append(i);
    QVector<ReportRow> sorted;
    sorted.reserve(rows.size());
    for (const QVector<qsizetype> &bucket : buckets)
        for (const qsizetype i : bucket)
            sorted.append(std::move(rows[i]));
    return sorted;
}

} // namespace tempolog
