// The report's text, built from rows as the query hands them over, and the
// quarter-hour rounding of each entry.
#include "common/Formats.h"
#include "reports/QuarterHours.h"
#include "reports/Report.h"

#include <QTest>

using namespace tempolog;

// The data tables below keep requests and rows as columns, and Qt Test stores a column's values
// through the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(tempolog::ReportRequest)
Q_DECLARE_METATYPE(QVector<tempolog::ReportRow>)

namespace {

// Passed to buildReport so that the date column has the same form on every machine, whatever its
// own settings.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
// Printed on Friday, December 18, 2026.
const QDateTime kMoment(QDate(2026, 12, 18), QTime(16, 40));
// As wide as the heading line: 70 characters, from the C of Client to the last letter of Hours.
// printDatePlace counts on this width too.
const QString kRule(70, QLatin1Char('_'));

// Leaves what follows the hours in ReportRow at its defaults, which means no hourly rate and no
// name from the Clients table. rated() and listedAs() add those.
ReportRow row(const QString &client, const QString &project, const QString &task, QDate date,
    QTime start, QTime end, double hours)
{
    return ReportRow { client, project, task, date, start, end, hours };
}

// Works on its own copy and returns it, so it can be wrapped around row() inside a list. The name
// given here labels the client's sum line, while the detail line keeps the spelling in row.client.
ReportRow listedAs(ReportRow row, const QString &clientAsListed)
{
    row.clientAsListed = clientAsListed;
    return row;
}

ReportRow rated(ReportRow row, qint64 rateCents)
{
    row.rateCents = rateCents;
    return row;
}

// The last second of the 31st is the end, so the whole last day is in the range. The heading built
// from it names both days and the year once.
ReportRequest monthOfDecember()
{
    ReportRequest r;
    r.selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    r.selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return r;
}

// The six lines before the first entry. Other tests rely on their number: lines.at(2) is the range
// and lines.at(6) the first line after the heading.
QStringList head(const QString &rangeLine)
{
    return { QStringLiteral("Tempolog 96"), kRule, rangeLine, QStringLiteral("18-December-26"),
        kRule,
        QStringLiteral("Client      Project   Task          Date      Start      End     Hours") };
}

const QString kDecemberHeading = QStringLiteral("Task Hours: December 1 to December 31, 2026");

// With amounts, the rules run over the two columns more.
QStringList headWithAmounts()
{
    // The rate column adds 12 characters and the amount column 13, so 70 becomes 95.
    const QString rule(95, QLatin1Char('_'));
    return { QStringLiteral("Tempolog 96"), rule, kDecemberHeading,
        QStringLiteral("18-December-26"), rule,
        QStringLiteral("Client      Project   Task          Date      Start      End     Hours"
                       "        Rate       Amount") };
}

// Every line gets its line end, the last one too, and an empty string becomes a bare CRLF. This is
// the form in which markedText() gives the report.
QString crlfLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace

class TestReportBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rounding_data();
    void rounding();
    void wholeText_data();
    void wholeText();
    void heading_data();
    void heading();
    void printDatePlace();
    void markersOnlyOnSumLines();
    void shownTextDropsMarkers();
    void dateColumnNeverCut_data();
    void dateColumnNeverCut();
};

