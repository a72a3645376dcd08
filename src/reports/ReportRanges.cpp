/*
 * Works out the start and end of the ready-made ranges and of typed days, both ends included.
 * Month ranges are counted from the 1st of the current month, and typedRange keeps its days in the
 * order given.
 */
#include "reports/ReportRanges.h"

namespace tempolog {
namespace {

QDateTime startOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

QDateTime endOf(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace

DateRange rangeFor(ReportRange range, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate first(today.year(), today.month(), 1);
    // One month on and one day back fits any month length: February 1, 2024 gives March 1, then
    // February 29.
    const QDate last = first.addMonths(1).addDays(-1);
    switch (range) {
    case ReportRange::Today: return {startOf(today), now};
    case ReportRange::Yesterday: return {startOf(today.addDays(-1)), endOf(today.addDays(-1))};
    case ReportRange::FirstHalf: return {startOf(first), endOf(first.addDays(14))};
    case ReportRange::SecondHalf: return {startOf(first.addDays(15)), endOf(last)};
    case ReportRange::Month: return {startOf(first), endOf(last)};
    case ReportRange::PreviousMonth:
        return {startOf(first.addMonths(-1)), endOf(first.addDays(-1))};
    }
    return {};
}

bool isSingleDay(ReportRange range)
{
    return range == ReportRange::Today || range == ReportRange::Yesterday;
}

DateRange typedRange(const QDate &first, const QDate &last)
{
    return {startOf(first), endOf(last)};
}

} // namespace tempolog
