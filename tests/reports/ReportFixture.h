/*
 * Writes a task entry to the Times table for report tests. The caller fills an Entry, whose
 * defaults cover what a test doesn't care about, and addEntry turns it into a table row.
 */
#pragma once

#include "data/Database.h"
#include "data/TimesTable.h"

#include <QDateTime>

namespace testing {

// One stopped task written straight into Times, as the main window saves it.
struct Entry {
    QString client;
    QDate date;
    QTime start;
    QTime end;
    double hours = 1.0;
    QString project = QStringLiteral("Audit");
    QString task = QStringLiteral("Ledger");
    bool billable = true;
    qint64 employeeId = 1;
};

inline void addEntry(tempolog::Database &db, const Entry &e)
{
    tempolog::TimeEntry row;
    row.employeeId = e.employeeId;
    row.client = e.client;
    row.project = e.project;
    row.task = e.task;
    row.dateToday = e.date;
    // Both ends take the same date. The hours are stored as given, not worked out: 9:00 to 11:00
    // keeps 1.0 unless set.
    row.start = QDateTime(e.date, e.start);
    row.end = QDateTime(e.date, e.end);
    row.hours = e.hours;
    row.billable = e.billable;
    tempolog::TimesTable::insert(db, row);
}

} // namespace testing
