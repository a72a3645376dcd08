#include "common/Formats.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>

namespace tempolog::formats {
namespace {

const std::array<const char *, 12> kMonths = {"January", "February", "March",     "April",
                                              "May",     "June",     "July",      "August",
                                              "September", "October", "November", "December"};
const std::array<const char *, 7> kDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};

int hour12(const QTime &time)
{
    const int h = time.hour() % 12;
    return h == 0 ? 12 : h;
}

QString clockText(const QTime &time, const QString &separator, const QString &am,
                  const QString &pm)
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

// The numeric form of a date pattern: day and month as digits, in the
// pattern's order, a two-digit year; joined by the pattern's own separator
// ("/" where it has only blanks). Day names are dropped.
QString numericPattern(const QString &pattern)
{
    QStringList fields;
    QChar separator;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('d') && run <= 2)
            fields.append(QString(run, c));
        else if (!quoted && c == QLatin1Char('M'))
            fields.append(run == 2 ? QStringLiteral("MM") : QStringLiteral("M"));
        else if (!quoted && c == QLatin1Char('y'))
            fields.append(QStringLiteral("yy"));
        else if (!quoted && separator.isNull() && !c.isLetter() && !c.isSpace() && !fields.isEmpty())
            separator = c;
        i += run;
    }
    return fields.join(separator.isNull() ? QLatin1Char('/') : separator);
}

} // namespace

QString timeAmPm(const QTime &time)
{
    return clockText(time, QStringLiteral(" "), QStringLiteral("AM"), QStringLiteral("PM"));
}

QString timeLowerAmPm(const QTime &time)
{
    return clockText(time, QStringLiteral(" "), QStringLiteral("am"), QStringLiteral("pm"));
}

QString timeCompactAp(const QTime &time)
{
    return clockText(time, QString(), QStringLiteral("a"), QStringLiteral("p"));
}

QString dateShort(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(twoDigitYear(date));
}

QString datePadded(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(twoDigitYear(date));
}

QString monthName(int month)
{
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
    return QStringLiteral("%1-%2-%3").arg(date.day()).arg(monthName(date.month()),
                                                         twoDigitYear(date));
}

QString dayName(const QDate &date)
{
    return QString::fromLatin1(kDays[date.dayOfWeek() - 1]);
}

QString hours(double value)
{
    // Round half away from zero at the hundredth of the value as written in
    // decimals: 1.005 is stored just below itself and must still give 1.01.
    // Fifteen significant digits drop that binary residue.
    const double hundredths = QString::number(value * 100.0, 'g', 15).toDouble();
    const double rounded = std::round(hundredths) / 100.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

QString shortDatePattern(int width, const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // The 28th of every month of 2000 falls on every day of the week.
    for (int month = 1; month <= 12; ++month)
        if (locale.toString(QDate(2000, month, 28), pattern).size() > width)
            return numericPattern(pattern);
    return pattern;
}

qint64 elapsedMinutes(const QDateTime &start, const QDateTime &end)
{
    return toMinute(start).secsTo(toMinute(end)) / 60;
}

double elapsedHours(const QDateTime &start, const QDateTime &end)
{
    return double(elapsedMinutes(start, end)) / 60.0;
}

double hoursAsShown(const QDateTime &start, const QDateTime &end)
{
    return hours(elapsedHours(start, end)).toDouble();
}

int yearNearest(int twoDigitYear, const QDate &today)
{
    const int century = today.year() - today.year() % 100;
    int best = century + twoDigitYear;
    for (const int candidate : {best - 100, best + 100})
        if (std::abs(candidate - today.year()) < std::abs(best - today.year()))
            best = candidate;
    return best;
}

std::optional<QDate> parseDate(const QString &text, const QDate &today)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})(?:[/-](\\d{2}|\\d{4}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = today.year();
    const QString y = m.captured(3);
    if (y.size() == 2)
        year = yearNearest(y.toInt(), today);
    else if (y.size() == 4)
        year = y.toInt();
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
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
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (marker == QLatin1String("p") ? 12 : 0);
    }
    const QTime time(hour, m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTime(const QString &text, const QDate &today)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const auto date = parseDate(trimmed.left(blank), today);
    const auto time = parseTime(trimmed.mid(blank + 1));
    if (!date || !time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace tempolog::formats
