#pragma once

#include "data/TimesSelection.h"

#include <QString>

namespace tempolog {

// What the report is asked for: the entries chosen in the report options,
// whether the range is a single day (Today or Yesterday: the heading then
// names one date) and, with the employee filter on, the chosen employee as
// every list shows one ("Last, First") for the total line. With amounts,
// every entry and sum gains the client's rate and the amount to bill; by
// project, each client's entries are summed project by project as well.
struct ReportRequest {
    TimesSelection selection;
    bool singleDay = false;
    QString employeeName;
    bool withAmounts = false;
    bool byProject = false;
};

} // namespace tempolog