// Hours go to the nearest quarter, and an exact eighth goes up. The pairs 0.12 and 0.13, 2.37 and
// 2.38, 1.62 and 1.63, 0.87 and 0.88 lie on the two sides of an eighth: 0.12 is 0.48 quarters and
// falls to 0, 0.13 is 0.52 quarters and rises to 1.
void TestReportBuilder::rounding_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("rounded");
    QTest::newRow("0.12") << 0.12 << 0.0;
    QTest::newRow("0.13") << 0.13 << 0.25;
    QTest::newRow("0.92") << 0.92 << 1.0;
    QTest::newRow("1.10") << 1.10 << 1.0;
    QTest::newRow("2.37") << 2.37 << 2.25;
    QTest::newRow("2.38") << 2.38 << 2.5;
    QTest::newRow("3.00") << 3.00 << 3.0;
    QTest::newRow("1.63") << 1.63 << 1.75;
    QTest::newRow("1.62") << 1.62 << 1.5;
    QTest::newRow("0.87") << 0.87 << 0.75;
    QTest::newRow("0.88") << 0.88 << 1.0;
    QTest::newRow("exact eighth") << 0.125 << 0.25;
    // Values another program computed in binary, a hair off the decimal.
    QTest::newRow("0.1*30") << 0.1 * 30 << 3.0;
    QTest::newRow("2.38 - 1e-13") << 2.38 - 1e-13 << 2.5;
    // In binary the four terms add up to a hair under 1, so the difference is a hair under an
    // eighth. Multiplying by 4 and rounding would give 0; the entry must still count as an eighth
    // and rise to 0.25.
    QTest::newRow("0.7+0.1+0.1+0.1-0.875") << (0.7 + 0.1 + 0.1 + 0.1) - 0.875 << 0.25;
    QTest::newRow("100 hours") << 100.4 << 100.5;
    // Already a whole number of quarters, so this row tells that the sign is kept, not which way a
    // negative eighth goes.
    QTest::newRow("negative") << -0.5 << -0.5;
    QTest::newRow("zero") << 0.0 << 0.0;
}

void TestReportBuilder::rounding()
{
    QFETCH(double, hours);
    // roundedQuarters counts quarters and quartersToHours turns the count back into hours: 0.92 is
    // 3.68 quarters, so 4, so 1.0. Quarters are exact in binary, so the comparison has no rounding
    // error of its own.
    QTEST(quartersToHours(roundedQuarters(hours)), "rounded");
}

