/*
 * Checks how a report's date choice becomes a start and an end. The current moment or day is
 * passed in by each test, so no result depends on the machine's clock. The table slots supply rows
 * to the test of the same name, which calls the function and compares its optional answer with the
 * row. Choices that name no days, and typed answers that are no date, have to come back empty.
 */
#include "reports/ReportRange.h"

#include <QTest>

using namespace tempolog;

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    // Time parts left out give midnight, the form in which the rows write the start of a day.
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

class TestReportRange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangeOfOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        // The options travel through the table as ints and are cast back in rangeOfOption, so the
        // column needs no meta type for RangeOption.
        const int today = int(RangeOption::Today), yesterday = int(RangeOption::Yesterday),
                  first = int(RangeOption::FirstToFifteenth),
                  second = int(RangeOption::SixteenthToEnd), month = int(RangeOption::CurrentMonth),
                  previous = int(RangeOption::PreviousMonth), year = int(RangeOption::CurrentYear),
                  previousYear = int(RangeOption::PreviousYear);
        // Going back from January has to change the year too: 31 January 1997 gives December 1996.
        QTest::newRow("previous month across the year end")
            << previous << at(1997, 1, 31, 10) << at(1996, 12, 1) << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("previous month of March in a leap year")
            << previous << at(1996, 3, 5) << at(1996, 2, 1) << at(1996, 2, 29, 23, 59, 59);
        QTest::newRow("current month in December")
            << month << at(1996, 12, 9, 8) << at(1996, 12, 1) << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("16th to end in December")
            << second << at(1996, 12, 9, 8) << at(1996, 12, 16) << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("16th to end of February 1996")
            << second << at(1996, 2, 3) << at(1996, 2, 16) << at(1996, 2, 29, 23, 59, 59);
        // The end is that of the month, 28 February, although now is already the 20th.
        QTest::newRow("16th to end of February 1997")
            << second << at(1997, 2, 20) << at(1997, 2, 16) << at(1997, 2, 28, 23, 59, 59);
        QTest::newRow("first to 15th")
            << first << at(1996, 7, 30, 17) << at(1996, 7, 1) << at(1996, 7, 15, 23, 59, 59);
        // Of the options in this table only Today ends at the given moment; the others run to
        // 23:59:59 of their last day.
        QTest::newRow("today at 14:30 ends now")
            << today << at(1996, 7, 4, 14, 30) << at(1996, 7, 4) << at(1996, 7, 4, 14, 30);
        QTest::newRow("yesterday on New Year's Day")
            << yesterday << at(1997, 1, 1, 9) << at(1996, 12, 31) << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("yesterday on 1 March 1996")
            << yesterday << at(1996, 3, 1, 9) << at(1996, 2, 29) << at(1996, 2, 29, 23, 59, 59);
        QTest::newRow("this year on its last second")
            << year << at(1996, 12, 31, 23, 59, 59) << at(1996, 1, 1)
            << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("this year on New Year's Day")
            << year << at(1997, 1, 1) << at(1997, 1, 1) << at(1997, 12, 31, 23, 59, 59);
        QTest::newRow("the year before, on New Year's Day")
            << previousYear << at(1997, 1, 1) << at(1996, 1, 1) << at(1996, 12, 31, 23, 59, 59);
        QTest::newRow("the year before, on New Year's Eve")
            << previousYear << at(1996, 12, 31, 23, 59, 59) << at(1995, 1, 1)
            << at(1995, 12, 31, 23, 59, 59);
    }
    void rangeOfOption()
    {
        QFETCH(int, option);
        QFETCH(QDateTime, now);
        const std::optional<ReportRange> range = rangeFor(RangeOption(option), now);
        // QVERIFY leaves the function on failure, so the range is not dereferenced when empty.
        QVERIFY(range);
        QTEST(range->start, "start");
        QTEST(range->end, "end");
    }

    void noRangeWithoutDays()
    {
        QVERIFY(!rangeFor(RangeOption::None, at(1996, 7, 4)));
        QVERIFY(!rangeFor(RangeOption::Other, at(1996, 7, 4)));
        QVERIFY(!rangeFor(RangeOption::AllEntries, at(1996, 7, 4)));
    }

    void answersOfOther_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QDate>("day"); // invalid: no date
        // The missing year comes from the reference day in answersOfOther, 18 September 1996.
        QTest::newRow("month and day: this year") << "7/4" << QDate(1996, 7, 4);
        QTest::newRow("two-digit year") << "7/10/96" << QDate(1996, 7, 10);
        QTest::newRow("four-digit year") << "12/31/1995" << QDate(1995, 12, 31);
        QTest::newRow("time of day dropped") << "7/4/96 3:15 PM" << QDate(1996, 7, 4);
        QTest::newRow("empty (Cancel)") << "" << QDate();
        // 30 February has to be refused, not rolled over into March.
        QTest::newRow("no such day") << "2/30" << QDate();
        QTest::newRow("words") << "next week" << QDate();
    }
    void answersOfOther()
    {
        QFETCH(QString, answer);
        QFETCH(QDate, day);
        const std::optional<QDate> read = answerDay(answer, QDate(1996, 9, 18));
        // An empty answer becomes an invalid QDate, which equals the QDate() of the rows without a
        // date.
        QCOMPARE(read.value_or(QDate()), day);
    }

    void otherCoversWholeDays()
    {
        // Both days count in full: 4 July from midnight, 10 July to its last second, seven days in
        // all.
        QCOMPARE(otherRange(QDate(1996, 7, 4), QDate(1996, 7, 10)),
            (ReportRange { at(1996, 7, 4), at(1996, 7, 10, 23, 59, 59) }));
    }
};

QTEST_APPLESS_MAIN(TestReportRange)
#include "tst_reportrange.moc"
