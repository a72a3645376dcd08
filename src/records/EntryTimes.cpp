#include "records/EntryTimes.h"

#include "common/Formats.h"
#include "data/StoredForms.h"

#include <QTimeZone>

namespace tempolog {
namespace {

// The moved wall time as a stored one reads; one the clocks skip (the spring
// change) is carried past the gap by its length in the step's direction,
// read with the offset of the side the step comes from: 2:30 is 3:30 going
// up and 1:30 going down.
QDateTime existingMoment(const QDate &date, const QTime &time, int direction)
{
    if (QDateTime(date, time).isValid())
        return stored::wallMoment(date, time);
    const int sideOffset = QDateTime(date.addDays(-direction), time).offsetFromUtc();
    return QDateTime(date, time, QTimeZone(sideOffset)).toLocalTime();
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

std::optional<QDateTime> typedDay(const QDateTime &moment, const QString &text, const QDate &today)
{
    const std::optional<QDate> day = formats::parseDate(text, today);
    if (!day)
        return std::nullopt;
    return stored::wallMoment(*day, moment.time());
}

std::optional<QDateTime> typedTime(const QDateTime &moment, const QString &text)
{
    const std::optional<QTime> time = formats::parseTime(text);
    if (!time)
        return std::nullopt;
    return stored::wallMoment(moment.date(), *time);
}

} // namespace tempolog