// Each case gives a request, its rows and the complete text expected, head included, so a shift of
// one blank fails. The lines starting with "#" at the left edge are mostly sums: the mark is put
// there by markedText() and takes no column of the report.
void TestReportBuilder::wholeText_data()
{
    QTest::addColumn<ReportRequest>("request");
    QTest::addColumn<QVector<ReportRow>>("rows");
    QTest::addColumn<QStringList>("lines");

    const QDate d14(2026, 12, 14);
    // Entries are rounded before they are added: 3.42 and 1.17 become 3.50 and 1.25, together
    // 4.75. Rounding the sum 4.59 would give 4.50. Baker's 0.12 rounds to nothing, yet the entry
    // and its subtotal are still printed.
    QTest::newRow("Acme, Acme, Baker")
        << monthOfDecember()
        << QVector<ReportRow> { row("Acme", "Audit", "Ledger", d14, QTime(9, 5), QTime(12, 30),
                                    3.42),
               row("Acme", "Audit", "Review", d14, QTime(13, 0), QTime(14, 10), 1.17),
               row("Baker", "Taxes", "Forms", d14.addDays(1), QTime(8, 0), QTime(8, 7), 0.12) }
        << head(kDecemberHeading)
            + QStringList {
                  "Acme        Audit     Ledger       12/14/26   9:05a    12:30p     3.50",
                  "Acme        Audit     Review       12/14/26   1:00p     2:10p     1.25",
                  "#                                                         Acme:    4.75", "",
                  "Baker       Taxes     Forms        12/15/26   8:00a     8:07a     0.00",
                  "#                                                        Baker:    0.00", "",
                  "#                                                        Total:    4.75", ""
              };

    // The client column is 12 wide and its last place stays blank, which leaves 11 letters. The
    // subtotal line has room for the whole name.
    QTest::newRow("a 14-character client cut to 11 in its lines")
        << monthOfDecember()
        << QVector<ReportRow> { row("Northwind Ltd.", "Web", "Hosting", QDate(2026, 12, 1),
               QTime(10, 0), QTime(11, 0), 1.0) }
        << head(kDecemberHeading)
            + QStringList {
                  "Northwind L Web       Hosting      12/1/26   10:00a    11:00a     1.00",
                  "#                                               Northwind Ltd.:    1.00", "",
                  "#                                                        Total:    1.00", ""
              };

    // Acme's project "web" is its "Web" in another case; Audit comes first.
    ReportRequest byProject = monthOfDecember();
    byProject.byProject = true;
    // Acme's projects are deliberately out of order, and the two spellings of one project are
    // apart. The report has to sort them within the client and join them: 1.00 and 0.33, rounded
    // to 0.25, make 1.25 under the first spelling, while each detail line keeps its own.
    const QVector<ReportRow> projects { row("Acme", "Web", "Pages", d14, QTime(9, 0), QTime(10, 0),
                                            1.0),
        row("Acme", "Audit", "Ledger", d14, QTime(10, 0), QTime(11, 30), 1.5),
        row("Acme", "web", "Images", d14.addDays(1), QTime(9, 0), QTime(9, 20), 0.33),
        row("Baker", "", "Forms", d14, QTime(8, 0), QTime(9, 0), 1.0) };
    // A client's subtotal follows its last project's subtotal: 1.50 and 1.25 make Acme's 2.75.
    // Baker's entry has no project, so its project subtotal is a colon with no name before it.
    QTest::newRow("by project: a subtotal after each of a client's projects")
        << byProject << projects
        << head(kDecemberHeading)
            + QStringList {
                  "Acme        Audit     Ledger       12/14/26  10:00a    11:30a     1.50",
                  "#                                                        Audit:    1.50",
                  "Acme        Web       Pages        12/14/26   9:00a    10:00a     1.00",
                  "Acme        web       Images       12/15/26   9:00a     9:20a     0.25",
                  "#                                                          Web:    1.25",
                  "#                                                         Acme:    2.75", "",
                  "Baker                 Forms        12/14/26   8:00a     9:00a     1.00",
                  "#                                                             :    1.00",
                  "#                                                        Baker:    1.00", "",
                  "#                                                        Total:    3.75", ""
              };

    // Acme at $85.55: 3.50 hours make $299.425, to the cent $299.43; Baker
    // has no rate, shows no amount, and is named after the total.
    ReportRequest withAmounts = monthOfDecember();
    withAmounts.withAmounts = true;
    const QVector<ReportRow> billed {
        rated(row("Acme", "Audit", "Ledger", d14, QTime(9, 5), QTime(12, 30), 3.42), 8555),
        rated(row("Acme", "Web", "Pages", d14, QTime(13, 0), QTime(14, 0), 1.0), 8555),
        row("Baker", "Taxes", "Forms", d14, QTime(8, 0), QTime(8, 7), 0.13)
    };
    // The hours of a client without a rate still count in the total: 4.50 and 0.25 make 4.75. The
    // total amount is Acme's alone, $299.43 and $85.55 making $384.98. Baker's lines end after the
    // hours, without blanks up to the amount column.
    QTest::newRow("with amounts: rates, amounts to the cent, sums, the note")
        << withAmounts << billed
        << headWithAmounts()
            + QStringList { "Acme        Audit     Ledger       12/14/26   9:05a    12:30p     3.50"
                            "      $85.55      $299.43",
                  "Acme        Web       Pages        12/14/26   1:00p     2:00p     1.00"
                  "      $85.55       $85.55",
                  "#                                                         Acme:    4.50"
                  "                  $384.98",
                  "", "Baker       Taxes     Forms        12/14/26   8:00a     8:07a     0.25",
                  "#                                                        Baker:    0.25", "",
                  "#                                                        Total:    4.75"
                  "                  $384.98",
                  "", "No amount for these clients, who have no hourly rate:", "  Baker", "" };

    // Copied from the request with amounts, so both options are on. Each project subtotal then
    // carries its own amount, and that of Baker's project, which has no rate, stops at the hours.
    ReportRequest both = withAmounts;
    both.byProject = true;
    QTest::newRow("with amounts by project") << both << billed
                                             << headWithAmounts()
            + QStringList { "Acme        Audit     Ledger       12/14/26   9:05a    12:30p     3.50"
                            "      $85.55      $299.43",
                  "#                                                        Audit:    3.50"
                  "                  $299.43",
                  "Acme        Web       Pages        12/14/26   1:00p     2:00p     1.00"
                  "      $85.55       $85.55",
                  "#                                                          Web:    1.00"
                  "                   $85.55",
                  "#                                                         Acme:    4.50"
                  "                  $384.98",
                  "", "Baker       Taxes     Forms        12/14/26   8:00a     8:07a     0.25",
                  "#                                                        Taxes:    0.25",
                  "#                                                        Baker:    0.25", "",
                  "#                                                        Total:    4.75"
                  "                  $384.98",
                  "", "No amount for these clients, who have no hourly rate:", "  Baker", "" };

    // A report without entries still has its sum lines: a subtotal with no name, then the total,
    // both 0.00. shownTextDropsMarkers relies on the same two lines.
    QTest::newRow("nothing matched") << monthOfDecember() << QVector<ReportRow> {}
                                     << head(kDecemberHeading)
            + QStringList {
                  "#                                                             :    0.00", "",
                  "#                                                        Total:    0.00", ""
              };

    ReportRequest ann = monthOfDecember();
    ann.selection.employeeId = 7;
    ann.employeeName = QStringLiteral("Smith, Ann");
    // The client's own "#" makes the detail line begin like a marked one, and the subtotal has
    // both the mark and the name's sign. With an employee chosen, the name stands at the left of
    // the total line, directly after the mark.
    QTest::newRow("texts holding #, the employee on the total line")
        << ann
        << QVector<ReportRow> { row("#1 Movers", "#42 Setup", "Crates #3", QDate(2026, 12, 2),
               QTime(8, 0), QTime(9, 30), 1.5) }
        << head(kDecemberHeading)
            + QStringList {
                  "#1 Movers   #42 Setup Crates #3    12/2/26    8:00a     9:30a     1.50",
                  "#                                                    #1 Movers:    1.50", "",
                  "#Smith, Ann                                              Total:    1.50", ""
              };

    // Past the columns: nothing is cut from a name or a number.
    ReportRequest longName = monthOfDecember();
    longName.selection.employeeId = 8;
    longName.employeeName = QString(58, QLatin1Char('B'));
    // On a sum line the name ends at column 61, followed by the colon and 8 places for the hours.
    // "Total" takes 5 of the 61, which leaves 56 for the employee. A name of 58 letters pushes the
    // line to 72 characters, and the client's 64 letters push theirs to 73.
    QTest::newRow("over-long names, a 100-hour entry")
        << longName
        << QVector<ReportRow> { row(QString(64, QLatin1Char('A')), "Audit", "Timer left",
               QDate(2026, 12, 3), QTime(8, 0), QTime(12, 0), 100.0) }
        << head(kDecemberHeading)
            + QStringList {
                  "AAAAAAAAAAA Audit     Timer left   12/3/26    8:00a    12:00p    100.00",
                  "#AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA:  100.00", "",
                  "#BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBTotal:  100.00", ""
              };

    // Client names that differ only in case are one client, as the store has
    // them; gone from the Clients table, it is labelled as its first row names it.
    QTest::newRow("one client whatever the case")
        << monthOfDecember()
        << QVector<ReportRow> { row("Émile", "Ads", "Draft", d14, QTime(9, 0), QTime(10, 0), 1.0),
               row("ÉMILE", "Ads", "Print", d14, QTime(11, 0), QTime(11, 30), 0.5) }
        << head(kDecemberHeading)
            + QStringList {
                  "Émile       Ads       Draft        12/14/26   9:00a    10:00a     1.00",
                  "ÉMILE       Ads       Print        12/14/26  11:00a    11:30a     0.50",
                  "#                                                        Émile:    1.50", "",
                  "#                                                        Total:    1.50", ""
              };
    // Unlike the case before, the rows carry the name from the Clients table, and it wins over the
    // first row's spelling on the subtotal. The match has to ignore case for É and é as well, not
    // just for plain letters.
    QTest::newRow("one client, labelled as the Clients table holds it")
        << monthOfDecember()
        << QVector<ReportRow> { listedAs(row("ÉMILE", "Ads", "Draft", d14, QTime(9, 0),
                                             QTime(10, 0), 1.0),
                                    "Émile"),
               listedAs(
                   row("émile", "Ads", "Print", d14, QTime(11, 0), QTime(11, 30), 0.5), "Émile") }
        << head(kDecemberHeading)
            + QStringList {
                  "ÉMILE       Ads       Draft        12/14/26   9:00a    10:00a     1.00",
                  "émile       Ads       Print        12/14/26  11:00a    11:30a     0.50",
                  "#                                                        Émile:    1.50", "",
                  "#                                                        Total:    1.50", ""
              };

    // Missing values leave their columns blank but keep the width, so the 0.00 still ends under
    // Hours.
    QTest::newRow("an entry without times or date")
        << monthOfDecember()
        << QVector<ReportRow> { ReportRow {
               "Acme", "", "", std::nullopt, std::nullopt, std::nullopt, 0 } }
        << head(kDecemberHeading)
            + QStringList {
                  "Acme                                                              0.00",
                  "#                                                         Acme:    0.00", "",
                  "#                                                        Total:    0.00", ""
              };
}

