/*
 * Table-driven checks of the formatting and parsing functions: times, dates, month names, hours
 * and elapsed time, first turned into text and then read back. The _data slots fill rows of inputs
 * and expected results, and the slot of the same name without the suffix compares them with what
 * the functions give. In those tables an invalid date, time or moment means that the text must be
 * refused. The results hang on two settings of the whole process, the time zone and the default
 * locale: initTestCase() pins both before any row is built, and tests that change the locale put C
 * back. Typed years are judged from a fixed day and not from the clock, so the expected years
 * don't age.
 */
#include "common/Formats.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>
#include <ctime>

namespace formats = tempolog::formats;

// A fixed "today" for every date that is typed without its year or century.
static const QDate kToday(2026, 12, 18);

// English twice, with the territory alone making the difference: month first here, day first for
// the United Kingdom. German adds points as separators and month names of its own.
static const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
static const QLocale kUnitedKingdom(QLocale::English, QLocale::UnitedKingdom);
static const QLocale kGermany(QLocale::German, QLocale::Germany);

// The default locale for one scope; the test's own (C) after it.
class DefaultLocale {
public:
    // setDefault() acts on the whole process, so code that asks for the default locale sees the
    // change until this object goes.
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Goes back to C and not to the locale found at construction, so a nested pair would leave C
    // in force for the rest of the outer scope. Since a failed QCOMPARE returns from the test
    // function, the destructor also keeps a failure from passing its locale on to later tests.
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
};

class FormatsTest : public QObject {
    Q_OBJECT

    // A moment given in UTC, shown in the pinned zone (America/New_York).
    static QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
    {
        // Starting from UTC is what makes the repeated hour in autumn expressible: 1:30 on
        // November 1 happens twice in local time, but 5:30 and 6:30 UTC are two distinct moments.
        // toLocalTime() changes the presentation and keeps the instant.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toLocalTime();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The clock changes below are New York's, whoever runs the test.
        qputenv("TZ", "America/New_York");
        // The C library may hold on to the zone it read earlier; tzset() makes it read TZ again.
        // This has to come before the data slots build local QDateTime values, or those would be
        // in the machine's own zone.
        tzset();
        QLocale::setDefault(QLocale::c());
    }

    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // "h:mm AM/PM", "h:mma/p"
    void timeFormats_data()
    {
        QTest::addColumn<QTime>("time");
        // Each list holds the expected texts in the order timeFormats() asks for them: timeAmPm()
        // first, then timeCompactAp().
        QTest::addColumn<QStringList>("texts");
        // Hour 0 is written as 12, and so is hour 12 further down; only the letters tell midnight
        // from noon.
        QTest::newRow("midnight") << QTime(0, 0) << QStringList { "12:00 AM", "12:00a" };
        QTest::newRow("after midnight") << QTime(0, 5) << QStringList { "12:05 AM", "12:05a" };
        // Seconds are cut off, not rounded: 9:07:59 stays 9:07 and doesn't become 9:08.
        QTest::newRow("morning") << QTime(9, 7, 59) << QStringList { "9:07 AM", "9:07a" };
        QTest::newRow("before noon") << QTime(11, 59) << QStringList { "11:59 AM", "11:59a" };
        QTest::newRow("noon") << QTime(12, 0) << QStringList { "12:00 PM", "12:00p" };
        QTest::newRow("afternoon") << QTime(16, 50) << QStringList { "4:50 PM", "4:50p" };
        // Rounding here would carry into the next day; cutting keeps 23:59:59 at 11:59 PM.
        QTest::newRow("last minute") << QTime(23, 59, 59) << QStringList { "11:59 PM", "11:59p" };
    }

    void timeFormats()
    {
        QFETCH(QTime, time);
        QFETCH(QStringList, texts);
        // The extra parentheses keep the preprocessor from taking the commas inside the braces as
        // separators between macro arguments. Comparing both texts as one list makes one row cover
        // both functions.
        QCOMPARE((QStringList { formats::timeAmPm(time), formats::timeCompactAp(time) }), texts);
    }

