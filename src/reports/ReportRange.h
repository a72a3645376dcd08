#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

// The range options of the report options window, by the index of their
// option button; None stands for no range chosen. The command line has three
// more: this year, the year before, and every entry.
enum class RangeOption {
    None = 0,
    Today = 1,
    Yesterday = 2,
    FirstToFifteenth = 3,
    SixteenthToEnd = 4,
    CurrentMonth = 5,
    PreviousMonth = 6,
    Other = 7,
    CurrentYear = 8,
    PreviousYear = 9,
    AllEntries = 10,
};

// A report range: both moments included.
struct ReportRange {
    QDateTime start;
    QDateTime end;
    bool operator==(const ReportRange &) const = default;
};

// The range an option gives at `now`. No value for None, for Other, whose
// days are asked for (otherRange), and for AllEntries, whose days are the
// entries' own (otherRange of the first and the last).
std::optional<ReportRange> rangeFor(RangeOption option, const QDateTime &now);

// A typed answer of the Other boxes read as a day: "7/4" (this year),
// "7/4/96", with or without a time of day, which is dropped. No value when
// the answer is no date (an empty answer included).
std::optional<QDate> answerDay(const QString &answer, const QDate &today);

// From the first day at 00:00:00 to the last day at 23:59:59.
ReportRange otherRange(const QDate &firstDay, const QDate &lastDay);

// Today and Yesterday are single days, which the report heading tells.
bool isSingleDay(RangeOption option);

} // namespace tempolog