void TestReportBuilder::wholeText()
{
    QFETCH(ReportRequest, request);
    QFETCH(QVector<ReportRow>, rows);
    QFETCH(QStringList, lines);
    // The print moment and the locale are fixed, so the text depends on the case's request and
    // rows alone.
    QCOMPARE(buildReport(request, kMoment, rows, kUnitedStates).markedText(), crlfLines(lines));
}

// The singleDay flag picks the form: a single day is named without its year, and otherwise both
// ends of the range are written out.
void TestReportBuilder::heading_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("singleDay");
    QTest::addColumn<QString>("line");
    const QDate today = kMoment.date();
    QTest::newRow("Today") << QDateTime(today, QTime(0, 0)) << kMoment << true
                           << "Task Hours: December 18";
    QTest::newRow("Yesterday") << QDateTime(today.addDays(-1), QTime(0, 0))
                               << QDateTime(today.addDays(-1), QTime(23, 59, 59)) << true
                               << "Task Hours: December 17";
    // The same day at both ends but without the flag, so it is still written as a range: the form
    // follows the flag and not the dates.
    QTest::newRow("one typed day")
        << QDateTime(today, QTime(0, 0)) << QDateTime(today, QTime(23, 59, 59)) << false
        << "Task Hours: December 18 to December 18, 2026";
    // When the years differ, each date carries its own; within one year it is written once, at the
    // end.
    QTest::newRow("over the new year") << QDateTime(QDate(2025, 12, 1), QTime(0, 0))
                                       << QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59)) << false
                                       << "Task Hours: December 1, 2025 to January 31, 2026";
}

