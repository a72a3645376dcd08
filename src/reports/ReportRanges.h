#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

// The ready-made report ranges, both ends included.
enum class ReportRange { Today, Yesterday, FirstHalf, SecondHalf, Month, PreviousMonth };

struct DateRange {
    QDateTime start;
    QDateTime end;
};

// Today runs from midnight to now; Yesterday is the whole of yesterday; the
// halves are the 1st to the 15th and the 16th to the month's last day; the
// months end on their last day at 23:59:59.
DateRange rangeFor(ReportRange range, const QDateTime &now);
// Today and Yesterday are single days: the report heading names one date.
bool isSingleDay(ReportRange range);

// Typed days, read as the Other range reads them: from the first day's
// midnight to the last day's 23:59:59.
DateRange typedRange(const QDate &first, const QDate &last);

} // namespace tempolog
