#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace tempolog {

// An alarm's recurrence, as the ALARMS table stores it.
enum class Recurrence { JustToday = 0, EveryDay = 1, Weekly = 2, Monthly = 3 };

// What the due rule reads of one ALARMS row.
struct AlarmTiming {
    std::optional<QTime> time; // none when the row holds no readable time
    int recurrence = 0; // any value outside 0..3 rings like every day
    int weekDay = 0; // 1 Monday .. 7 Sunday
    int monthDay = 0; // 1..31
};

namespace alarms {

// Due at this moment: hour and minute equal (the whole minute long), then the
// recurrence: weekly on its weekday, monthly on its day of the month, the
// others always.
bool isDue(const AlarmTiming &alarm, const QDateTime &now);

// The "When" choices of the editor, by the index of their option.
enum class When { InTenMinutes = 0, InHalfHour = 1, InOneHour = 2, AtTheHour = 3 };
// The time of day the choice gives at this moment; across midnight the next
// day's time.
QTime timeFor(When when, const QTime &now);
// A time of day moved by whole minutes, wrapping around midnight.
QTime stepTime(const QTime &time, int minutes);
// The month day one step up or down in a month of `daysInMonth` days: up past
// the last day gives 1, down from 1 (or less) the last day.
int stepMonthDay(int monthDay, bool up, int daysInMonth);
// "st", "nd", "rd" or "th" for a whole number: 4 to 19 take "th", the others
// go by their last decimal digit.
QString ordinalSuffix(int n);
// The notice's three lines, joined by a carriage return.
QString noticeText(const QTime &now, const QString &description);

// The sound delivered with the program, given to new alarms when the
// "Default Sound" setting is empty.
inline const QString kDefaultSound = QStringLiteral("BeepBeep.wav");
// Where a stored sound is played from: a bare file name (the default sound)
// is one of the program's own sounds, found beside the program.
QString soundPath(const QString &storedSound);

} // namespace alarms
} // namespace tempolog
