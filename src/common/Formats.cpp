#include "common/Formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace tempolog::formats {
namespace {

const std::array<const char *, 12> kMonths = { "January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December" };
const std::array<const char *, 7> kDays
    = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };

int hour12(const QTime &time)
{
    // Midnight and noon both leave 0 and are shown as 12: hour 0 gives 12, hour 13 gives 1.
    const int h = time.hour() % 12;
    return h == 0 ? 12 : h;
}

QString clockText(const QTime &time, const QString &separator, const QString &am, const QString &pm)
{
    return QStringLiteral("%1:%2%3%4")
        .arg(hour12(time))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(separator, time.hour() < 12 ? am : pm);
}

QString twoDigitYear(const QDate &date)
{
    return QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

// Cut by subtracting, not by rebuilding from the wall-clock time: in the
// hour that repeats when the clocks go back, a rebuilt 1:50 may be the other 1:50.
QDateTime toMinute(const QDateTime &moment)
{
    const QTime t = moment.time();
    return moment.addMSecs(-(t.second() * 1000 + t.msec()));
}

// Calls `field` for each run of one letter of a date pattern outside quotes
// ("dd", "MMM", "yy") and `other` for every other character, quotes included.
template <typename Field, typename Other>
void walkPattern(const QString &pattern, Field field, Other other)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c.isLetter())
            field(c, run);
        else
            for (qsizetype k = 0; k < run; ++k)
                other(c);
        i += run;
    }
}

bool isNumericField(QChar c, qsizetype run)
{
    return (c == QLatin1Char('d') && run <= 2) || c == QLatin1Char('M') || c == QLatin1Char('y');
}

// The first mark between a pattern's numeric fields ("/" where there are only blanks).
QChar separatorOf(const QString &pattern)
{
    QChar separator;
    bool afterField = false;
    walkPattern(
        pattern, [&](QChar c, qsizetype run) { afterField = afterField || isNumericField(c, run); },
        [&](QChar c) {
            if (separator.isNull() && afterField && !c.isSpace() && c != QLatin1Char('\''))
                separator = c;
        });
    return separator.isNull() ? QLatin1Char('/') : separator;
}

// A pattern's numeric fields as digits: day, month and year in its order,
// joined by its separator. Day names are dropped; `yearDigits` and `padded`
// give each field its width.
QString digitsPattern(const QString &pattern, int yearDigits, bool padded)
{
    QStringList fields;
    walkPattern(
        pattern,
        [&](QChar c, qsizetype run) {
            if (!isNumericField(c, run))
                return;
            if (c == QLatin1Char('y'))
                fields.append(QString(yearDigits, c));
            else
                fields.append(QString(padded || run == 2 ? 2 : 1, c));
        },
        [](QChar) {});
    return fields.join(separatorOf(pattern));
}

// The letters of the day, month and year fields in the order they stand: "Mdy", "dMy", "yMd".
QString fieldOrder(const QString &pattern)
{
    QString order;
    walkPattern(
        pattern,
        [&](QChar c, qsizetype run) {
            if (isNumericField(c, run))
                order.append(c);
        },
        [](QChar) {});
    return order;
}

bool takesSystemForms(const QLocale &locale)
{
    return locale.language() == QLocale::C; // the C and POSIX locales
}

// The short pattern every date is shown in, before any widening.
QString shortPattern(const QLocale &locale)
{
    if (takesSystemForms(locale))
        return QStringLiteral("M/d/yy");
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // The 28th of every month of 2000 falls on every day of the week.
    for (int month = 1; month <= 12; ++month)
        if (locale.toString(QDate(2000, month, 28), pattern).toUcs4().size() > kShownDateWidth)
            return digitsPattern(pattern, 2, false);
    return pattern;
}

// A typed date read into its numbers; the year has 4, 2 or no digits.
struct DateParts {
    int year = 0;
    // Kept beside the number because 0026 and 26 are equal as integers but are resolved
    // differently.
    int yearDigits = 0;
    int month = 0;
    int day = 0;
};