void TestReportBuilder::heading()
{
    ReportRequest request;
    QFETCH(bool, singleDay);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    request.selection.start = start;
    request.selection.end = end;
    request.singleDay = singleDay;
    // No rows are needed, since the range line comes from the request.
    const Report report = buildReport(request, kMoment, {}, kUnitedStates);
    QTEST(report.lines.at(2).text, "line");
}

void TestReportBuilder::printDatePlace()
{
    const Report report = buildReport(monthOfDecember(), kMoment, {}, kUnitedStates);
    const QString text = report.markedText();
    // The offset counts characters of the marked text with its two-character line ends: 13 for the
    // title line, 72 for the rule, 43 and 2 for the range line, so the date starts at 130. The
    // heading has no mark before it that would shift the count.
    QCOMPARE(report.printDateStart(),
        qsizetype(QStringLiteral("Tempolog 96\r\n").size() + 72 + kDecemberHeading.size() + 2));
    QCOMPARE(text.mid(report.printDateStart(), report.printDateLength()),
        QStringLiteral("18-December-26"));
}

void TestReportBuilder::markersOnlyOnSumLines()
{
    // Client, project and task all begin with "#", so a search for that sign would take the detail
    // line for a sum.
    const Report report = buildReport(monthOfDecember(), kMoment,
        { row("#Hash", "#", "#", QDate(2026, 12, 2), QTime(8, 0), QTime(9, 0), 1.0) },
        kUnitedStates);
    QStringList kinds;
    for (const ReportLine &line : report.lines)
        if (line.kind == ReportLineKind::Subtotal || line.kind == ReportLineKind::Total)
            kinds.append(line.text.trimmed());
    // The line's own text holds no mark: the one "#" left belongs to the client's name, and the
    // total line has none. What sets a sum line apart is its kind.
    QCOMPARE(kinds, QStringList({ "#Hash:    1.00", "Total:    1.00" }));
    QCOMPARE(report.lines.at(6).kind, ReportLineKind::Detail);
}

