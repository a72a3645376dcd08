#include "data/StoredForms.h"

#include <QTimeZone>

namespace tempolog::stored {
namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kTime = QStringLiteral("HH:mm");

// The decimal number of `count` digits from `from`; false at anything else.
bool readDigits(const QString &text, int from, int count, int &number)
{
    // The caller makes sure the text is long enough, as nothing here checks it. The digits 07 give
    // 0, then 0 * 10 + 7 = 7.
    number = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    return true;
}

} // namespace

QVariant fromDate(const std::optional<QDate> &date)
{
    return date && date->isValid() ? QVariant(date->toString(kDate)) : QVariant();
}

QVariant fromDateTime(const std::optional<QDateTime> &moment)
{
    return moment && moment->isValid() ? QVariant(moment->toString(kDateTime)) : QVariant();
}

QVariant fromTime(const std::optional<QTime> &time)
{
    // Seconds are dropped, not rounded: 09:30:45 is stored as 09:30.
    return time && time->isValid() ? QVariant(time->toString(kTime)) : QVariant();
}

std::optional<QDate> toDate(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Tolerate a moment written where a date belongs: the day is what counts.
    // Read digit by digit: the hours list reads this for every row of years.
    const QString text = value.toString();
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month)
        || !readDigits(text, 8, 2, day))
        return std::nullopt;
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDateTime> toDateTime(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 16 || text[10] != u' ')
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), kDate);
    QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(text.mid(11), kTime);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return wallMoment(date, time);
}

QDateTime wallMoment(const QDate &date, const QTime &time)
{
    const QDateTime plain(date, time);
    const int offsetBefore = QDateTime(date.addDays(-1), time).offsetFromUtc();
    if (plain.isValid() && plain.offsetFromUtc() == offsetBefore)
        return plain;
    // Near a change of the clocks: the wall time as it read before the change.
    const QDateTime before(date, time, QTimeZone(offsetBefore));
    const QDateTime local = before.toLocalTime();
    if (local.date() == date && local.time() == time)
        return local; // the first of the hour the clocks repeat
    return plain.isValid() ? plain : before; // after the change; or in the hour skipped
}

std::optional<QTime> toTime(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    QTime time = QTime::fromString(value.toString(), kTime);
    if (!time.isValid())
        time = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace tempolog::stored
