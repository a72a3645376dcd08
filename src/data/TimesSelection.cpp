#include "data/TimesSelection.h"

#include "data/Database.h"
#include "data/StoredForms.h"

namespace tempolog {

SelectionCondition conditionFor(const TimesSelection &selection)
{
    SelectionCondition c;
    c.sql = QStringLiteral("DateToday >= ? AND DateToday < ?");
    c.values = { stored::fromDate(selection.start.date()),
        stored::fromDate(selection.end.date().addDays(1)) };
    if (selection.employeeId) {
        c.sql += QStringLiteral(" AND EmployeeID = ?");
        c.values.append(*selection.employeeId);
    }
    if (selection.billableOnly)
        c.sql += QStringLiteral(" AND Billable <> 0");
    if (!selection.client.isEmpty()) {
        // The client in any case. A row another program added may have no
        // key yet (the window program fills it in at its next open, a reader
        // never writes): its name's key stands in. Each part can be served by
        // the index on ClientKey.
        c.sql += QStringLiteral(
            " AND (ClientKey = client_key(?) OR ((ClientKey IS NULL OR ClientKey = '')"
            " AND client_key(Client) = client_key(?)))");
        c.values.append(selection.client);
        c.values.append(selection.client);
    }
    return c;
}

QString timesByDay(const Database &db)
{
    if (!db.engine().isFile())
        return QStringLiteral("Times");
    // SQLite refuses a statement whose INDEXED BY names a missing index, so its existence is
    // checked first.
    const QVariant found = db.scalar(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'TimesByDate'"));
    return found.isValid() ? QStringLiteral("Times INDEXED BY TimesByDate")
                           : QStringLiteral("Times");
}

} // namespace tempolog
