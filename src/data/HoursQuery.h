#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tempolog {

class Database;
struct SelectionCondition;
struct TimesSelection;

// What one line of the hours list shows of its Times row.
struct HoursEntry {
    qint64 id = 0;
    std::optional<QDate> date;
    std::optional<double> hours;
    QString client;
};

// The entries of one fill of the hours list, in the list's order. Years of
// entries are normal, so a row holds its ID, day, hours and the index of its
// client name; each name is kept once however many rows name it.
class HoursEntries {
public:
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    qint64 idAt(int row) const { return m_rows[std::size_t(row)].id; }
    std::optional<double> hoursAt(int row) const;
    HoursEntry entryAt(int row) const;

    void append(const HoursEntry &entry);
    void replace(int row, const HoursEntry &entry);
    // Into ascending ID, the order in which the entries were recorded.
    void sortById();

private:
    struct Row {
        qint64 id = 0;
        QDate date; // invalid: none
        double hours = 0;
        bool hasHours = false;
        int client = 0; // index into m_clients
    };
    Row rowOf(const HoursEntry &entry);

    std::vector<Row> m_rows;
    QStringList m_clients;
    QHash<QString, int> m_clientIndex;
};

// The query the hours list runs for a selection, with its bound values.
SelectionCondition hoursQuery(const Database &db, const TimesSelection &selection);

// The Times rows the selection picks, by ascending ID: only the rows of the
// range are read, through the index on DateToday, in the index's order; they
// are put in ID order here, which costs far less than a sort in the query.
// Throws AppError.
HoursEntries readHoursEntries(const Database &db, const TimesSelection &selection);

} // namespace tempolog
