// The rows the report reads: the selection's entries only, ordered by
// client as the store compares names, then by date and start.
#include "data/ReportRows.h"
#include "reports/Report.h"
#include "reports/ReportFixture.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QFile>
#include <QTest>

// Lets TimesSelection be a column in selection_data and be fetched in selection. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(tempolog::TimesSelection)

using namespace tempolog;
using testing::addEntry;
using testing::Entry;

namespace {

// Mid-month, so that the day before and the day after still lie inside december().
const QDate kDay(2026, 12, 14);

TimesSelection december()
{
    // Only the range is set. The other criteria keep their defaults, and selection_data changes
    // them one at a time on copies.
    TimesSelection s;
    s.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    s.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return s;
}

QStringList describe(const QVector<ReportRow> &rows)
{
    QStringList result;
    // Client, date and start are enough to tell the entries of these tests apart. Date and start
    // are dereferenced unchecked, so a row lacking either must not come here;
    // storedFormsOfOtherPrograms compares the fields directly for that reason.
    for (const ReportRow &r : rows)
        result.append(QStringLiteral("%1 %2 %3")
                          .arg(r.client, r.date->toString("MM-dd"), r.start->toString("HH:mm")));
    return result;
}

} // namespace

class TestReportRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderedByClientIgnoringCaseThenDateAndStart_data() { testing::addStoreColumn(); }
    void orderedByClientIgnoringCaseThenDateAndStart();
    void subtotalsNameTheClientAsListed_data() { testing::addStoreColumn(); }
    void subtotalsNameTheClientAsListed();
    void selection_data();
    void selection();
    void readsAFileWithoutTheDateIndex();
    void storedFormsOfOtherPrograms();
    void fileGoneIsReported();
};

void TestReportRows::orderedByClientIgnoringCaseThenDateAndStart()
{
    NEW_STORE(store_);
    Database &db = *store_;
    // The entries go in out of order, so the order of insertion cannot pass for the sorted one.
    // The three spellings of Acme have to sort as one client: 12-14 09:00, 12-14 10:00, then 12-15
    // 08:00. A comparison by case would put ACME first.
    addEntry(db, { "baker", kDay, QTime(9, 0), QTime(10, 0) });
    addEntry(db, { "Acme", kDay.addDays(1), QTime(8, 0), QTime(9, 0) });
    addEntry(db, { "ACME", kDay, QTime(10, 0), QTime(11, 0) });
    addEntry(db, { "éMILE", kDay, QTime(7, 0), QTime(8, 0) });
    addEntry(db, { "acme", kDay, QTime(9, 0), QTime(10, 0) });
    addEntry(db, { "Zed", kDay, QTime(8, 0), QTime(9, 0) });
    addEntry(db, { "Émile", kDay.addDays(-1), QTime(15, 0), QTime(16, 0) });
    // The client outranks the date: Émile on 12-13 has the earliest day of all, yet follows Zed on
    // 12-14. The accented letter sorts after Z, not beside E.
    QCOMPARE(describe(reportRows(db, december())),
        QStringList({ "acme 12-14 09:00", "ACME 12-14 10:00", "Acme 12-15 08:00",
            "baker 12-14 09:00", "Zed 12-14 08:00", "Émile 12-13 15:00", "éMILE 12-14 07:00" }));
}

// A client spelt in several cases is labelled as the Clients table holds it;
// one that is gone, as its first row names it.
void TestReportRows::subtotalsNameTheClientAsListed()
{
    NEW_STORE(store_);
    Database &db = *store_;
    // The listed spelling, Acme, is used by neither entry, so the label can only come from the
    // Clients table.
    testing::addClient(db, QStringLiteral("Acme"));
    addEntry(db, { "ACME", kDay, QTime(9, 0), QTime(10, 0) });
    addEntry(db, { "acme", kDay, QTime(11, 0), QTime(12, 0) });
    // This client is never added to the table. Its 09:00 row sorts first and so lends its spelling
    // to the subtotal of both hours.
    addEntry(db, { "GONE Co", kDay, QTime(9, 0), QTime(10, 0) });
    addEntry(db, { "gone co", kDay, QTime(11, 0), QTime(12, 0) });

    QStringList subtotals;
    // Only the subtotal lines matter, and trimming them leaves their indentation out of the
    // comparison.
    for (const ReportLine &line : buildReport({}, {}, reportRows(db, december())).lines)
        if (line.kind == ReportLineKind::Subtotal)
            subtotals.append(line.text.trimmed());
    QCOMPARE(subtotals, QStringList({ "Acme:    2.00", "GONE Co:    2.00" }));
}