DateParts partsOf(const QString &year, int month, int day)
{
    return { year.toInt(), int(year.size()), month, day };
}

// The parentheses make this a capture group of the pattern it is inserted into, so it counts in
// that pattern's numbering: it is group 4 in monthFirst and group 3 in the month-name forms.
const QString kYear = QStringLiteral("(\\d{4}|\\d{2})");

// Numbers in the order of the shown form, joined by slashes, dashes or
// points: "7/4", "7/4/26", "07-04-2026" month first under the system's forms,
// "4/7/26" day first where the locale writes the day first.
std::optional<DateParts> inShownOrder(const QString &text, const QLocale &locale)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})(?:\\2(\\d{4}|\\d{1,2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString order = fieldOrder(shortPattern(locale));
    QStringList numbers = { m.captured(1), m.captured(3) };
    if (m.captured(4).isEmpty())
        order.remove(QLatin1Char('y'));
    else
        numbers.append(m.captured(4));
    if (order.size() != numbers.size())
        return std::nullopt;
    const auto field = [&](char letter) {
        const qsizetype at = order.indexOf(QLatin1Char(letter));
        return at < 0 ? QString() : numbers[at];
    };
    const QString year = field('y');
    if (year.size() == 1 || field('d').size() > 2 || field('M').size() > 2)
        return std::nullopt;
    return partsOf(year, field('M').toInt(), field('d').toInt());
}

// "2026-07-04", also with slashes.
std::optional<DateParts> isoDate(const QString &text, const QLocale &)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return partsOf(m.captured(1), m.captured(3).toInt(), m.captured(4).toInt());
}

// 1 to 12 for a month's name or its abbreviation, in English or in the
// locale's language; 0 for another word.
int monthNamed(QString word, const QLocale &locale)
{
    if (word.endsWith(QLatin1Char('.')))
        word.chop(1);
    if (word.size() < 3)
        return 0;
    for (int month = 1; month <= 12; ++month) {
        const QString english = monthName(month);
        const QStringList names
            = { english, english.left(3), locale.monthName(month, QLocale::LongFormat),
                  locale.monthName(month, QLocale::ShortFormat),
                  locale.standaloneMonthName(month, QLocale::LongFormat),
                  locale.standaloneMonthName(month, QLocale::ShortFormat) };
        for (QString name : names) {
            if (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            if (name.compare(word, Qt::CaseInsensitive) == 0)
                return month;
        }
    }
    if (word.compare(QLatin1String("Sept"), Qt::CaseInsensitive) == 0)
        return 9;
    return 0;
}

// "Jul 4, 2026", "July 4", "4 July 2026", "4-July-26", "4. Juli 2026".
std::optional<DateParts> withMonthName(const QString &text, const QLocale &locale)
{
    static const QRegularExpression monthDay(
        QStringLiteral("^(\\p{L}+\\.?)[\\s-]*(\\d{1,2})(?:(?:,\\s*|\\s+|-)%1)?$").arg(kYear));
    static const QRegularExpression dayMonth(
        QStringLiteral("^(\\d{1,2})(?:\\.?\\s+|-)(\\p{L}+\\.?)(?:,?\\s+|-)?%1?$").arg(kYear));
    QRegularExpressionMatch m = monthDay.match(text);
    if (m.hasMatch()) {
        const int month = monthNamed(m.captured(1), locale);
        if (month == 0)
            return std::nullopt;
        return partsOf(m.captured(3), month, m.captured(2).toInt());
    }
    m = dayMonth.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int month = monthNamed(m.captured(2), locale);
    if (month == 0)
        return std::nullopt;
    return partsOf(m.captured(3), month, m.captured(1).toInt());
}

// The locale's short numeric form ("dd.MM.yy", "dd/MM/yyyy"), in its order.
std::optional<DateParts> localeShort(const QString &text, const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString pattern = QStringLiteral("^");
    QString order; // the fields' letters in the order they stand
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (run > 2 && c != QLatin1Char('y'))
                return std::nullopt; // names, not numbers: read by the month-name forms
            order.append(c);
            pattern += c == QLatin1Char('y') ? kYear : QStringLiteral("(\\d{1,2})");
        } else if (c.isSpace()) {
            pattern += QStringLiteral("\\s*");
        } else if (c != QLatin1Char('\'')) {
            pattern += QRegularExpression::escape(QString(c));
        }
        i += run;
    }
    if (order.size() != 3)
        return std::nullopt;
    const QRegularExpressionMatch m = QRegularExpression(pattern + QLatin1Char('$')).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto field
        = [&](char letter) { return m.captured(int(order.indexOf(QLatin1Char(letter))) + 1); };
    return partsOf(field('y'), field('M').toInt(), field('d').toInt());
}

