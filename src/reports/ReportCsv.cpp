/*
 * Builds the whole CSV text in memory and returns it as UTF-8 bytes; writing it anywhere is left
 * to the caller. Employee names are first gathered by id, then each row becomes ten fields in the
 * order of the column names. Only the free text (client, project, task, employee) passes through
 * the quoting.
 */
#include "reports/ReportCsv.h"

#include "common/Formats.h"
#include "reports/QuarterHours.h"

#include <QHash>
#include <QStringList>

namespace tempolog {
namespace {

// A field holding a comma, a quotation mark or a line break is quoted, its
// quotation marks doubled.
QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    // Doubled before the outer marks are added, or those would be doubled too: 5" pipe becomes
    // "5"" pipe".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A missing date or time gives an empty field, so the columns after it keep their places.
template <typename T> QString optionalText(const std::optional<T> &value, const QString &format)
{
    return value ? value->toString(format) : QString();
}

} // namespace

QByteArray reportCsv(const QVector<ReportRow> &rows, const QVector<EmployeeName> &employees)
{
    QHash<qint64, QString> names;
    for (const EmployeeName &employee : employees)
        names.insert(employee.id, employee.name);
    QString text = QStringLiteral(
        "Client,Project,Task,Date,Start,End,Hours,RoundedHours,Employee,Billable\r\n");
    for (const ReportRow &row : rows) {
        // Keep this order in step with the column names above. An id that is not among the names
        // gives an empty Employee field.
        const QStringList fields = {
            csvField(row.client),
            csvField(row.project),
            csvField(row.task),
            optionalText(row.date, QStringLiteral("yyyy-MM-dd")),
            optionalText(row.start, QStringLiteral("HH:mm")),
            optionalText(row.end, QStringLiteral("HH:mm")),
            formats::hours(row.hours),
            formats::hours(quartersToHours(roundedQuarters(row.hours))),
            csvField(names.value(row.employeeId)),
            row.billable ? QStringLiteral("Yes") : QStringLiteral("No"),
        };
        // The last row ends with CR LF too; without rows, the column names stand alone.
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace tempolog
