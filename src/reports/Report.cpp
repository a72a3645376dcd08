#include "reports/Report.h"

#include "common/Formats.h"
#include "data/ClientKey.h"
#include "data/HourlyRate.h"
#include "reports/QuarterHours.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

namespace tempolog {
namespace {

constexpr int kWidth = 70;
const QString kLineBreak = QStringLiteral("\r\n");
const QString kHeading
    = QStringLiteral("Client      Project   Task          Date      Start      End     Hours");

// The column widths of a detail line.
constexpr int kClientWidth = 11;
constexpr int kProjectWidth = 9;
constexpr int kTaskWidth = 12;
constexpr int kDateWidth = 10;
constexpr int kTimeWidth = 6;
constexpr int kHoursWidth = 5;
// Where a subtotal's colon and the total's caption stand once the marker is gone.
constexpr int kSubtotalNameEnd = 61;
constexpr int kTotalNameWidth = 56;
constexpr int kSumWidth = 8;
// With amounts, the two columns after the hours.
constexpr int kRateWidth = 12;
constexpr int kAmountWidth = 13;
constexpr int kAmountsWidth = kRateWidth + kAmountWidth;

// The text followed by blanks, cut to exactly `width`.
QString filled(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// Gives the same result as filled() but writes into the line without a temporary string. "Acme" in
// a width of 11 takes 4 characters and 7 blanks.
void appendFilled(QString &line, const QString &text, int width)
{
    const qsizetype taken = qMin(text.size(), qsizetype(width));
    line.append(QStringView(text).left(taken));
    line.resize(line.size() + width - taken, QLatin1Char(' '));
}

// Blanks before the text to make `width`; a longer text is kept whole.
QString rightAligned(const QString &text, int width)
{
    // A figure is not cut when it is too wide; the line grows instead.
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QString quarterHours(qint64 quarters)
{
    return formats::hours(quartersToHours(quarters));
}

// The formats of one report, each worked out once: a year of entries has
// few distinct days and hours, and at most 1440 distinct minutes.
class DetailFormats {
public:
    explicit DetailFormats(const QLocale &locale)
        : m_locale(locale)
        , m_datePattern(formats::datePattern(formats::DateForm::Short, locale))
    {
    }

    const QString &date(const std::optional<QDate> &date)
    {
        if (!date)
            return m_none;
        auto found = m_dates.find(date->toJulianDay());
        if (found == m_dates.end())
            found = m_dates.insert(
                date->toJulianDay(), filled(m_locale.toString(*date, m_datePattern), kDateWidth));
        return *found;
    }

    const QString &hours(qint64 quarters)
    {
        auto found = m_hours.find(quarters);
        if (found == m_hours.end())
            found = m_hours.insert(quarters, rightAligned(quarterHours(quarters), kHoursWidth));
        return *found;
    }

    const QString &time(const std::optional<QTime> &time)
    {
        static const QString blank(kTimeWidth, QLatin1Char(' '));
        if (!time)
            return blank;
        // One slot per minute of the day: 13:05 is 13 * 60 + 5 = 785. Seconds play no part, and
        // the time must be valid for the index to lie in the table. A null string marks a slot not
        // yet filled.
        QString &slot = m_times[size_t(time->hour() * 60 + time->minute())];
        if (slot.isNull())
            slot = rightAligned(formats::timeCompactAp(*time), kTimeWidth);
        return slot;
    }

private:
    // Held by reference: the locale must outlive this object, as buildReport's parameter does.
    const QLocale &m_locale;
    const QString m_datePattern;
    const QString m_none = QString(kDateWidth, QLatin1Char(' '));
    QHash<qint64, QString> m_dates;
    QHash<qint64, QString> m_hours;
    std::array<QString, 24 * 60> m_times;
};

QString detailLine(const ReportRow &row, qint64 quarters, DetailFormats &formatsOnce)
{
    static const QString gap(4, QLatin1Char(' '));
    QString line;
    line.reserve(kWidth + kAmountsWidth); // room for the amounts too
    appendFilled(line, row.client, kClientWidth);
    line += QLatin1Char(' ');
    appendFilled(line, row.project, kProjectWidth);
    line += QLatin1Char(' ');
    appendFilled(line, row.task, kTaskWidth);
    line += QLatin1Char(' ');
    line += formatsOnce.date(row.date);
    line += formatsOnce.time(row.start);
    line += gap;
    line += formatsOnce.time(row.end);
    line += gap;
    line += formatsOnce.hours(quarters);
    return line;
}

QString subtotalLine(const QString &client, qint64 quarters)
{
    return QString(qMax(0, kSubtotalNameEnd - int(client.size())), QLatin1Char(' ')) + client
        + QLatin1Char(':') + rightAligned(quarterHours(quarters), kSumWidth);
}

QString totalLine(const ReportRequest &request, qint64 quarters)
{
    const QString name = request.selection.employeeId ? request.employeeName : QString();
    return name + QString(qMax(0, kTotalNameWidth - int(name.size())), QLatin1Char(' '))
        + QStringLiteral("Total:") + rightAligned(quarterHours(quarters), kSumWidth);
}

// A range within one year names its year once, at the end; a range over a new year names both.
QString rangeLine(const ReportRequest &request)
{
    const QDate start = request.selection.start.date();
    const QDate end = request.selection.end.date();
    if (request.singleDay)
        return kRangeLead + formats::monthDay(start);
    const QString first
        = start.year() == end.year() ? formats::monthDay(start) : formats::monthDayYear(start);
    return kRangeLead + first + QStringLiteral(" to ") + formats::monthDayYear(end);
}

// With amounts: the Rate and Amount columns after the hours, each value
// formatted once (a report has few rates, and few amounts per rate).
class MoneyColumns {
public:
    explicit MoneyColumns(const QLocale &locale)
        : m_locale(locale)
    {
    }

    static QString heading()
    {
        return rightAligned(QStringLiteral("Rate"), kRateWidth)
            + rightAligned(QStringLiteral("Amount"), kAmountWidth);
    }

    // An entry's rate and amount, both columns in one text for each rate and
    // number of quarters: a client's entries share a rate and few lengths.
    const QString &entry(qint64 rateCents, qint64 quarters)
    {
        if (rateCents != m_entryRate) {
            m_entries.clear();
            m_entryRate = rateCents;
        }
        auto found = m_entries.find(quarters);
        if (found == m_entries.end())
            found = m_entries.insert(quarters,
                money(m_rates, rateCents, kRateWidth)
                    + money(m_amounts, amountCents(quarters, rateCents), kAmountWidth));
        return *found;
    }

    // A sum's amount, under the entries' amounts; nothing where none of them has one.
    QString sum(const std::optional<qint64> &amountCents)
    {
        if (!amountCents)
            return {};
        return QString(kRateWidth, QLatin1Char(' ')) + money(m_amounts, *amountCents, kAmountWidth);
    }

private:
    const QString &money(QHash<qint64, QString> &known, qint64 cents, int width)
    {
        auto found = known.find(cents);
        if (found == known.end())
            found = known.insert(cents, rightAligned(moneyText(cents, m_locale), width));
        return *found;
    }

    const QLocale &m_locale;
    QHash<qint64, QString> m_rates;
    QHash<qint64, QString> m_amounts;
    qint64 m_entryRate = -1; // the rate of the entries' columns below
    QHash<qint64, QString> m_entries; // by quarters
};

// What a group's entries add up to: hours in quarters, and the amount of
// those that have a rate (none when none has).
struct Sum {
    qint64 quarters = 0;
    std::optional<qint64> cents;

    void add(qint64 moreQuarters, const std::optional<qint64> &moreCents)
    {
        quarters += moreQuarters;
        if (moreCents)
            cents = cents.value_or(0) + *moreCents;
    }
};

// The group walk: detail lines client by client, a subtotal after each (and,
// by project, after each of its projects), then the total and, with amounts,
// the note of the clients without a rate.
class GroupWalk {
public:
    GroupWalk(const ReportRequest &request, const QLocale &locale, QVector<ReportLine> &lines)
        : m_request(request)
        , m_lines(lines)
        , m_formats(locale)
        , m_money(locale)
    {
    }

    void add(const ReportRow &row)
    {
        const bool opensClient
            = !m_started || (row.client != m_client && !sameClient(row.client, m_client));
        const bool opensProject = m_request.byProject
            && (opensClient || (row.project != m_project && !sameClient(row.project, m_project)));
        if (m_started && opensProject)
            closeProject();
        if (m_started && opensClient)
            closeClient();
        if (opensClient) {
            m_label = row.clientAsListed.isEmpty() ? row.client : row.clientAsListed;
            if (m_request.withAmounts && !row.rateCents)
                m_unrated.append(m_label);
        }
        if (opensProject)
            m_projectLabel = row.project;
        m_started = true;
        const qint64 quarters = roundedQuarters(row.hours);
        QString line = detailLine(row, quarters, m_formats);
        std::optional<qint64> cents;
        if (m_request.withAmounts && row.rateCents) {
            cents = amountCents(quarters, *row.rateCents);
            line += m_money.entry(*row.rateCents, quarters);
        }
        m_lines.append({ ReportLineKind::Detail, std::move(line) });
        m_clientSum.add(quarters, cents);
        m_projectSum.add(quarters, cents);
        m_client = row.client;
        m_project = row.project;
    }

    void finish()
    {
        if (m_started && m_request.byProject)
            closeProject();
        closeClient(); // with no rows: an empty name and 0.00
        m_lines.append({ ReportLineKind::Total,
            totalLine(m_request, m_total.quarters) + amountOf(m_total.cents.value_or(0)) });
        m_lines.append({ ReportLineKind::Empty, QString() });
        if (m_unrated.isEmpty())
            return;
        m_lines.append({ ReportLineKind::Note, kNoRateNote });
        for (const QString &client : std::as_const(m_unrated))
            m_lines.append({ ReportLineKind::Note, QStringLiteral("  ") + client });
        m_lines.append({ ReportLineKind::Empty, QString() });
    }

private:
    QString amountOf(const std::optional<qint64> &cents)
    {
        return m_request.withAmounts ? m_money.sum(cents) : QString();
    }

    void closeProject()
    {
        m_lines.append({ ReportLineKind::ProjectSubtotal,
            subtotalLine(m_projectLabel, m_projectSum.quarters) + amountOf(m_projectSum.cents) });
        m_projectSum = {};
    }

    void closeClient()
    {
        m_lines.append({ ReportLineKind::Subtotal,
            subtotalLine(m_label, m_clientSum.quarters) + amountOf(m_clientSum.cents) });
        m_lines.append({ ReportLineKind::Empty, QString() });
        m_total.add(m_clientSum.quarters, m_clientSum.cents);
        m_clientSum = {};
    }

    const ReportRequest &m_request;
    QVector<ReportLine> &m_lines;
    DetailFormats m_formats;
    MoneyColumns m_money;
    bool m_started = false;
    QString m_client; // the group's client: the latest row's spelling
    QString m_label; // its subtotal's: as the Clients table holds it, or as its first row names it
    QString m_project; // by project: the latest row's project
    QString m_projectLabel; // its subtotal's: as its first row names it
    Sum m_projectSum;
    Sum m_clientSum;
    Sum m_total;
    QStringList m_unrated; // with amounts: the clients without a rate, as their subtotals name them
};

bool isMarked(ReportLineKind kind)
{
    return kind == ReportLineKind::ProjectSubtotal || kind == ReportLineKind::Subtotal
        || kind == ReportLineKind::Total;
}

} // namespace

QString Report::markedText() const
{
    QString text;
    for (const ReportLine &line : lines) {
        if (isMarked(line.kind))
            text += kReportMarker;
        text += line.text;
        text += kLineBreak;
    }
    return text;
}

QString Report::shownText(const QString &lineEnd) const
{
    qsizetype length = 0;
    for (const ReportLine &line : lines)
        length += line.text.size() + lineEnd.size();
    QString text;
    text.reserve(length);
    for (const ReportLine &line : lines) {
        text += line.text;
        text += lineEnd;
    }
    return text;
}

qsizetype Report::printDateStart() const
{
    qsizetype start = 0;
    for (const ReportLine &line : lines) {
        if (line.kind == ReportLineKind::PrintDate)
            return start;
        // Has to mirror markedText(): text, line break and one character for a marker. In a report
        // from buildReport three lines come first, giving title + 70 + range + 3 * 2 characters.
        // With no print date the result is the length of the whole text, and printDateLength() is
        // 0.
        start += line.text.size() + kLineBreak.size() + (isMarked(line.kind) ? 1 : 0);
    }
    return start;
}

qsizetype Report::printDateLength() const
{
    for (const ReportLine &line : lines)
        if (line.kind == ReportLineKind::PrintDate)
            return line.text.size();
    return 0;
}

// By project, a client's projects come in the order of their keys (in any
// case one project), each keeping day and start order.
QVector<qsizetype> reportOrder(const QVector<ReportRow> &rows, bool byProject)
{
    QVector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (!byProject)
        return order;
    // Each project's rank among the keys, worked out once: the rows share few projects.
    QHash<QString, int> ranks;
    for (const ReportRow &row : rows)
        ranks.insert(row.project, 0);
    QVector<std::pair<QString, QString>> byKey; // key, project
    for (auto it = ranks.cbegin(); it != ranks.cend(); ++it)
        byKey.append({ clientKey(it.key()), it.key() });
    std::sort(byKey.begin(), byKey.end());
    for (qsizetype i = 0; i < byKey.size(); ++i)
        ranks[byKey[i].second] = i > 0 && byKey[i].first == byKey[i - 1].first
            ? ranks.value(byKey[i - 1].second)
            : int(i);
    // Each row's client group, project rank and place: sorted, the places keep day and start
    // order within a project.
    struct Place {
        qsizetype client;
        int project;
        qsizetype row;
        bool operator<(const Place &other) const
        {
            return std::tie(client, project, row)
                < std::tie(other.client, other.project, other.row);
        }
    };
    QVector<Place> places(rows.size());
    qsizetype client = 0;
    const QString *lastProject = nullptr; // the rows share their texts: most repeat the one before
    int lastRank = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A client's rows share its spelling, mostly: the key is folded only where it changes.
        if (i > 0 && rows[i].client != rows[i - 1].client
            && !sameClient(rows[i].client, rows[i - 1].client))
            ++client;
        if (!lastProject || rows[i].project != *lastProject) {
            lastProject = &rows[i].project;
            lastRank = ranks.value(rows[i].project);
        }
        places[i] = { client, lastRank, i };
    }
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = places[i].row;
    return order;
}

Report buildReport(const ReportRequest &request, const QDateTime &moment,
    const QVector<ReportRow> &rows, const QLocale &locale)
{
    using Kind = ReportLineKind;
    const QString rule(kWidth + (request.withAmounts ? kAmountsWidth : 0), QLatin1Char('_'));
    Report report;
    report.lines.reserve(rows.size() + 16);
    report.lines = { { Kind::Title, kReportTitle }, { Kind::Rule, rule },
        { Kind::Range, rangeLine(request) },
        { Kind::PrintDate, formats::dayMonthYear(moment.date()) }, { Kind::Rule, rule },
        { Kind::Heading, kHeading + (request.withAmounts ? MoneyColumns::heading() : QString()) } };
    GroupWalk walk(request, locale, report.lines);
    for (const qsizetype i : reportOrder(rows, request.byProject))
        walk.add(rows[i]);
    walk.finish();
    return report;
}

} // namespace tempolog
