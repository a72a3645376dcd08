#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>
#include <optional>

// How dates and times are written into the database file (docs/data-format.md):
// dates as YYYY-MM-DD, moments as YYYY-MM-DD HH:MM:SS local time, times of day
// as HH:MM. An absent value is SQL NULL.
namespace tempolog::stored {

QVariant fromDate(const std::optional<QDate> &date);
QVariant fromDateTime(const std::optional<QDateTime> &moment);
QVariant fromTime(const std::optional<QTime> &time);
std::optional<QDate> toDate(const QVariant &value);
std::optional<QDateTime> toDateTime(const QVariant &value);
std::optional<QTime> toTime(const QVariant &value);

} // namespace tempolog::stored
