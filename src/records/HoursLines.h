#pragma once

#include <QString>
#include <QVector>

namespace tempolog {

struct HoursEntry;
class HoursEntries;
struct TimeEntry;

// "mm/dd/yy", four spaces, "0.00", a tab, a space, the client: the list
// expands the tab so the clients line up under their heading.
QString hoursLine(const HoursEntry &entry);

// The nine lines of an entry's details, broken by carriage returns.
QString detailsText(const TimeEntry &entry, const QString &employeeName);

// The raw hours of the given rows added up (no rounding); rows without
// hours add nothing.
double totalHours(const HoursEntries &entries, const QVector<int> &rows);

} // namespace tempolog
