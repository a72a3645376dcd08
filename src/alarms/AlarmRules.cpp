/*
 * Holds the alarm rules that need neither window nor database: when an alarm is due, how the
 * editor's choices and steps change a time or month day, and which words and sound go with it.
 * Results depend on the arguments alone, except that a bare sound name is resolved against the
 * program's files. Callers pass the present moment in.
 */
#include "alarms/AlarmRules.h"

#include "common/Formats.h"
#include "platform/ProgramFiles.h"

#include <QDate>
#include <QFileInfo>

namespace tempolog::alarms {

// Seconds are ignored, so an alarm for 08:30 is due from 08:30:00 to 08:30:59 and repeated checks
// in that minute agree. A weekly alarm whose weekDay is still 0 matches no day.
bool isDue(const AlarmTiming &alarm, const QDateTime &now)
{
    if (!alarm.time)
        return false;
    const QTime clock = now.time();
    if (alarm.time->hour() != clock.hour() || alarm.time->minute() != clock.minute())
        return false;
    switch (Recurrence(alarm.recurrence)) {
    case Recurrence::Weekly:
        return now.date().dayOfWeek() == alarm.weekDay;
    case Recurrence::Monthly:
        return now.date().day() == alarm.monthDay;
    default:
        return true;
    }
}

QTime timeFor(When when, const QTime &now)
{
    // Dropping the seconds makes 14:25:40 plus ten minutes come out as 14:35 exactly.
    const QTime minute(now.hour(), now.minute());
    switch (when) {
    case When::InTenMinutes:
        return minute.addSecs(10 * 60);
    case When::InHalfHour:
        return minute.addSecs(30 * 60);
    case When::InOneHour:
        return minute.addSecs(60 * 60);
    case When::AtTheHour:
        // This is the next full hour, even when it is exactly on the hour now: 14:00 gives 15:00
        // and 23:40 gives 00:00.
        return QTime((now.hour() + 1) % 24, 0);
    }
    return minute;
}

QTime stepTime(const QTime &time, int minutes)
{
    return QTime(time.hour(), time.minute()).addSecs(minutes * 60); // addSecs wraps
}

// With 30 days, 30 steps up to 1 and 1 steps down to 30. An unset day of 0 steps up to 1 or down
// to 30.
int stepMonthDay(int monthDay, bool up, int daysInMonth)
{
    if (up)
        return monthDay < daysInMonth ? monthDay + 1 : 1;
    return monthDay > 1 ? monthDay - 1 : daysInMonth;
}

QString ordinalSuffix(int n)
{
    // This must come before the digit test, or 11, 12 and 13 would become "11st", "12nd" and
    // "13rd".
    if (n >= 4 && n <= 19)
        return QStringLiteral("th");
    const QString digits = QString::number(n);
    switch (digits.back().unicode()) {
    case '1':
        return QStringLiteral("st");
    case '2':
        return QStringLiteral("nd");
    case '3':
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

QString noticeText(const QTime &now, const QString &description)
{
    const QChar cr(u'\r');
    return QStringLiteral("It's ") + formats::timeAmPm(now) + QStringLiteral("...") + cr
        + QStringLiteral("time for") + cr + description;
}

QString soundPath(const QString &storedSound)
{
    // An empty name stays empty instead of turning into the path of the sounds folder.
    if (storedSound.isEmpty() || QFileInfo(storedSound).isAbsolute())
        return storedSound;
    return platform::ProgramFiles::path(QStringLiteral("sounds/") + storedSound);
}

} // namespace tempolog::alarms
