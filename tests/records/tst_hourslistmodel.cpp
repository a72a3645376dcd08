#include "records/HoursListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using tempolog::HoursEntries;
using tempolog::HoursEntry;
using tempolog::HoursListModel;

namespace {

const QDate kDay(2026, 12, 18);

// Three entries, the first two of one client: its name is kept once.
HoursEntries threeEntries()
{
    HoursEntries entries;
    entries.append({ 11, kDay, 1.5, QStringLiteral("Acme") });
    entries.append({ 12, kDay, 0.25, QStringLiteral("Acme") });
    entries.append({ 13, std::nullopt, std::nullopt, QStringLiteral("Beta") });
    return entries;
}

QStringList linesOf(const HoursListModel &model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines << model.data(model.index(row)).toString();
    return lines;
}

} // namespace

class HoursListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each line is made from its entry when asked for; an entry without a day
    // or hours shows blanks there, and the model answers only for its lines.
    void linesOfTheEntries()
    {
        HoursListModel model;
        QAbstractItemModelTester tester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEntries(threeEntries());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(linesOf(model),
            (QStringList { QStringLiteral("12/18/26    1.50\t Acme"),
                QStringLiteral("12/18/26    0.25\t Acme"), QStringLiteral("    \t Beta") }));
        QCOMPARE(model.data(model.index(0), Qt::EditRole), QVariant());
        QCOMPARE(model.data(model.index(3)), QVariant());
        QCOMPARE(model.rowCount(model.index(0)), 0);
    }

    // A line shown afresh changes that line alone, also where its client was
    // shared with another line, and the view is told which line changed.
    void replacedEntryChangesItsLineOnly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("a shared client renamed on one line")
            << 0 << QStringLiteral("Acme Corp")
            << QStringList { QStringLiteral("12/18/26    2.00\t Acme Corp"),
                   QStringLiteral("12/18/26    0.25\t Acme"), QStringLiteral("    \t Beta") };
        QTest::newRow("the last line to another listed client")
            << 2 << QStringLiteral("Acme")
            << QStringList { QStringLiteral("12/18/26    1.50\t Acme"),
                   QStringLiteral("12/18/26    0.25\t Acme"),
                   QStringLiteral("12/18/26    2.00\t Acme") };
    }

    void replacedEntryChangesItsLineOnly()
    {
        QFETCH(int, row);
        QFETCH(QString, client);
        HoursListModel model;
        QAbstractItemModelTester tester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEntries(threeEntries());
        QSignalSpy changed(&model, &HoursListModel::dataChanged);
        model.replaceEntry(row, { model.entries().idAt(row), kDay, 2.0, client });
        QTEST(linesOf(model), "lines");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), row);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), row);
        QCOMPARE(model.entries().idAt(row), qint64(11 + row));
    }

    // A new fill replaces the lines whole, an empty one leaves none.
    void newFillReplacesTheLines()
    {
        HoursListModel model;
        QAbstractItemModelTester tester(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEntries(threeEntries());
        QSignalSpy reset(&model, &HoursListModel::modelReset);
        model.setEntries(HoursEntries());
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(linesOf(model).isEmpty());
    }
};

QTEST_GUILESS_MAIN(HoursListModelTest)
#include "tst_hourslistmodel.moc"
