#pragma once

#include "data/TimesSelection.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>
#include <optional>

namespace tempolog {

class Database;

// One Times entry as the report lists it: the times of day only, the hours
// as stored (none counts as 0).
struct ReportRow {
    QString client;
    QString project;
    QString task;
    std::optional<QDate> date;
    std::optional<QTime> start;
    std::optional<QTime> end;
    double hours = 0;
    qint64 employeeId = 0; // 0: none
    bool billable = false;
    // The client's name as the Clients table holds it, whatever the row's
    // case; empty where the client is gone.
    QString clientAsListed {};
};

// The entries of the selection, ordered by client (compared as the client
// store compares names: without regard to case), then date, then start.
// Only the rows of the range are read, through the index on DateToday.
QVector<ReportRow> reportRows(const Database &db, const TimesSelection &selection);

} // namespace tempolog
