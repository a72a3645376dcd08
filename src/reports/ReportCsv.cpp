#include "reports/ReportCsv.h"

#include "common/Formats.h"
#include "reports/QuarterHours.h"
#include "reports/Report.h"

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
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

template <typename T> QString optionalText(const std::optional<T> &value, const QString &format)
{
    return value ? value->toString(format) : QString();
}

// Cents as a plain number with two decimals, for programs: 1234.50.
QString plainMoney(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// With amounts, an entry's Rate and Amount; both empty where its client has no rate.
QStringList amountFields(const ReportRow &row)
{
    if (!row.rateCents)
        return { QString(), QString() };
    return { plainMoney(*row.rateCents),
        plainMoney(amountCents(roundedQuarters(row.hours), *row.rateCents)) };
}

} // namespace

QByteArray reportCsv(const QVector<ReportRow> &rows, const QVector<EmployeeName> &employees,
    const ReportRequest &request)
{
    QHash<qint64, QString> names;
    for (const EmployeeName &employee : employees)
        names.insert(employee.id, employee.name);
    QString text
        = QStringLiteral("Client,Project,Task,Date,Start,End,Hours,RoundedHours,Employee,Billable");
    text += request.withAmounts ? QStringLiteral(",Rate,Amount\r\n") : QStringLiteral("\r\n");
    for (const qsizetype i : reportOrder(rows, request.byProject)) {
        const ReportRow &row = rows[i];
        QStringList fields = {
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
        if (request.withAmounts)
            fields += amountFields(row);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace tempolog
