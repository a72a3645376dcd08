/*
 * Builds the hours list's query and packs its rows compactly. readHoursEntries walks the result
 * once, appends each row and sorts at the end; entryAt later joins a row with its client name
 * again.
 */
#include "data/HoursQuery.h"

#include "data/Database.h"
#include "data/RowReader.h"
#include "data/StoredForms.h"
#include "data/TimesSelection.h"

#include <algorithm>

namespace tempolog {

// The row must be from 0 to size() - 1, as for entryAt and replace.
std::optional<double> HoursEntries::hoursAt(int row) const
{
    const Row &r = m_rows[std::size_t(row)];
    return r.hasHours ? std::optional<double>(r.hours) : std::nullopt;
}

HoursEntry HoursEntries::entryAt(int row) const
{
    const Row &r = m_rows[std::size_t(row)];
    return { r.id, r.date.isValid() ? std::optional<QDate>(r.date) : std::nullopt, hoursAt(row),
        m_clients[r.client] };
}

// Clients Acme, Bolt, Acme get the indexes 0, 1, 0. Names are only ever added, so replacing a
// row's client leaves the indexes in other rows valid.
HoursEntries::Row HoursEntries::rowOf(const HoursEntry &entry)
{
    auto found = m_clientIndex.constFind(entry.client);
    if (found == m_clientIndex.constEnd()) {
        found = m_clientIndex.insert(entry.client, int(m_clients.size()));
        m_clients.append(entry.client);
    }
    // Missing hours are kept as 0 with hasHours false, which tells them from a recorded 0.
    return { entry.id, entry.date.value_or(QDate()), entry.hours.value_or(0),
        entry.hours.has_value(), *found };
}

void HoursEntries::append(const HoursEntry &entry)
{
    m_rows.push_back(rowOf(entry));
}

// The row keeps its place: an entry with another ID is not moved into order.
void HoursEntries::replace(int row, const HoursEntry &entry)
{
    m_rows[std::size_t(row)] = rowOf(entry);
}

void HoursEntries::sortById()
{
    std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
}

SelectionCondition hoursQuery(const Database &db, const TimesSelection &selection)
{
    SelectionCondition condition = conditionFor(selection);
    // readHoursEntries reads these columns by position, 0 to 3, so their order must change in both
    // places. The condition's bound values stay as they are, since the text around it adds no
    // placeholder of its own.
    condition.sql = QStringLiteral("SELECT ID, DateToday, Hours, Client FROM %1 WHERE %2")
                        .arg(timesByDay(db), condition.sql);
    return condition;
}

HoursEntries readHoursEntries(const Database &db, const TimesSelection &selection)
{
    const SelectionCondition query = hoursQuery(db, selection);
    // The store's own reader: years of entries through the SQL module's
    // variants cost more than the query.
    const std::unique_ptr<RowReader> rows = readRows(db, query.sql, query.values);
    HoursEntries entries;
    while (rows->next()) {
        const std::optional<QDate> day
            = rows->isNull(1) ? std::nullopt : stored::toDate(QString::fromUtf8(rows->text(1)));
        entries.append({ rows->integer(0), day,
            rows->isNull(2) ? std::nullopt : std::optional<double>(rows->number(2)),
            QString::fromUtf8(rows->text(3)) });
    }
    entries.sortById();
    return entries;
}

} // namespace tempolog
