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

QString timeAmPm(const QTime &time); // "h:mm AM/PM" (also "h:nn AM/PM"): 4:05 PM
QString timeCompactAp(const QTime &time); // "h:mma/p": 4:05p
QString dateShort(const QDate &date); // "m/d/yy": 7/4/26
QString datePadded(const QDate &date); // "mm/dd/yy": 07/04/26
QString monthDay(const QDate &date); // "mmmm d": July 4
QString monthDayYear(const QDate &date); // "mmmm d, yyyy": July 4, 2026
QString dayMonthYear(const QDate &date); // "d-mmmm-yy": 4-July-26
QString dayName(const QDate &date); // "dddd": Saturday
QString monthName(int month); // 1..12
QString hours(double value); // "0.00": nearest hundredth

// The date pattern of a column `width` characters wide: the locale's short
// date where every date fits ("M/d/yy" in the United States: 3/13/24);
// where some do not (the C locale's "d MMM yyyy": 13 Mar 2024), the
// locale's numeric short form with a two-digit year ("d/M/yy": 13/3/24),
// for every date alike. A date is never cut.
QString shortDatePattern(int width, const QLocale &locale = QLocale());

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
// A typed date in any of the common forms: month first ("7/4", "7/4/26",
// "07-04-2026"), ISO ("2026-07-04"), with the month's name in English or in
// the locale's language ("Jul 4, 2026", "July 4", "4 July 2026",
// "4-July-26"), or the locale's short form ("04.07.26" in German). Numbers
// read month first where the locale's form would read them otherwise.
// No value when it is not a date.
std::optional<QDate> parseDate(
    const QString &text, const QDate &today, TwoDigitYear years = TwoDigitYear::Nearest);
// "4:50 PM", "4:50PM", "4:50 pm", "16:50", "4:50p"; no value when not a time.
std::optional<QTime> parseTime(const QString &text);
// A date and, after blanks, a time: "12/19/26 4:50 PM"; two-digit years nearest today.
std::optional<QDateTime> parseDateTime(const QString &text, const QDate &today);

} // namespace tempolog::formats
