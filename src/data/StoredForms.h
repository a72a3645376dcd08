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

// The moment a wall-clock date and time name, as stored moments are read.
// Where the clocks go back, the first of the two; in the hour they skip in
// spring (a row written by a clock not yet moved on, or by another
// program), the time with the offset in force before the change: it shows
// as written, and the hours counted from it are the time that passed.
QDateTime wallMoment(const QDate &date, const QTime &time);

} // namespace tempolog::stored
