#include "reports/Report.h"

#include "common/Formats.h"
#include "data/ClientKey.h"
#include "reports/QuarterHours.h"

#include <QHash>
#include <array>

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

// The text followed by blanks, cut to exactly `width`.
QString filled(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

void appendFilled(QString &line, const QString &text, int width)
{
    const qsizetype taken = qMin(text.size(), qsizetype(width));
    line.append(QStringView(text).left(taken));
    line.resize(line.size() + width - taken, QLatin1Char(' '));
}

// Blanks before the text to make `width`; a longer text is kept whole.
QString rightAligned(const QString &text, int width)
{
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
        QString &slot = m_times[size_t(time->hour() * 60 + time->minute())];
        if (slot.isNull())
            slot = rightAligned(formats::timeCompactAp(*time), kTimeWidth);
        return slot;
    }

private:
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
    line.reserve(kWidth + 4);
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

bool isMarked(ReportLineKind kind)
{
    return kind == ReportLineKind::Subtotal || kind == ReportLineKind::Total;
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
    QString text;
    text.reserve(lines.size() * (kWidth + lineEnd.size()));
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

Report buildReport(const ReportRequest &request, const QDateTime &moment,
    const QVector<ReportRow> &rows, const QLocale &locale)
{
    using Kind = ReportLineKind;
    const QString rule(kWidth, QLatin1Char('_'));
    Report report;
    report.lines.reserve(rows.size() + 16);
    report.lines = { { Kind::Title, kReportTitle }, { Kind::Rule, rule },
        { Kind::Range, rangeLine(request) },
        { Kind::PrintDate, formats::dayMonthYear(moment.date()) }, { Kind::Rule, rule },
        { Kind::Heading, kHeading } };

    DetailFormats formatsOnce(locale);
    qint64 subtotal = 0;
    qint64 total = 0;
    QString client; // the group's client: the latest row's spelling
    QString label; // its subtotal's: as the Clients table holds it, or as its first row names it
    const auto closeGroup = [&] {
        report.lines.append({ Kind::Subtotal, subtotalLine(label, subtotal) });
        report.lines.append({ Kind::Empty, QString() });
        total += subtotal;
        subtotal = 0;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ReportRow &row = rows[i];
        const bool opensGroup = i == 0 || (row.client != client && !sameClient(row.client, client));
        if (opensGroup && i > 0)
            closeGroup();
        if (opensGroup)
            label = row.clientAsListed.isEmpty() ? row.client : row.clientAsListed;
        const qint64 quarters = roundedQuarters(row.hours);
        report.lines.append({ Kind::Detail, detailLine(row, quarters, formatsOnce) });
        subtotal += quarters;
        client = row.client;
    }
    closeGroup(); // with no rows: an empty name and 0.00
    report.lines.append({ Kind::Total, totalLine(request, total) });
    report.lines.append({ Kind::Empty, QString() });
    return report;
}

} // namespace tempolog