// The latest year ending in these two digits whose date is not after `latest`.
std::optional<QDate> latestNotAfter(int twoDigitYear, int month, int day, const QDate &latest)
{
    int year = latest.year() - ((latest.year() - twoDigitYear) % 100 + 100) % 100;
    QDate date(year, month, day);
    if (date.isValid() && date > latest)
        date = QDate(year - 100, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The last day a date read by this rule may fall on: a person is born by
// today; somebody may be hired to start within the year ahead.
QDate latestAllowed(const QDate &today, TwoDigitYear years)
{
    return years == TwoDigitYear::WithinAYear ? today.addYears(1) : today;
}

std::optional<QDate> resolved(const DateParts &parts, const QDate &today, TwoDigitYear years)
{
    QDate date;
    if (parts.yearDigits == 4) {
        date = QDate(parts.year, parts.month, parts.day);
    } else if (years != TwoDigitYear::Nearest && parts.yearDigits == 2) {
        return latestNotAfter(parts.year, parts.month, parts.day, latestAllowed(today, years));
    } else if (years != TwoDigitYear::Nearest) {
        // No year: this year's date, or last year's when this year's is too late.
        date = QDate(today.year(), parts.month, parts.day);
        if (date.isValid() && date > latestAllowed(today, years))
            date = QDate(today.year() - 1, parts.month, parts.day);
    } else {
        const int year = parts.yearDigits == 2 ? yearNearest(parts.year, today) : today.year();
        date = QDate(year, parts.month, parts.day);
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString timeAmPm(const QTime &time)
{
    return clockText(time, QStringLiteral(" "), QStringLiteral("AM"), QStringLiteral("PM"));
}

QString timeCompactAp(const QTime &time)
{
    return clockText(time, QString(), QStringLiteral("a"), QStringLiteral("p"));
}

QString dateShort(const QDate &date)
{
    // Month and day are not padded but the year is: July 4, 2005 gives 7/4/05.
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(twoDigitYear(date));
}

QString monthName(int month)
{
    // Keeps the table index in range; an invalid QDate has month 0 and so yields an empty name.
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(kMonths[month - 1]);
}

QString monthDay(const QDate &date)
{
    return QStringLiteral("%1 %2").arg(monthName(date.month())).arg(date.day());
}

QString monthDayYear(const QDate &date)
{
    return QStringLiteral("%1, %2").arg(monthDay(date)).arg(date.year());
}

QString dayMonthYear(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.day())
        .arg(monthName(date.month()), twoDigitYear(date));
}

QString dayName(const QDate &date)
{
    // The date must be valid: dayOfWeek() runs from 1 for Monday to 7 for Sunday, and its 0 for an
    // invalid date has no entry in the table.
    return QString::fromLatin1(kDays[date.dayOfWeek() - 1]);
}

QString hours(double value)
{
    // Round half away from zero at the hundredth of the value as written in
    // decimals: 1.005 is stored just below itself and must still give 1.01.
    // Fifteen significant digits drop that binary residue.
    const double hundredths = QString::number(value * 100.0, 'g', 15).toDouble();
    const double rounded = std::round(hundredths) / 100.0;
    // Negative zero also equals 0.0, so -0.004 is printed as 0.00 and not as -0.00.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

QString datePattern(DateForm form, const QLocale &locale)
{
    const QString pattern = shortPattern(locale);
    switch (form) {
    case DateForm::Short:
        return pattern;
    case DateForm::Padded:
        return digitsPattern(pattern, 2, true);
    case DateForm::FullYear:
        return digitsPattern(pattern, 4, false);
    }
    return pattern;
}

QString shownDate(const QDate &date, DateForm form, const QLocale &locale)
{
    return locale.toString(date, datePattern(form, locale));
}

QString shownDayMonth(const QDate &date, const QLocale &locale)
{
    QStringList numbers;
    for (const QChar field : fieldOrder(shortPattern(locale)))
        if (field != QLatin1Char('y'))
            numbers.append(QString::number(field == QLatin1Char('d') ? date.day() : date.month()));
    return numbers.join(separatorOf(shortPattern(locale)));
}

QString shownFieldNames(bool withYear, const QLocale &locale)
{
    QStringList names;
    for (const QChar field : fieldOrder(shortPattern(locale))) {
        if (field == QLatin1Char('d'))
            names.append(QStringLiteral("day"));
        else if (field == QLatin1Char('M'))
            names.append(QStringLiteral("month"));
        else if (withYear)
            names.append(QStringLiteral("year"));
    }
    return names.join(QLatin1Char('/'));
}

qint64 elapsedMinutes(const QDateTime &start, const QDateTime &end)
{
    // Both ends are cut to the minute before subtracting, so 9:00:50 to 9:01:10 counts as one
    // minute although 20 seconds passed. An end before the start gives a negative count.
    return toMinute(start).secsTo(toMinute(end)) / 60;
}

double elapsedHours(const QDateTime &start, const QDateTime &end)
{
    return double(elapsedMinutes(start, end)) / 60.0;
}

double hoursAsShown(const QDateTime &start, const QDateTime &end)
{
    // Goes through the printed text, so adding these values agrees with adding the printed
    // figures: 20 minutes count as 0.33, not 0.3333.
    return hours(elapsedHours(start, end)).toDouble();
}

int yearNearest(int twoDigitYear, const QDate &today)
{
    const int century = today.year() - today.year() % 100;
    int best = century + twoDigitYear;
    for (const int candidate : { best - 100, best + 100 })
        if (std::abs(candidate - today.year()) < std::abs(best - today.year()))
            best = candidate;
    return best;
}

std::optional<QDate> parseDate(
    const QString &text, const QDate &today, TwoDigitYear years, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    for (const auto reader : { &isoDate, &inShownOrder, &withMonthName, &localeShort }) {
        const std::optional<DateParts> parts = reader(trimmed, locale);
        if (!parts)
            continue;
        if (const std::optional<QDate> date = resolved(*parts, today, years))
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*(?:([AaPp])[Mm]?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString marker = m.captured(4).toLower();
    if (!marker.isEmpty()) {
        // A marker requires a 12-hour value, so 0:30 am and 13:00 pm are refused; without one the
        // hour is read on the 24-hour clock.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon's 12 is added: 12:30a is 0:30, 12:30p
        // is 12:30 and 1:30p is 13:30.
        hour = hour % 12 + (marker == QLatin1String("p") ? 12 : 0);
    }
    // Seconds left out are an empty capture and count as 0; QTime refuses values such as 24:00 or
    // 9:75.
    const QTime time(hour, m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTime(
    const QString &text, const QDate &today, const QLocale &locale)
{
    // The time is the last part; the date may hold blanks of its own ("Jul 4, 2026").
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(.*\\S)\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?\\s*(?:[AaPp][Mm]?)?)\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto date = parseDate(m.captured(1), today, TwoDigitYear::Nearest, locale);
    const auto time = parseTime(m.captured(2));
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace tempolog::formats
