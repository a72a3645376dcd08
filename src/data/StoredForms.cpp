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
    number = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    return true;
}

// A wall time the clocks skip at the spring change is no local moment. Such
// a row (written by a clock not yet moved on, or imported) is read with the
// offset in force before the change: it shows as written, and the time
// counted from it is the time that passed.
QDateTime inSkippedHour(const QString &text)
{
    if (text.size() < 16 || text[10] != u' ')
        return {};
    const std::optional<QDate> date = toDate(text);
    const std::optional<QTime> time = toTime(text.mid(11));
    if (!date || !time || QDateTime(*date, *time).isValid())
        return {};
    const int offsetBefore = QDateTime(date->addDays(-1), *time).offsetFromUtc();
    return QDateTime(*date, *time, QTimeZone(offsetBefore));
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
    QDateTime moment = QDateTime::fromString(text, kDateTime);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!moment.isValid())
        moment = inSkippedHour(text);
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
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
