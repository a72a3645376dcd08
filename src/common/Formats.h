#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// The display formats every window uses, with English month and day names
// whatever the desktop's locale, and the reading of typed dates and times.
namespace tempolog::formats {

// The dates the user sees follow one rule in every window, the report and its
// files, and on the command line: under the C and POSIX locales the system's
// own forms (m/d/yy), under any other locale its own short form. A short form
// that can be wider than kShownDateWidth (the United Kingdom's 30/12/2026) is
// shown in its digits with a two-digit year (30/12/26), so that no date runs
// into the report's next column.
enum class DateForm {
    Short, // "m/d/yy": 7/4/26; in the United Kingdom 04/07/26
    Padded, // every date equally wide, for lists: 07/04/26
    FullYear, // with the century, for birth and hire dates: 7/4/2026
};
inline constexpr int kShownDateWidth = 9; // characters, not UTF-16 units
QString datePattern(DateForm form = DateForm::Short, const QLocale &locale = QLocale());
QString shownDate(
    const QDate &date, DateForm form = DateForm::Short, const QLocale &locale = QLocale());
// Day and month in the shown form's order, for an example to type: 7/4 for
// July 4, or 4/7 where the day comes first.
QString shownDayMonth(const QDate &date, const QLocale &locale = QLocale());
// The shown form's fields by name: "month/day/year" (or "month/day"), "day/month/year".
QString shownFieldNames(bool withYear, const QLocale &locale = QLocale());

QString timeAmPm(const QTime &time); // "h:mm AM/PM" (also "h:nn AM/PM"): 4:05 PM
QString timeCompactAp(const QTime &time); // "h:mma/p": 4:05p
// "m/d/yy" whatever the locale: 7/4/26. Settings values and the running
// task's record keep dates in this form; read them with QLocale::c().
QString dateShort(const QDate &date);
QString monthDay(const QDate &date); // "mmmm d": July 4
QString monthDayYear(const QDate &date); // "mmmm d, yyyy": July 4, 2026
QString dayMonthYear(const QDate &date); // "d-mmmm-yy": 4-July-26
QString dayName(const QDate &date); // "dddd": Saturday
QString monthName(int month); // 1..12
QString hours(double value); // "0.00": nearest hundredth

// Minute boundaries passed from start to end (both cut to the whole minute).
qint64 elapsedMinutes(const QDateTime &start, const QDateTime &end);
// Elapsed minutes divided by 60.
double elapsedHours(const QDateTime &start, const QDateTime &end);
// The hours as the "0.00" text shows them, read back as a number.
double hoursAsShown(const QDateTime &start, const QDateTime &end);

// How a date typed with a two-digit year (or none) gets its century.
enum class TwoDigitYear {
    Nearest, // the year nearest today: a carried start, a report range
    NotAfterToday, // the latest such date that is not after today: a birth date
    WithinAYear // the latest such date at most a year after today: a hire date
};

// The full year of a two-digit year: the century that puts it nearest today.
int yearNearest(int twoDigitYear, const QDate &today);
// A typed date in any of the common forms: numbers in the order of the
// locale's shown form (datePattern), joined by slashes, dashes or points
// ("7/4", "7/4/26", "07-04-2026" month first under the system's forms;
// "4/7/26" in the United Kingdom), ISO ("2026-07-04"), with the month's name
// in English or in the locale's language ("Jul 4, 2026", "July 4",
// "4 July 2026", "4-July-26"), or the locale's own short form ("04.07.26" in
// German). No value when it is not a date.
std::optional<QDate> parseDate(const QString &text, const QDate &today,
    TwoDigitYear years = TwoDigitYear::Nearest, const QLocale &locale = QLocale());
// "4:50 PM", "4:50PM", "4:50 pm", "16:50", "4:50p"; no value when not a time.
std::optional<QTime> parseTime(const QString &text);
// A date and, after blanks, a time: "12/19/26 4:50 PM"; two-digit years nearest today.
std::optional<QDateTime> parseDateTime(
    const QString &text, const QDate &today, const QLocale &locale = QLocale());

} // namespace tempolog::formats
