#include "records/EntryTimes.h"

#include "common/Formats.h"

#include <QTimeZone>

namespace tempolog {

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
    return QDateTime(moved.date(), moved.time());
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