    // "m/d/yy", "mmmm d", "mmmm d, yyyy", "d-mmmm-yy", "dddd": the names in
    // English whatever the desktop's language.
    void dateFormats_data()
    {
        QTest::addColumn<QDate>("date");
        // Expected texts in the order of the calls below: dateShort(), monthDay(), monthDayYear(),
        // dayMonthYear(), dayName().
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("independence day") << QDate(2026, 7,
            4) << QStringList { "7/4/26", "July 4", "July 4, 2026", "4-July-26", "Saturday" };
        QTest::newRow("two-digit month and day")
            << QDate(2026, 12, 18)
            << QStringList { "12/18/26", "December 18", "December 18, 2026", "18-December-26",
                   "Friday" };
        // The two-digit year keeps its leading zero while month and day have none: 1/2/00, not
        // 1/2/0 and not 01/02/00.
        QTest::newRow("year 2000")
            << QDate(2000, 1, 2)
            << QStringList { "1/2/00", "January 2", "January 2, 2000", "2-January-00", "Sunday" };
        QTest::newRow("last century") << QDate(1996, 3,
            1) << QStringList { "3/1/96", "March 1", "March 1, 1996", "1-March-96", "Friday" };
        QTest::newRow("leap day") << QDate(2028, 2, 29)
                                  << QStringList { "2/29/28", "February 29", "February 29, 2028",
                                         "29-February-28", "Tuesday" };
        QTest::newRow("May, Monday") << QDate(2026, 5,
            11) << QStringList { "5/11/26", "May 11", "May 11, 2026", "11-May-26", "Monday" };
        QTest::newRow("Wednesday") << QDate(2026, 9, 30)
                                   << QStringList { "9/30/26", "September 30", "September 30, 2026",
                                          "30-September-26", "Wednesday" };
    }

