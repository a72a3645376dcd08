#pragma once

#include "data/Database.h"
#include "data/StoredForms.h"
#include "data/TimesTable.h"
#include "support/ModalWindows.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testing {

// A Times row as the main window's Stop writes one.
inline qint64 addEntry(tempolog::Database &db, const QDateTime &start, const QDateTime &end,
    double hours, const QString &client, qint64 employeeId = 1, bool billable = false)
{
    tempolog::TimeEntry e;
    e.employeeId = employeeId;
    e.client = client;
    e.project = QStringLiteral("Audit");
    e.task = QStringLiteral("Ledgers");
    e.dateToday = start.date();
    e.start = start;
    e.end = end;
    e.hours = hours;
    e.billable = billable;
    return tempolog::TimesTable::insert(db, e);
}

// A row of one day: 9:00 AM and the hours after it.
inline qint64 addDayEntry(tempolog::Database &db, const QDate &day, double hours,
    const QString &client, qint64 employeeId = 1, bool billable = false)
{
    const QDateTime start(day, QTime(9, 0));
    return addEntry(
        db, start, start.addSecs(qint64(hours * 3600)), hours, client, employeeId, billable);
}

// The lines of a list view, as shown.
inline QStringList viewLines(const QAbstractItemView *view)
{
    QStringList lines;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines.append(model->index(row, 0).data().toString());
    return lines;
}

} // namespace testing
