#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

// What one spin step moves the start or the end of an entry by.
enum class StepUnit { Month, Day, Hour, Minute };

// The moment moved by one unit (+1 up, -1 down) by calendar arithmetic on
// the wall clock: a month step keeps the day of the month, cut back to the
// new month's last day; the other steps carry into the day, month and year.
// A time the clocks skip is moved past the gap, in the step's direction.
QDateTime steppedMoment(const QDateTime &moment, StepUnit unit, int direction);

// A start may equal its end but not lie after it, counted in minute boundaries.
bool startNotAfterEnd(const QDateTime &start, const QDateTime &end);

// The hours box: minute boundaries from start to end over 60, as "0.00".
QString entryHoursText(const QDateTime &start, const QDateTime &end);

// A date typed for a moment keeps its time of day; a time typed for it keeps
// its day. No value when the text is no date (a two-digit year: the one
// nearest today) or no time.
std::optional<QDateTime> typedDay(const QDateTime &moment, const QString &text, const QDate &today);
std::optional<QDateTime> typedTime(const QDateTime &moment, const QString &text);

} // namespace tempolog
