#pragma once

#include <QDateTime>
#include <QString>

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

} // namespace tempolog
