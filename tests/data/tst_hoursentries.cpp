// The hours list's read: the range's entries with their ID, day, hours and
// client, in the order they were recorded, on every store.
#include "data/Database.h"
#include "data/HoursQuery.h"
#include "data/TimesSelection.h"
#include "data/TimesTable.h"
#include "support/TestServer.h"

#include <QTest>

using namespace tempolog;

namespace {

qint64 addEntry(Database &db, const QString &client, QDate day, std::optional<double> hours)
{
    TimeEntry e;
    e.employeeId = 1;
    e.client = client;
    e.dateToday = day;
    e.start = QDateTime(day, QTime(9, 0));
    e.end = QDateTime(day, QTime(10, 0));
    e.hours = hours;
    return TimesTable::insert(db, e);
}

QStringList describe(const HoursEntries &entries, const QList<qint64> &ids)
{
    QStringList lines;
    for (int row = 0; row < entries.size(); ++row) {
        const HoursEntry e = entries.entryAt(row);
        lines.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(ids.indexOf(e.id))
                         .arg(e.client, e.date ? e.date->toString(Qt::ISODate) : "none",
                             e.hours ? QString::number(*e.hours) : "none"));
    }
    return lines;
}

} // namespace

class TestHoursEntries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRangesEntriesInRecordedOrder_data() { testing::addStoreColumn(); }
    void theRangesEntriesInRecordedOrder()
    {
        NEW_STORE(db);
        const QList<qint64> ids = {
            addEntry(*db, QStringLiteral("Baker"), QDate(2026, 12, 20), 1.25),
            addEntry(*db, QStringLiteral("Acme"), QDate(2026, 12, 5), std::nullopt),
            addEntry(*db, QStringLiteral("Acme"), QDate(2026, 11, 30), 2),
            addEntry(*db, QStringLiteral("Éclair"), QDate(2026, 12, 31), 0.5),
        };
        // A day written with a time after it still counts for its day.
        db->write(QStringLiteral("UPDATE Times SET DateToday = ? WHERE ID = ?"),
            { QStringLiteral("2026-12-31 23:30:00"), ids[3] });
        const TimesSelection december { QString(), false, std::nullopt,
            QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
            QDateTime(QDate(2026, 12, 31), QTime(12, 0)) };
        QCOMPARE(describe(readHoursEntries(*db, december), ids),
            QStringList({ "0 Baker 2026-12-20 1.25", "1 Acme 2026-12-05 none",
                "3 Éclair 2026-12-31 0.5" }));
    }
};

QTEST_GUILESS_MAIN(TestHoursEntries)
#include "tst_hoursentries.moc"