void TestReportBuilder::shownTextDropsMarkers()
{
    const Report report = buildReport(monthOfDecember(), kMoment, {}, kUnitedStates);
    QStringList lines = head(kDecemberHeading);
    // Without the mark the sum lines keep their columns: 61 blanks, or 56 and "Total", then the
    // colon and 8 places for the hours make 70, the width of the heading.
    lines << QString(61, QLatin1Char(' ')) + ":    0.00"
          << "" << QString(56, QLatin1Char(' ')) + "Total:    0.00"
          << "";
    // join() puts line ends between the lines, so the last one needs its own. As the last line is
    // empty, the text closes with two.
    QCOMPARE(report.shownText(QStringLiteral("\n")), lines.join('\n') + '\n');
}

void TestReportBuilder::dateColumnNeverCut_data()
{
    // Each expected column is exactly 10 characters, blanks included, and must end in at least one
    // blank to keep the date off the start time.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("column");
    const QDate march13(2024, 3, 13);
    QTest::newRow("United States") << kUnitedStates << march13 << "3/13/24   ";
    // The C locale takes the system's own form, as every window does.
    QTest::newRow("C") << QLocale::c() << march13 << "3/13/24   ";
    // Two digits for both month and day make 8 characters, which still leaves two blanks.
    QTest::newRow("C: the widest") << QLocale::c() << QDate(2026, 12, 30) << "12/30/26  ";
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << march13
                             << "13.03.24  ";
    // Its own 13/03/2024 would fill the column and touch the start time.
    QTest::newRow("United Kingdom")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << march13 << "13/03/24  ";
}

void TestReportBuilder::dateColumnNeverCut()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    // A start of six characters fills its column from its first place.
    const Report report = buildReport(monthOfDecember(), kMoment,
        { row("Acme", "Audit", "Ledger", date, QTime(11, 16), QTime(12, 16), 1.0) }, locale);
    const QString line = report.lines.at(6).text;
    // The columns before the date are 12, 10 and 13 wide, so it starts at 35 and the start time at
    // 45. A date that ran over its 10 places would move the time, and the next check would fail.
    QTEST(line.mid(35, 10), "column");
    QCOMPARE(line.mid(45, 6), QStringLiteral("11:16a"));
}

// The report is built as plain text, so a core application without windows is enough and the tests
// need no display.
QTEST_GUILESS_MAIN(TestReportBuilder)
#include "tst_reportbuilder.moc"
