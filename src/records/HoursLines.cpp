/*
 * Builds the texts shown for hours entries and adds up the hours of chosen rows. A missing date,
 * time or number becomes empty text, or zero in the sum, so callers need not test for one first.
 */
#include "records/HoursLines.h"

#include "common/Formats.h"
#include "data/HoursQuery.h"
#include "data/TimesTable.h"

#include <QStringList>

namespace tempolog {
namespace {

const QString kLabelGap = QStringLiteral("   ");

// Calls format only when there is a value, so the formatters never have to deal with a missing
// one.
template <typename Value, typename Format>
QString shown(const std::optional<Value> &value, Format format)
{
    return value ? format(*value) : QString();
}

QString dateOf(const std::optional<QDate> &date, formats::DateForm form)
{
    return date ? formats::shownDate(*date, form) : QString();
}

QString timeOf(const std::optional<QDateTime> &moment)
{
    return moment ? formats::timeAmPm(moment->time()) : QString();
}

} // namespace

// The separators stay even when the date or the hours are missing, so the client still follows the
// tab. A full line reads "01/05/27    1.50", a tab, a space and "Acme".
QString hoursLine(const HoursEntry &entry)
{
    return dateOf(entry.date, formats::DateForm::Padded) + QStringLiteral("    ")
        + shown(entry.hours, formats::hours) + QStringLiteral("\t ") + entry.client;
}

QString detailsText(const TimeEntry &entry, const QString &employeeName)
{
    // Every value after one tab stop, so they stand in one column.
    const QString tab = QStringLiteral("\t") + kLabelGap;
    const QStringList lines = {
        QStringLiteral("Employee:") + tab + employeeName,
        QStringLiteral("Client:") + tab + entry.client,
        QStringLiteral("Project:") + tab + entry.project,
        QStringLiteral("Task:") + tab + entry.task,
        QStringLiteral("Date:") + tab + dateOf(entry.dateToday, formats::DateForm::Short),
        QStringLiteral("Start:") + tab + timeOf(entry.start),
        QStringLiteral("End:") + tab + timeOf(entry.end),
        QStringLiteral("Hours:") + tab + shown(entry.hours, formats::hours),
        QStringLiteral("Billable:") + tab
            + (entry.billable ? QStringLiteral("Yes") : QStringLiteral("No")),
    };
    return lines.join(QLatin1Char('\r'));
}

double totalHours(const HoursEntries &entries, const QVector<int> &rows)
{
    // Three rows of 0.004 add up to 0.012, where rounding each to two places first would give 0.
    double sum = 0;
    for (const int row : rows)
        sum += entries.hoursAt(row).value_or(0);
    return sum;
}

} // namespace tempolog
