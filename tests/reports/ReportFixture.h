#pragma once

#include "data/Database.h"
#include "data/StoredForms.h"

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

inline void addEntry(const tempolog::Database &db, const Entry &e)
{
    db.run(QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, DateToday, "
                          "[Start Time], [End Time], Hours, Billable) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {e.employeeId, e.client, e.project, e.task, tempolog::stored::fromDate(e.date),
            tempolog::stored::fromDateTime(QDateTime(e.date, e.start)),
            tempolog::stored::fromDateTime(QDateTime(e.date, e.end)), e.hours,
            e.billable ? 1 : 0});
}

} // namespace testing
