#pragma once

#include "data/ReportRows.h"
#include "reports/Report.h"
#include "reports/ReportRequest.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace tempolog {

// The report's hours as a picture: one bar per day of the range, or per week
// once the range is longer than kLongestDailyChart days (a bar a day would be
// too thin to read); each bar stacked by client, every entry rounded as the
// report rounds it, so the bars add up to the report's total.
inline constexpr qint64 kLongestDailyChart = 62;

struct ChartClient {
    QString name; // as the report's subtotal names it
    QVector<qint64> quarters; // one per bar
    qint64 totalQuarters = 0;
};

struct HoursChart {
    QString title; // the report's range line
    bool byWeek = false;
    // Each bar's first day: a week's Monday, or the range's first day for a
    // week the range starts inside.
    QVector<QDate> bars;
    QVector<ChartClient> clients; // in the report's order
    qint64 totalQuarters() const;
};

// The picture of the rows (as reportRows gives them for the request's range,
// every one dated inside it) and of the report built from them.
HoursChart hoursChart(
    const ReportRequest &request, const Report &report, const QVector<ReportRow> &rows);

} // namespace tempolog
