// The picture of the hours: its bars, per day or per week, add up to the
// report's total.
#include "reports/HoursChart.h"

#include <QTest>

using namespace tempolog;

namespace {

const QDateTime kMoment(QDate(2027, 3, 1), QTime(9, 0));

ReportRequest rangeOf(const QDate &first, const QDate &last)
{
    ReportRequest request;
    request.selection.start = QDateTime(first, QTime(0, 0));
    request.selection.end = QDateTime(last, QTime(23, 59, 59));
    return request;
}

// Every day of the range, three entries a day under clients in the report's
// order (one spelt two ways), with hours that round up, down and exactly.
QVector<ReportRow> rowsOver(const QDate &first, const QDate &last)
{
    const double hours[] = { 0.12, 0.13, 2.37, 2.38, 1.0, 7.874 };
    QVector<ReportRow> rows;
    int n = 0;
    for (const QString &client :
        { QStringLiteral("Acme"), QStringLiteral("Birch"), QStringLiteral("Zed & <Co>") }) {
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const QString spelt
                = (n % 2 && client == QLatin1String("Acme")) ? client.toUpper() : client;
            rows.append({ spelt, QStringLiteral("P"), QStringLiteral("T"), day, QTime(9, 0),
                QTime(10, 0), hours[n++ % 6] });
        }
    }
    return rows;
}

// The total as the report's last sum line shows it, in quarters.
qint64 reportTotalQuarters(const Report &report)
{
    for (const ReportLine &line : report.lines)
        if (line.kind == ReportLineKind::Total)
            return qRound64(
                line.text.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().toDouble() * 4);
    return -1;
}

} // namespace

class TestHoursChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barsAddUpToTheReportTotal_data();
    void barsAddUpToTheReportTotal();
    void noEntriesNoClients();
};

void TestHoursChart::barsAddUpToTheReportTotal_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("byWeek");
    QTest::addColumn<int>("barCount");
    QTest::addColumn<QDate>("newYearsBar"); // where January 1, 2027 is counted

    QTest::newRow("a few days") << QDate(2026, 12, 30) << QDate(2027, 1, 2) << false << 4
                                << QDate(2027, 1, 1);
    // November 1 to January 1: 62 days, still a bar a day.
    QTest::newRow("62 days") << QDate(2026, 11, 1) << QDate(2027, 1, 1) << false << 62
                             << QDate(2027, 1, 1);
    // One more day: weeks, the first one starting on the range's first day
    // (a Sunday), then every Monday.
    QTest::newRow("63 days: weeks")
        << QDate(2026, 11, 1) << QDate(2027, 1, 2) << true << 10 << QDate(2026, 12, 28);
    QTest::newRow("weeks across the new year")
        << QDate(2026, 12, 1) << QDate(2027, 2, 28) << true << 13 << QDate(2026, 12, 28);
}

void TestHoursChart::barsAddUpToTheReportTotal()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, byWeek);
    QFETCH(int, barCount);
    QFETCH(QDate, newYearsBar);

    const ReportRequest request = rangeOf(first, last);
    const QVector<ReportRow> rows = rowsOver(first, last);
    const Report report = buildReport(request, kMoment, rows);
    const HoursChart chart = hoursChart(request, report, rows);

    QCOMPARE(chart.byWeek, byWeek);
    QCOMPARE(chart.bars.size(), barCount);
    QCOMPARE(chart.bars.first(), first);
    QCOMPARE(chart.title, report.lines[2].text);
    QStringList names;
    qint64 barsSum = 0;
    for (const ChartClient &client : chart.clients) {
        names.append(client.name);
        QCOMPARE(client.quarters.size(), barCount);
        qint64 clientSum = 0;
        for (qint64 quarters : client.quarters)
            clientSum += quarters;
        QCOMPARE(clientSum, client.totalQuarters);
        barsSum += clientSum;
    }
    QCOMPARE(names,
        QStringList(
            { QStringLiteral("Acme"), QStringLiteral("Birch"), QStringLiteral("Zed & <Co>") }));
    QCOMPARE(barsSum, reportTotalQuarters(report));
    QCOMPARE(chart.totalQuarters(), barsSum);

    // New Year's Day of Birch alone, in the bar that holds it.
    const qsizetype bar = chart.bars.indexOf(newYearsBar);
    QVERIFY(bar >= 0);
    ReportRow newYear = rows.first();
    newYear.client = QStringLiteral("Birch");
    newYear.date = QDate(2027, 1, 1);
    newYear.hours = 1.13;
    const HoursChart one
        = hoursChart(request, buildReport(request, kMoment, { newYear }), { newYear });
    QCOMPARE(one.clients.size(), 1);
    QCOMPARE(one.clients[0].quarters[bar], qint64(5));
}

void TestHoursChart::noEntriesNoClients()
{
    const ReportRequest request = rangeOf(QDate(2027, 1, 1), QDate(2027, 1, 31));
    const HoursChart chart = hoursChart(request, buildReport(request, kMoment, {}), {});
    QCOMPARE(chart.bars.size(), 31);
    QVERIFY(chart.clients.isEmpty());
    QCOMPARE(chart.totalQuarters(), qint64(0));
}

QTEST_GUILESS_MAIN(TestHoursChart)
#include "tst_hourschart.moc"