void TestReportRows::selection_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<TimesSelection>("selection");
    QTest::addColumn<QStringList>("rows");
    // Each selection is repeated for each store with the same expected rows, so the stores have to
    // agree.
    for (const QString &store : testing::stores()) {
        testing::storeRow(store, "the range, both days included")
            << december()
            << QStringList({ "Acme 12-01 08:00", "Acme 12-31 23:00", "Baker 12-14 09:00",
                   "Baker 12-14 10:00" });
        // Drops the Baker entry at 10:00, the one that selection() marks as not billable.
        TimesSelection billable = december();
        billable.billableOnly = true;
        testing::storeRow(store, "billable only")
            << billable
            << QStringList({ "Acme 12-01 08:00", "Acme 12-31 23:00", "Baker 12-14 09:00" });
        // Only that same Baker entry belongs to employee 2.
        TimesSelection employee = december();
        employee.employeeId = 2;
        testing::storeRow(store, "one employee")
            << employee << QStringList({ "Baker 12-14 10:00" });
        TimesSelection client = december();
        client.client = QStringLiteral("Baker");
        testing::storeRow(store, "one client")
            << client << QStringList({ "Baker 12-14 09:00", "Baker 12-14 10:00" });
        // Today ends now, and an entry of today started later is still today's.
        TimesSelection today;
        // The end is 14:30 and the expected entry starts at 23:00, so the end has to limit the
        // rows by its day and not by its time.
        today.start = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        today.end = QDateTime(QDate(2026, 12, 31), QTime(14, 30));
        testing::storeRow(store, "today until now") << today << QStringList({ "Acme 12-31 23:00" });
    }
}

void TestReportRows::selection()
{
    QFETCH(TimesSelection, selection);
    NEW_STORE(store_);
    Database &db = *store_;
    // The first four entries sit on both sides of the range's edges: 30 November and 1 January
    // have to stay out, 1 and 31 December have to come in.
    addEntry(db, { "Acme", QDate(2026, 11, 30), QTime(23, 0), QTime(23, 30) });
    addEntry(db, { "Acme", QDate(2026, 12, 1), QTime(8, 0), QTime(9, 0) });
    addEntry(db, { "Acme", QDate(2026, 12, 31), QTime(23, 0), QTime(23, 50) });
    addEntry(db, { "Acme", QDate(2027, 1, 1), QTime(0, 0), QTime(1, 0) });
    addEntry(db, { "Baker", kDay, QTime(9, 0), QTime(10, 0) });
    // Differs from the other Baker entry in being unbilled and in its employee, so one entry
    // serves both the billable and the employee rows.
    Entry unbilled { "Baker", kDay, QTime(10, 0), QTime(11, 0) };
    unbilled.billable = false;
    unbilled.employeeId = 2;
    addEntry(db, unbilled);
    QTEST(describe(reportRows(db, selection)), "rows");
}

void TestReportRows::readsAFileWithoutTheDateIndex()
{
    testing::TestEnvironment env;
    Database &db = env.context().db();
    addEntry(db, { "Acme", kDay, QTime(9, 0), QTime(10, 0) });
    // A file may lack this index, so reading may not depend on its being there.
    db.write(QStringLiteral("DROP INDEX TimesByDate"));
    QCOMPARE(describe(reportRows(db, december())), QStringList({ "Acme 12-14 09:00" }));
}

void TestReportRows::storedFormsOfOtherPrograms()
{
    testing::TestEnvironment env;
    Database &db = env.context().db();
    // Raw SQL puts in text as another program might leave it: a date with a time part, a start
    // without seconds, a start that is no time, and missing values.
    db.write(
        QStringLiteral("INSERT INTO Times (Client, DateToday, [Start Time], [End Time], Hours) "
                       "VALUES ('Acme', '2026-12-14 00:00:00', '2026-12-14 09:05', "
                       "'2026-12-14 12:30:59', NULL), "
                       "('Baker', '2026-12-15', 'not a time', NULL, 2.5)"));
    const QVector<ReportRow> rows = reportRows(db, december());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].date, std::optional<QDate>(kDay));
    QCOMPARE(rows[0].start, std::optional<QTime>(QTime(9, 5)));
    QCOMPARE(rows[0].end, std::optional<QTime>(QTime(12, 30, 59)));
    // Missing hours read as zero; they are not worked out from 09:05 and 12:30:59.
    QCOMPARE(rows[0].hours, 0.0);
    // A start that cannot be read and a missing end both come back empty, while the row itself and
    // its 2.5 hours are kept.
    QCOMPARE(rows[1].start, std::nullopt);
    QCOMPARE(rows[1].end, std::nullopt);
    QCOMPARE(rows[1].hours, 2.5);
}

void TestReportRows::fileGoneIsReported()
{
    testing::TestEnvironment env;
    const Database &db = env.context().db();
    QVERIFY(QFile::remove(env.databasePath())); // moved away while the program runs
    try {
        reportRows(db, december());
        // Reached only when nothing was thrown: an empty list would be as wrong as rows, since it
        // would look like a month without entries.
        QFAIL("the rows of a missing file were read");
    } catch (const AppError &error) {
        QCOMPARE(error.code(), ErrorCode::CannotOpen);
    }
}

QTEST_GUILESS_MAIN(TestReportRows)
#include "tst_reportrows.moc"
