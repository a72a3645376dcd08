#pragma once

#include "data/ReportRows.h"
#include "reports/ReportRequest.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVector>

namespace tempolog {

// What each line of the report is; the viewer styles lines by their kind.
enum class ReportLineKind {
    Title,
    Rule,
    Range,
    PrintDate,
    Heading,
    Detail,
    ProjectSubtotal, // within a client, after each of its projects
    Subtotal,
    Total,
    Note, // after the total: the clients a report with amounts has no rate for
    Empty
};

struct ReportLine {
    ReportLineKind kind;
    QString text; // without the marker and the line break
};

// The hours report: a plain-text table in fixed columns for a fixed-pitch
// font, one client after another with its subtotal, then the total.
struct Report {
    QVector<ReportLine> lines;

    // The text as it is built: every line ends with CR LF, and every subtotal
    // and total line starts with the marker "#", which tells it from a "#"
    // inside a client, project or task.
    QString markedText() const;
    // The text as the viewer shows it: no markers, lines ended by `lineEnd`.
    QString shownText(const QString &lineEnd = QStringLiteral("\r\n")) const;
    // Where the print date stands in the text (line breaks count as two
    // characters), and its length.
    qsizetype printDateStart() const;
    qsizetype printDateLength() const;
};

inline const QString kReportTitle = QStringLiteral("Tempolog 96");
inline const QString kRangeLead = QStringLiteral("Task Hours: ");
inline const QString kReportMarker = QStringLiteral("#");
inline const QString kNoRateNote
    = QStringLiteral("No amount for these clients, who have no hourly rate:");

// Builds the report of the rows (as reportRows gives them) for the request,
// printed at `moment`. Dates in the detail lines are in the shown form of `locale`
// (formats::datePattern), which always leaves a blank before the start time.
// A subtotal names its client as the Clients table holds it, or, where the
// client is gone, as the client's first row does.
// Nothing is cut from a name or a number: an over-long client or employee
// name, or 100 hours and more, makes its line longer than the others.
// With amounts, each line gains the columns Rate and Amount (an entry's
// amount is its rounded hours times its client's rate, to the cent; a sum's
// is the sum of its entries'), and the clients without a rate are named in
// a note after the total. By project, a client's entries come project by
// project (in any case one project), each followed by its subtotal.
// The rows' indexes in the order the report lists them: as reportRows gives
// them, or by project within each client.
QVector<qsizetype> reportOrder(const QVector<ReportRow> &rows, bool byProject);

Report buildReport(const ReportRequest &request, const QDateTime &moment,
    const QVector<ReportRow> &rows, const QLocale &locale = QLocale());

} // namespace tempolog
