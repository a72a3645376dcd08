#pragma once

#include "data/EmployeesTable.h"
#include "data/ReportRows.h"

#include <QByteArray>
#include <QVector>

namespace tempolog {

// The report's entries as CSV (RFC 4180, UTF-8, CR LF), one line an entry in
// the report's order under a line of column names: Client, Project, Task,
// Date (yyyy-mm-dd), Start and End (hh:mm, 24 hours), Hours and RoundedHours
// (to the quarter hour; both "0.00"), Employee ("Last, First", as the lists
// name the entry's employee; empty for none) and Billable ("Yes" or "No").
// `employees` holds the names of every employee the rows may name.
QByteArray reportCsv(const QVector<ReportRow> &rows, const QVector<EmployeeName> &employees);

} // namespace tempolog
