/*
 * Adds up report rows into the numbers of a stacked bar chart. The request's range fixes the bars,
 * then one pass over the rows fills a list of quarter hours per client, with one slot per bar. A
 * client's rows must stand together, since a group ends where the client changes.
 */
#include "reports/HoursChart.h"

#include "data/ClientKey.h"
#include "reports/QuarterHours.h"

#include <algorithm>

namespace tempolog {
namespace {

QString rangeLineOf(const Report &report)
{
    for (const ReportLine &line : report.lines)
        if (line.kind == ReportLineKind::Range)
            return line.text;
    return QString();
}

// Qt counts Monday as 1 and Sunday as 7, so a Sunday goes back six days.
QDate mondayOf(const QDate &day)
{
    return day.addDays(1 - day.dayOfWeek());
}

} // namespace

qint64 HoursChart::totalQuarters() const
{
    qint64 total = 0;
    for (const ChartClient &client : clients)
        total += client.totalQuarters;
    return total;
}

HoursChart hoursChart(
    const ReportRequest &request, const Report &report, const QVector<ReportRow> &rows)
{
    HoursChart chart;
    chart.title = rangeLineOf(report);
    const QDate first = request.selection.start.date();
    const QDate last = std::max(first, request.selection.end.date());
    // Both ends count: 62 days still get daily bars, 63 get weekly ones.
    chart.byWeek = first.daysTo(last) + 1 > kLongestDailyChart;
    const QDate firstMonday = mondayOf(first);
    const auto barOf = [&](const QDate &day) {
        return chart.byWeek ? firstMonday.daysTo(mondayOf(day)) / 7 : first.daysTo(day);
    };
    // By week, a range from a Thursday has bars at that Thursday and then at each Monday; barOf()
    // gives the first of those Mondays 7 / 7 = 1.
    for (QDate day = first; day <= last;
         day = chart.byWeek ? mondayOf(day).addDays(7) : day.addDays(1))
        chart.bars.append(day);

    QString client; // the group's client: the latest row's spelling, as the report groups
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ReportRow &row = rows[i];
        if (i == 0 || (row.client != client && !sameClient(row.client, client))) {
            chart.clients.append({ row.clientAsListed.isEmpty() ? row.client : row.clientAsListed,
                QVector<qint64>(chart.bars.size(), 0), 0 });
        }
        client = row.client;
        // Kept inside the picture whatever the row says, so no hour is left out.
        const QDate day = std::clamp(row.date.value_or(first), first, last);
        // Rounded before adding: two entries of 0.13 hours make 2 quarters, while their sum of
        // 0.26 would make 1.
        const qint64 quarters = roundedQuarters(row.hours);
        ChartClient &current = chart.clients.last();
        current.quarters[barOf(day)] += quarters;
        current.totalQuarters += quarters;
    }
    return chart;
}

} // namespace tempolog
