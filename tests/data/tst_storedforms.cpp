/*
 * Checks the reading of stored days against a table of good and malformed values, and that a
 * written day reads back unchanged.
 */
#include "data/StoredForms.h"

#include <QTest>

using namespace tempolog;

// Stored days are read for every line of the hours list, digit by digit.
class StoredFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedDays_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("day"); // invalid: no day
        QTest::newRow("a date") << QVariant("1996-02-29") << QDate(1996, 2, 29);
        QTest::newRow("a moment where a date belongs")
            << QVariant("2026-12-18 16:50:07") << QDate(2026, 12, 18);
        QTest::newRow("no leap day in 1997") << QVariant("1997-02-29") << QDate();
        QTest::newRow("month 13") << QVariant("1996-13-01") << QDate();
        QTest::newRow("one-digit month") << QVariant("1996-2-29") << QDate();
        // A general number parser such as QString::toInt takes "+2" as 2, which would make this 9
        // February 1996.
        QTest::newRow("a sign inside") << QVariant("1996-+2-09") << QDate();
        QTest::newRow("letters") << QVariant("abcd-ef-gh") << QDate();
        QTest::newRow("empty text") << QVariant("") << QDate();
        QTest::newRow("null") << QVariant() << QDate();
    }
    void storedDays()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDate, day);
        // An empty result becomes an invalid QDate, which equals the QDate() of the rows without a
        // day.
        QCOMPARE(stored::toDate(stored).value_or(QDate()), day);
    }

    void writtenDaysReadBack()
    {
        const QDate day(2026, 7, 4);
        // Compared as optionals, so an empty result fails here.
        QCOMPARE(stored::toDate(stored::fromDate(day)), std::optional<QDate>(day));
    }
};

QTEST_APPLESS_MAIN(StoredFormsTest)
#include "tst_storedforms.moc"
