#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tempolog {

// The entries the report options pick: one client or all, billable only or
// all, one employee or all, and a range whose bounds carry times. Both the
// hours list and the report read the Times table through it.
struct TimesSelection {
    QString client; // empty: every client ("All")
    bool billableOnly = false;
    std::optional<qint64> employeeId; // none: every employee
    QDateTime start; // both ends included
    QDateTime end;
};

// The WHERE condition (without the keyword) and its bound values, in order.
// DateToday is compared as a day: an entry dated on the end's day is inside
// even when the end is earlier than midnight (Today ends now), and a stored
// date with a time after it still counts for its day. The date bounds come
// first, so the index on DateToday reads only the rows of the range.
struct SelectionCondition {
    QString sql;
    QVariantList values;
};
SelectionCondition conditionFor(const TimesSelection &selection);

class Database;

// "Times", read by the index on DateToday where the file has it. Without
// statistics SQLite takes an equality on the employee or the client for the
// better index and reads that one's entries of every year; the range of days
// is what keeps the read small. A server plans with statistics of its own.
QString timesByDay(const Database &db);

} // namespace tempolog
