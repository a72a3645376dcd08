/*
 * Turns a range option and the current moment into a start and an end. The calendar ranges are
 * worked out from the date of that moment and pass through days(), which widens them to whole
 * days; Today alone ends at the moment itself. Options without days of their own give no value,
 * and the caller then supplies the days to otherRange, for instance as answerDay reads them from
 * typed text.
 */
#include "reports/ReportRange.h"

#include "common/Formats.h"

namespace tempolog {
namespace {

QDateTime startOf(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

// The last second of a day: the next day's start less one second.
QDateTime endOf(const QDate &day)
{
    // A moment such as 23:59:59.500 already lies past this end.
    return QDateTime(day, QTime(23, 59, 59));
}

ReportRange days(const QDate &first, const QDate &last)
{
    return { startOf(first), endOf(last) };
}

} // namespace

std::optional<ReportRange> rangeFor(RangeOption option, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate first(today.year(), today.month(), 1);
    const QDate lastOfMonth(today.year(), today.month(), today.daysInMonth());
    switch (option) {
    case RangeOption::Today:
        return ReportRange { startOf(today), now };
    case RangeOption::Yesterday:
        return days(today.addDays(-1), today.addDays(-1));
    case RangeOption::FirstToFifteenth:
        // The 1st plus 14 days is the 15th.
        return days(first, first.addDays(14));
    case RangeOption::SixteenthToEnd:
        // The 1st plus 15 days is the 16th; the end follows the month's length, so February 2023
        // gives the 16th to the 28th.
        return days(first.addDays(15), lastOfMonth);
    case RangeOption::CurrentMonth:
        return days(first, lastOfMonth);
    case RangeOption::PreviousMonth:
        // Stepping from the 1st avoids month lengths and crosses the year: in January 2024,
        // December 1 to December 31, 2023.
        return days(first.addMonths(-1), first.addDays(-1));
    case RangeOption::CurrentYear:
        return days(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    case RangeOption::PreviousYear:
        return days(QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31));
    case RangeOption::None:
    case RangeOption::Other:
    case RangeOption::AllEntries:
        break;
    }
    return std::nullopt;
}

std::optional<QDate> answerDay(const QString &answer, const QDate &today)
{
    // The plain date is tried first; only text refused as one is read again with a time of day.
    if (const auto day = formats::parseDate(answer, today))
        return day;
    if (const auto moment = formats::parseDateTime(answer, today))
        return moment->date();
    return std::nullopt;
}

ReportRange otherRange(const QDate &firstDay, const QDate &lastDay)
{
    // The days are not reordered, so the earlier must come first; the same day twice gives that
    // one whole day.
    return days(firstDay, lastDay);
}

bool isSingleDay(RangeOption option)
{
    return option == RangeOption::Today || option == RangeOption::Yesterday;
}

} // namespace tempolog