    void dateFormats()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, texts);
        // With German as the default, a function that took its names from the default locale would
        // give "Dezember" or "Freitag" and fail the row.
        const DefaultLocale german(kGermany);
        QCOMPARE(
            (QStringList { formats::dateShort(date), formats::monthDay(date),
                formats::monthDayYear(date), formats::dayMonthYear(date), formats::dayName(date) }),
            texts);
    }

    // The one rule for dates shown: the system's own forms under C and POSIX,
    // the locale's short form elsewhere, never wider than the report's column
    // leaves room for. Columns: short, padded, with the century, day and month.
    void shownDates_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("texts");
        const QDate july4(2026, 7, 4);
        const QDate december30(2026, 12, 30);
        QTest::newRow("C") << QLocale::c() << july4
                           << QStringList { "7/4/26", "07/04/26", "7/4/2026", "7/4" };
        QTest::newRow("C, December")
            << QLocale::c() << december30
            << QStringList { "12/30/26", "12/30/26", "12/30/2026", "12/30" };
        // A locale built from the name POSIX must give the same four texts as C.
        QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << july4
                               << QStringList { "7/4/26", "07/04/26", "7/4/2026", "7/4" };
        QTest::newRow("United States")
            << kUnitedStates << july4 << QStringList { "7/4/26", "07/04/26", "7/4/2026", "7/4" };
        // 30/12/2026 is ten wide: the report's column would run into the start.
        QTest::newRow("United Kingdom")
            << kUnitedKingdom << december30
            << QStringList { "30/12/26", "30/12/26", "30/12/2026", "30/12" };
        // The padding here comes from the locale's own pattern, so the short form already reads
        // 04/07/26. The form without a year drops it: 4/7.
        QTest::newRow("United Kingdom, July")
            << kUnitedKingdom << july4
            << QStringList { "04/07/26", "04/07/26", "04/07/2026", "4/7" };
        // The separator is the locale's, and the form without a year ends in the month, with no
        // point left behind: 4.7.
        QTest::newRow("Germany") << kGermany << july4
                                 << QStringList { "04.07.26", "04.07.26", "04.07.2026", "4.7" };
    }

    void shownDates()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDate, date);
        QFETCH(QStringList, texts);
        using formats::DateForm;
        // The first three texts carry a year and are parsed again below; the fourth has none and
        // is left out of that. Formatting and parsing must get the same locale: 04/07/26 is July 4
        // in the United Kingdom but April 7 when read month first.
        const QStringList shown = { formats::shownDate(date, DateForm::Short, locale),
            formats::shownDate(date, DateForm::Padded, locale),
            formats::shownDate(date, DateForm::FullYear, locale),
            formats::shownDayMonth(date, locale) };
        QCOMPARE(shown, texts);
        // What is shown reads back as the same day.
        for (const QString &text : shown.mid(0, 3))
            QCOMPARE(formats::parseDate(text, kToday, formats::TwoDigitYear::Nearest, locale),
                std::optional<QDate>(date));
    }

    // Every locale's short form, for every day of a year, fits the report's column with a blank to
    // spare.
    void shownDatesFitTheColumn()
    {
        // Asking for any language, script and territory yields all the locales Qt knows, so the
        // set tested grows with the Qt in use.
        for (const QLocale &locale : QLocale::matchingLocales(
                 QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            // The pattern depends on the locale alone, so it is fetched once and then used for all
            // the days of the year.
            const QString pattern = formats::datePattern(formats::DateForm::Short, locale);
            // A whole year is tried since one-digit and two-digit days and months differ in width.
            // The width is counted in code points through toUcs4(), because some locales' digits
            // take two QChars each and size() on the QString would count them double. A text
            // exactly kShownDateWidth long still passes; the first wider one ends the test with
            // the locale's name and the text.
            for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
                if (locale.toString(day, pattern).toUcs4().size() > formats::kShownDateWidth)
                    QFAIL(qPrintable(
                        locale.name() + QStringLiteral(": ") + locale.toString(day, pattern)));
        }
    }

    void shownFieldNames_data()
    {
        QTest::addColumn<QLocale>("locale");
        // The names without the year come first, then those with it, matching the false and true
        // passed by the test. Their order must follow the locale's date order, so that a prompt
        // names the fields as they are to be typed.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("C") << QLocale::c() << QStringList { "month/day", "month/day/year" };
        QTest::newRow("United Kingdom")
            << kUnitedKingdom << QStringList { "day/month", "day/month/year" };
    }

    void shownFieldNames()
    {
        QFETCH(QLocale, locale);
        // QTEST compares with the column of that name directly, so "names" needs no QFETCH.
        QTEST((QStringList { formats::shownFieldNames(false, locale),
                  formats::shownFieldNames(true, locale) }),
            "names");
    }

    void monthNames()
    {
        // Month names stay English under a German default too, where "May" would otherwise come
        // out as "Mai".
        const DefaultLocale german(kGermany);
        const QStringList expected = { "January", "February", "March", "April", "May", "June",
            "July", "August", "September", "October", "November", "December" };
        // Months count from 1 and the list from 0, hence month - 1: month 12 is compared with
        // expected[11].
        for (int month = 1; month <= 12; ++month)
            QCOMPARE(formats::monthName(month), expected[month - 1]);
        // The numbers just outside 1 to 12 give an empty name, so a caller can pass an unchecked
        // month without reading past a table.
        QCOMPARE(formats::monthName(0), QString());
        QCOMPARE(formats::monthName(13), QString());
    }

    void hoursFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("whole") << 2.0 << "2.00";
        // 50 / 60 is 0.8333..., shown as 0.83. One minute is 0.01666..., which goes up to 0.02.
        QTest::newRow("fifty minutes") << 50.0 / 60.0 << "0.83";
        QTest::newRow("one minute") << 1.0 / 60.0 << "0.02";
        QTest::newRow("rounds down") << 1.234 << "1.23";
        QTest::newRow("rounds up") << 1.236 << "1.24";
        // Halves as they are written, though their binary value lies just below.
        QTest::newRow("half 0.825") << 0.825 << "0.83";
        // The nearest double to 1.005 is about 1.00499999999999989, which plain two-decimal
        // formatting would turn into 1.00. The expected 1.01 follows the decimal digits that a
        // person sees.
        QTest::newRow("half 1.005") << 1.005 << "1.01";
        QTest::newRow("half 2.675") << 2.675 << "2.68";
        // 0.125 is exact in binary, so this is a true half. Rounding halves to the even digit
        // would give 0.12; here they go away from zero.
        QTest::newRow("half 0.125") << 0.125 << "0.13";
        // Away from zero holds below zero too: -0.83 and not -0.82.
        QTest::newRow("negative half") << -0.825 << "-0.83";
        QTest::newRow("negative zero") << -0.0 << "0.00";
        // The sign has to be dropped after rounding and not before: -0.004 is a real negative
        // number, yet its two decimals are zero and must not read -0.00.
        QTest::newRow("rounds to negative zero") << -0.004 << "0.00";
        QTest::newRow("negative") << -1.5 << "-1.50";
        // Thousands are not grouped: 1234.57 has no comma.
        QTest::newRow("large") << 1234.5678 << "1234.57";
    }

    void hoursFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formats::hours(value), text);
    }

    void elapsedHours_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Whole minutes are the basis of the test; the unrounded hours are computed from them,
        // while the shown text is spelled out in its own column.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("shown");
        const QDate day(2026, 12, 18);
        QTest::newRow("fifty minutes")
            << QDateTime(day, QTime(9, 0)) << QDateTime(day, QTime(9, 50)) << qint64(50) << "0.83";
        // Both ends are taken to their minute before subtracting: 9:00:01 and 9:00:59 both count
        // as 9:00, so 58 seconds give 0.
        QTest::newRow("same minute") << QDateTime(day, QTime(9, 0, 1))
                                     << QDateTime(day, QTime(9, 0, 59)) << qint64(0) << "0.00";
        // Two seconds apart, but a minute boundary lies between them.
        QTest::newRow("boundaries, not seconds")
            << QDateTime(day, QTime(10, 0, 59)) << QDateTime(day, QTime(10, 1, 1)) << qint64(1)
            << "0.02";
        // 119 seconds pass, but only the boundary at 10:01 is crossed, which makes one minute and
        // not two.
        QTest::newRow("59 seconds short of two minutes")
            << QDateTime(day, QTime(10, 0, 0)) << QDateTime(day, QTime(10, 1, 59)) << qint64(1)
            << "0.02";
        // The dates count as well as the times: 30 minutes before midnight and 15 after it give
        // 45, or 0.75 hours.
        QTest::newRow("over midnight")
            << QDateTime(day, QTime(23, 30)) << QDateTime(day.addDays(1), QTime(0, 15))
            << qint64(45) << "0.75";
        QTest::newRow("a whole day")
            << QDateTime(day, QTime(8, 0)) << QDateTime(day.addDays(1), QTime(8, 0))
            << qint64(24 * 60) << "24.00";
        // Spring forward: 1:30 EST to 3:30 EDT is one real hour.
        QTest::newRow("clocks go forward")
            << QDateTime(QDate(2026, 3, 8), QTime(1, 30))
            << QDateTime(QDate(2026, 3, 8), QTime(3, 30)) << qint64(60) << "1.00";
        // Fall back: 1:50:30 EDT to 1:30:30 EST is forty real minutes.
        QTest::newRow("clocks go back, inside the repeated hour")
            << utc(2026, 11, 1, 5, 50, 30) << utc(2026, 11, 1, 6, 30, 30) << qint64(40) << "0.67";
        // The clock face says four hours, 23:00 to 3:00, but the hour from 1 to 2 is lived through
        // twice. In UTC it is 3:00 to 8:00, five hours.
        QTest::newRow("clocks go back, across the night")
            << QDateTime(QDate(2026, 10, 31), QTime(23, 0))
            << QDateTime(QDate(2026, 11, 1), QTime(3, 0)) << qint64(5 * 60) << "5.00";
    }

    void elapsedHours()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(qint64, minutes);
        QFETCH(QString, shown);
        // The four results build on one another: minutes, minutes / 60, that number as text, and
        // the text as a number again.
        QCOMPARE(formats::elapsedMinutes(start, end), minutes);
        QCOMPARE(formats::elapsedHours(start, end), double(minutes) / 60.0);
        QCOMPARE(formats::hours(formats::elapsedHours(start, end)), shown);
        // hoursAsShown() gives the rounded value and not the exact one: fifty minutes are 0.83
        // here, while elapsedHours() gives 0.8333...
        QCOMPARE(formats::hoursAsShown(start, end), shown.toDouble());
    }

    void yearNearest_data()
    {
        QTest::addColumn<int>("twoDigits");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("year");
        QTest::newRow("this year") << 26 << kToday << 2026;
        QTest::newRow("next year") << 27 << kToday << 2027;
        // Of the two candidates 1996 is 30 years back and 2096 is 70 ahead, so the nearer one
        // wins.
        QTest::newRow("last century") << 96 << kToday << 1996;
        QTest::newRow("00") << 0 << kToday << 2000;
        // Exactly fifty years either way: the coming century.
        QTest::newRow("76 is fifty years ahead") << 76 << kToday << 2076;
        // One year past the tie: 1977 is 49 years back and 2077 is 51 ahead.
        QTest::newRow("77 is nearer in the past") << 77 << kToday << 1977;
        // The answer may lie in a century other than today's: from 2099, 2101 is 2 years away and
        // 2001 is 98. The next row goes the other way, from 2001 to 1999.
        QTest::newRow("near a century's turn") << 1 << QDate(2099, 6, 1) << 2101;
        QTest::newRow("early in a century") << 99 << QDate(2001, 1, 1) << 1999;
    }

    void yearNearest()
    {
        QFETCH(int, twoDigits);
        QFETCH(QDate, today);
        QFETCH(int, year);
        QCOMPARE(formats::yearNearest(twoDigits, today), year);
    }

    void parseDate_data()
    {
        // These texts are parsed with only today given, so the rows also fix the defaults: month
        // first under the C locale in force, and a two-digit year taken as the nearest one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: not a date
        QTest::newRow("month and day: this year") << "7/4" << QDate(2026, 7, 4);
        QTest::newRow("two-digit year") << "7/4/26" << QDate(2026, 7, 4);
        QTest::newRow("padded, four-digit year") << "07/04/2026" << QDate(2026, 7, 4);
        QTest::newRow("blanks around") << "  12/19/26 " << QDate(2026, 12, 19);
        QTest::newRow("dashes") << "12-19-26" << QDate(2026, 12, 19);
        QTest::newRow("76 from 2026") << "1/1/76" << QDate(2076, 1, 1);
        QTest::newRow("77 from 2026") << "1/1/77" << QDate(1977, 1, 1);
        QTest::newRow("96") << "3/1/96" << QDate(1996, 3, 1);
        QTest::newRow("leap day") << "2/29/28" << QDate(2028, 2, 29);
        // Days are checked against the real calendar after the year is settled: 2028 has a
        // February 29, 2027 has none.
        QTest::newRow("no leap day") << "2/29/27" << QDate();
        QTest::newRow("February 30") << "2/30/26" << QDate();
        QTest::newRow("month 13") << "13/1/26" << QDate();
        QTest::newRow("day 0") << "1/0/26" << QDate();
        // A year has two or four digits; 026 is refused and not read as 26.
        QTest::newRow("three-digit year") << "1/1/026" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("words") << "tomorrow" << QDate();
        QTest::newRow("trailing garbage") << "7/4/26x" << QDate();
        // The text must be used up to its end. A time after the date makes it no date, just as a
        // stray letter or slash does.
        QTest::newRow("date and time") << "7/4/26 4:50 PM" << QDate();
        QTest::newRow("slash left over") << "7/4/" << QDate();
        // The separator between month and day must come again before the year.
        QTest::newRow("mixed separators") << "7/4-26" << QDate();
        // The other common forms.
        QTest::newRow("ISO") << "2020-01-15" << QDate(2020, 1, 15);
        // Four digits in front mean year, month, day, and padding isn't required: 2020/1/5 is
        // January 5.
        QTest::newRow("ISO with slashes") << "2020/1/5" << QDate(2020, 1, 5);
        QTest::newRow("ISO, no such day") << "2020-02-30" << QDate();
        QTest::newRow("month abbreviated") << "Jan 15, 2020" << QDate(2020, 1, 15);
        QTest::newRow("month in full, no comma") << "january 15 2020" << QDate(2020, 1, 15);
        // The rule of the nearest year covers named months as well: 2060 is 34 years ahead, 1960
        // is 66 back.
        QTest::newRow("month name, two-digit year") << "Mar 4, 60" << QDate(2060, 3, 4);
        QTest::newRow("month name, this year") << "July 4" << QDate(2026, 7, 4);
        QTest::newRow("abbreviation with a point") << "Sept. 9, 2021" << QDate(2021, 9, 9);
        QTest::newRow("day first, month name") << "15 Jan 2020" << QDate(2020, 1, 15);
        // This is the text dayMonthYear() gives for that day, so that form can be typed back as
        // well.
        QTest::newRow("as d-mmmm-yy shows it") << "4-July-26" << QDate(2026, 7, 4);
        QTest::newRow("no month of that name") << "Smarch 15, 2020" << QDate();
        QTest::newRow("month name, no such day") << "Feb 30, 2020" << QDate();
        QTest::newRow("points") << "7.4.26" << QDate(2026, 7, 4);
    }

    // Numbers are read in the order the locale's shown form has them: what a
    // window shows is what it takes back.
    void parseDateInLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // The same text as in the next row, 3/4/20, gives March 4 or April 3 by the locale alone.
        QTest::newRow("United States: month first")
            << kUnitedStates << "3/4/20" << QDate(2020, 3, 4);
        QTest::newRow("United Kingdom: day first")
            << kUnitedKingdom << "3/4/20" << QDate(2020, 4, 3);
        QTest::newRow("United Kingdom: day and month")
            << kUnitedKingdom << "4/7" << QDate(2026, 7, 4);
        QTest::newRow("United Kingdom: its own long year")
            << kUnitedKingdom << "15/01/2020" << QDate(2020, 1, 15);
        // There is no second try in the other order: day first makes 19 the month, and the text is
        // refused rather than quietly read as December 19.
        QTest::newRow("United Kingdom: month first is no date")
            << kUnitedKingdom << "12/19/26" << QDate();
        // Four digits in front and a month written as a name settle the order by themselves, so
        // these two rows give the same day as under C.
        QTest::newRow("United Kingdom: ISO")
            << kUnitedKingdom << "2020-01-15" << QDate(2020, 1, 15);
        QTest::newRow("United Kingdom: month name")
            << kUnitedKingdom << "Jan 15, 2020" << QDate(2020, 1, 15);
        QTest::newRow("Germany: the locale's short form")
            << kGermany << "19.12.26" << QDate(2026, 12, 19);
        QTest::newRow("Germany: four digits") << kGermany << "5.1.2020" << QDate(2020, 1, 5);
        // The locale's month names are taken besides the English ones, along with the point after
        // the day that German writes.
        QTest::newRow("Germany: the locale's month name")
            << kGermany << "15. März 2020" << QDate(2020, 3, 15);
    }

    void parseDateInLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed
            = formats::parseDate(text, kToday, formats::TwoDigitYear::Nearest, locale);
        // Whether there is a result is compared first; the date is only looked at when there is
        // one, since dereferencing an empty optional is undefined.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = formats::parseDate(text, kToday);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
    }

    // A birth date is never in the future, a hire date at most a year ahead:
    // a two-digit year (or none) gives the latest such date (today 12/18/26).
    void parseDateOfPeople_data()
    {
        QTest::addColumn<bool>("hire"); // else a birth date
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // One row per typed text with both expected dates side by side; the loop below turns each
        // into a birth test and a hire test. With today at 12/18/26, 12/19/26 is tomorrow: a birth
        // date falls back to 1926, a hire date stays in 2026. 12/19/27 is one day more than a year
        // ahead, so both become 1927. Four typed digits are exempt from the limits: 1/1/2060 stays
        // 2060.
        const struct {
            const char *name, *text;
            QDate birth, hire;
        } rows[] = {
            { "60 is 1960", "3/4/60", QDate(1960, 3, 4), QDate(1960, 3, 4) },
            { "76 is 1976", "7/1/76", QDate(1976, 7, 1), QDate(1976, 7, 1) },
            { "26, earlier this year", "3/4/26", QDate(2026, 3, 4), QDate(2026, 3, 4) },
            { "today", "12/18/26", QDate(2026, 12, 18), QDate(2026, 12, 18) },
            { "26, later this year", "12/19/26", QDate(1926, 12, 19), QDate(2026, 12, 19) },
            { "27, next month", "1/15/27", QDate(1927, 1, 15), QDate(2027, 1, 15) },
            { "27, a year from today", "12/18/27", QDate(1927, 12, 18), QDate(2027, 12, 18) },
            { "27, past a year from today", "12/19/27", QDate(1927, 12, 19), QDate(1927, 12, 19) },
            { "00 is 2000", "2/29/00", QDate(2000, 2, 29), QDate(2000, 2, 29) },
            { "no such leap day", "2/29/27", QDate(), QDate() },
            { "no year, passed", "7/4", QDate(2026, 7, 4), QDate(2026, 7, 4) },
            { "no year, to come", "12/25", QDate(2025, 12, 25), QDate(2026, 12, 25) },
            { "four digits as typed", "1/1/2060", QDate(2060, 1, 1), QDate(2060, 1, 1) },
            { "month name", "Mar 4, 60", QDate(1960, 3, 4), QDate(1960, 3, 4) },
            { "dashes", "03-04-60", QDate(1960, 3, 4), QDate(1960, 3, 4) },
        };
        for (const auto &row : rows) {
            // The name is formatted in, so that the two tests made from one row can be told apart
            // in the output.
            QTest::addRow("birth: %s", row.name) << false << row.text << row.birth;
            QTest::addRow("hire: %s", row.name) << true << row.text << row.hire;
        }
    }

    void parseDateOfPeople()
    {
        QFETCH(bool, hire);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // The flag picks the limit: hire dates may reach a year past today, birth dates end at
        // today.
        const std::optional<QDate> parsed = formats::parseDate(text, kToday,
            hire ? formats::TwoDigitYear::WithinAYear : formats::TwoDigitYear::NotAfterToday);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed)
            QCOMPARE(*parsed, date);
    }

    void parseTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time"); // invalid: not a time
        QTest::newRow("PM") << "4:50 PM" << QTime(16, 50);
        QTest::newRow("PM without blank") << "4:50PM" << QTime(16, 50);
        QTest::newRow("lower case") << "4:50 pm" << QTime(16, 50);
        QTest::newRow("one letter") << "4:50p" << QTime(16, 50);
        QTest::newRow("AM") << "9:05 AM" << QTime(9, 5);
        // With letters, 12 stands for hour 0 of its half day: 12:00 AM is 0:00 and 12:00 PM is
        // 12:00.
        QTest::newRow("12 AM is midnight") << "12:00 AM" << QTime(0, 0);
        QTest::newRow("12:05 AM") << "12:05 AM" << QTime(0, 5);
        QTest::newRow("12 PM is noon") << "12:00 PM" << QTime(12, 0);
        // Without letters the hour counts from 0 to 23, so 16:50 is taken and 24:00 is not.
        QTest::newRow("24-hour") << "16:50" << QTime(16, 50);
        QTest::newRow("seconds") << "4:50:30 PM" << QTime(16, 50, 30);
        QTest::newRow("blanks around") << " 7:15 am " << QTime(7, 15);
        // With letters the hour must lie from 1 to 12. 13:00 PM is refused, not read as 13:00, and
        // 0:30 AM is not midnight either.
        QTest::newRow("hour 13 with PM") << "13:00 PM" << QTime();
        QTest::newRow("hour 0 with AM") << "0:30 AM" << QTime();
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "4:60 PM" << QTime();
        // Minutes need both digits, as 4:5 could mean 4:05 or 4:50.
        QTest::newRow("one-digit minute") << "4:5 PM" << QTime();
        // The M may be left out, as in 4:50p, but the A or P may not.
        QTest::newRow("M alone") << "4:50 M" << QTime();
        QTest::newRow("other letters") << "4:50 XM" << QTime();
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("words") << "noon" << QTime();
    }

    void parseTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const std::optional<QTime> parsed = formats::parseTime(text);
        QCOMPARE(parsed.has_value(), time.isValid());
        if (parsed)
            QCOMPARE(*parsed, time);
    }

    void parseDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("moment"); // invalid: not a moment
        QTest::newRow("date and time")
            << "12/19/26 4:50 PM" << QDateTime(QDate(2026, 12, 19), QTime(16, 50));
        // Blanks in front, at the end and in a run between the parts don't count. The date part
        // follows the date rules: without a year it falls in today's, 2026.
        QTest::newRow("several blanks")
            << " 7/4   9:05 AM " << QDateTime(QDate(2026, 7, 4), QTime(9, 5));
        QTest::newRow("four-digit year")
            << "07/04/2026 12:00 AM" << QDateTime(QDate(2026, 7, 4), QTime(0, 0));
        // Both the date and the time have blanks of their own here, so the place to split can't
        // simply be the first blank or the last.
        QTest::newRow("month name")
            << "Jul 4, 2026 9:05 AM" << QDateTime(QDate(2026, 7, 4), QTime(9, 5));
        // Both halves must be there and both must be good; neither a missing time nor a missing
        // date is filled in.
        QTest::newRow("date alone") << "12/19/26" << QDateTime();
        QTest::newRow("time alone") << "4:50 PM" << QDateTime();
        QTest::newRow("bad date") << "2/30/26 4:50 PM" << QDateTime();
        QTest::newRow("bad time") << "12/19/26 25:00" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void parseDateTime()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, moment);
        const std::optional<QDateTime> parsed = formats::parseDateTime(text, kToday);
        QCOMPARE(parsed.has_value(), moment.isValid());
        if (parsed)
            QCOMPARE(*parsed, moment);
    }

    // What the main window writes ("m/d/yy", "h:mm AM/PM") reads back as the same moment.
    void shownTextsReadBack()
    {
        // The text is "12/31/99 11:59 PM". From 2026, 1999 is 27 years back and 2099 is 73 ahead,
        // so the century survives. The moment has no seconds because the text doesn't carry them
        // and they couldn't come back.
        const QDateTime moment(QDate(1999, 12, 31), QTime(23, 59));
        const QString text = formats::dateShort(moment.date()) + QLatin1Char(' ')
            + formats::timeAmPm(moment.time());
        QCOMPARE(formats::parseDateTime(text, kToday), std::optional<QDateTime>(moment));
    }
};

// Needs no windows, so it runs on a QCoreApplication. The include after it brings in the
// meta-object code for the Q_OBJECT class, which has to be compiled here because the class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
