/*
 * Reads the limit for a long task, tests a running time against it, and turns a typed end into a
 * moment from the start to now.
 */
#include "timing/LongTask.h"

#include "common/Formats.h"
#include "settings/SettingsStore.h"

namespace tempolog::longtask {

int limitHours(const SettingsStore &settings)
{
    bool isNumber = false;
    const int hours = settings.read(kSetting).text().trimmed().toInt(&isNumber);
    return isNumber && hours >= 0 ? hours : kDefaultHours;
}

bool isOverLimit(const QDateTime &start, const QDateTime &now, int limitHours)
{
    // The limit itself counts: with 10 hours this turns true at exactly 36000 seconds. The product
    // is 64 bits wide, so a large setting cannot overflow.
    return limitHours > 0 && start.secsTo(now) >= qint64(limitHours) * 3600;
}

std::optional<QDateTime> typedEnd(const QString &text, const QDateTime &start, const QDateTime &now)
{
    std::optional<QDateTime> end = formats::parseDateTime(text, now.date());
    if (!end) {
        if (const std::optional<QTime> time = formats::parseTime(text))
            end = QDateTime(start.date(), *time);
    }
    if (!end || *end < start || *end > now)
        return std::nullopt;
    return end;
}

} // namespace tempolog::longtask
