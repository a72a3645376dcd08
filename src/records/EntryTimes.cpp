#include "records/EntryTimes.h"

#include "common/Formats.h"

#include <QTimeZone>

namespace tempolog {
namespace {

// Where the clocks change, a wall time is read with the offset in force on
// the side the step comes from: one they skip is carried past the gap by its
// length (2:30 is 3:30 going up, 1:30 going down), and of one they repeat the
// reading nearer the step's start is taken.
QDateTime existingMoment(const QDate &date, const QTime &time, int direction)
{
    const int sideOffset = QDateTime(date.addDays(-direction), time).offsetFromUtc();
    const QDateTime onSide = QDateTime(date, time, QTimeZone(sideOffset)).toLocalTime();
    if (onSide.date() == date && onSide.time() == time)
        return onSide;
    const QDateTime local(date, time);
    return local.isValid() ? local : onSide;
}

} // namespace

QDateTime steppedMoment(const QDateTime &moment, StepUnit unit, int direction)
{
    // On the wall clock: an hour step across a change of the clocks still
    // lands one hour further on the dial.
    const QDateTime wall(moment.date(), moment.time(), QTimeZone::utc());
    QDateTime moved;
    switch (unit) {
    case StepUnit::Month:
        moved = wall.addMonths(direction);
        break;
    case StepUnit::Day:
        moved = wall.addDays(direction);
        break;
    case StepUnit::Hour:
        moved = wall.addSecs(qint64(direction) * 3600);
        break;
    case StepUnit::Minute:
        moved = wall.addSecs(qint64(direction) * 60);
        break;
    }
    return existingMoment(moved.date(), moved.time(), direction);
}

bool startNotAfterEnd(const QDateTime &start, const QDateTime &end)
{
    return formats::elapsedMinutes(start, end) >= 0;
}

QString entryHoursText(const QDateTime &start, const QDateTime &end)
{
    return formats::hours(formats::elapsedHours(start, end));
}

} // namespace tempolog
