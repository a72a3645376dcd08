// "tempolog report": the hours report from a script, without a window.
#include "data/ServerConnection.h"
#include "reports/ReportChecks.h"
#include "reports/ReportCommand.h"
#include "reports/ReportFixture.h"
#include "reports/ui/HoursChartDrawing.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/ui/AboutForm.h"
#include "support/FullDisk.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tempolog;
using testing::addEntry;
using testing::Entry;

namespace {

// Run on Friday, December 18, 2026 at 16:40, over a database of a few entries.
class CommandFixture {
public:
    // On a server store, the entries are there and the settings name it.
    explicit CommandFixture(const QString &store = testing::kSqlite)
    {
        // The ranges of the command count from this clock, so the expected headings below hold on
        // whatever day the tests run: month is December 2026, previous-month November, and
        // second-half starts on the 16th.
        env.clock.set(QDateTime(QDate(2026, 12, 18), QTime(16, 40)));
        // A pointer rather than a reference, because the entries go either into the SQLite
        // database of the environment or, for a server store, into the one opened below. In the
        // second case the SQLite file gets none of these entries, which
        // reportsReadTheReportDatabase relies on.
        Database *store_ = &env.context().db();
        if (store != testing::kSqlite) {
            const QString connection = testing::newServerDatabase(store);
            server = Database::openServer(connection);
            // The command opens its store by itself from the settings. The open connection in
            // server only fills the database and lets tests change it.
            env.settings.write(QStringLiteral("Database"), connection);
            store_ = server.get();
        }
        Database &db = *store_;
        const qint64 ann = testing::addEmployee(db, "Smith", "Ann");
        const qint64 bob = testing::addEmployee(db, "Jones", "Bob");
        // This entry strains several rules at once: the comma and the quotes need quoting in CSV,
        // the project is longer than the nine characters the text report shows, and 3.42 hours
        // appear as 3.50 where hours are rounded.
        Entry audit { "Acme", QDate(2026, 12, 14), QTime(9, 5), QTime(12, 30), 3.42,
            "Audit, phase 2", "Say \"hi\"", true, ann };
        addEntry(db, audit);
        // Seven minutes, 0.12 hours, round to 0.00, yet the entry must still be listed and its
        // client must still get a subtotal. It is also the one entry here that isn't billable.
        addEntry(db,
            { "Baker", QDate(2026, 12, 15), QTime(8, 0), QTime(8, 7), 0.12, "Taxes", "Forms", false,
                bob });
        addEntry(db,
            { "Acme", QDate(2026, 12, 18), QTime(13, 0), QTime(14, 0), 1.0, "Audit", "Review", true,
                ann });
        // This one lies outside December, so --range month must leave it out: 3.50 + 0.00 + 1.00
        // makes 4.50, while the whole year makes 5.50.
        addEntry(db,
            { "Acme", QDate(2026, 11, 20), QTime(10, 0), QTime(11, 0), 1.0, "Audit", "Plan", true,
                ann });
    }

    // Runs the command inside the test process, with both streams captured, and returns its exit
    // status. A test may call it several times: output() and errors() then tell of the last run
    // alone.
    int run(const QStringList &arguments)
    {
        // QBuffer takes new data only while it is closed, so the buffers are emptied before they
        // are opened and closed again after the run. Opening for writing doesn't clear them, and
        // the text of an earlier run would otherwise remain.
        out.setData({});
        err.setData({});
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        // The command gets its streams, clock, settings, PDF writer and chart drawing from
        // outside, which is how the tests can fix the date and read the output without starting
        // the program.
        ReportCommandEnvironment environment { out, err, env.clock, env.settings, writeReportPdf,
            hoursChartSvg };
        const int status = runReportCommand(arguments, environment);
        out.close();
        err.close();
        return status;
    }

    // Decoded as UTF-8 for comparing text. A test that must compare exact bytes, such as
    // svgPicture, reads the buffer out directly.
    QString output() const { return QString::fromUtf8(out.data()); }
    QString errors() const { return QString::fromUtf8(err.data()); }
    QString dataDirectory() const { return env.dataDirectory(); }

    testing::TestEnvironment env;
    // Null for SQLite. Tests that run on several stores use this to choose the database they add
    // entries to or change.
    std::unique_ptr<Database> server;
    QBuffer out;
    QBuffer err;
};

// A digest of the whole content, taken before and after a run to show that not one byte of the
// database file changed.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The lines of the report that sum: subtotals and the total, without their padding.
QStringList sumLines(const QString &text)
{
    // The sums are told from other lines by a colon with at least two blanks after it. The heading
    // "Task Hours: December 1" has one blank and a time such as "9:05a" has none, so neither is
    // taken. "Acme:    4.50" comes out as "Acme: 4.50".
    QStringList sums;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(":  ")))
            sums.append(line.simplified());
    return sums;
}

// The built program is looked for in the directory of the test executable. Tests use it where
// main() itself, the real standard streams or the process's exit status matter.
QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tempolog");
}

// A file that can't be opened gives an empty array, the same as an empty file, so callers compare
// with content that isn't empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The kind of a file as the system keeps it: a FIFO or a device stays one.
mode_t fileType(const QString &path)
{
    // lstat() doesn't follow a symbolic link, so a link put in the file's place would show as a
    // link. The permission bits are masked off, and a path that can't be examined gives 0, which
    // is no file type.
    struct stat status { };
    return ::lstat(qPrintable(path), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

// Qt Test calls each private slot as a test, and runs one that has a partner ending in _data once
// for each row that partner adds. Tests that need entries build a CommandFixture of their own, so
// no database is carried from one row to the next. Some run the command in process through run(),
// others start the built program.
class TestReportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textAsTheViewerShowsIt();
    void selectionOptions_data();
    void selectionOptions();
    void amountsInEveryFormat_data();
    void amountsInEveryFormat();
    void everyEntryOverTheYears_data();
    void everyEntryOverTheYears();
    // The rows come from the shared helper, which adds the "store" column that the test fetches. A
    // store that isn't available on the machine is skipped in the test, not here.
    void csvOneLinePerEntry_data() { testing::addStoreColumn(); }
    void csvOneLinePerEntry();
    void reportsReadTheReportDatabase_data();
    void reportsReadTheReportDatabase();
    void datesByLocale_data();
    void datesByLocale();
    void rtfFile();
    void pdfFile();
    void svgPicture();
    void badCommandLines_data();
    void badCommandLines();
    void dataFailures_data();
    void dataFailures();
    void neverWritesTheDatabase_data();
    void neverWritesTheDatabase();
    void helpAndExitStatusFromTheProgram();
    void outputOntoAFullDisk_data();
    void outputOntoAFullDisk();
    void standardOutputOntoAFullDevice();
    void outputOntoOtherThanARegularFile_data();
    void outputOntoOtherThanARegularFile();
    void textShowsControlCharactersAsVisibleOnes();
    void clientOfRowsWithoutAKey_data() { testing::addStoreColumn(); }
    void clientOfRowsWithoutAKey();
    void commandLinesOfTheProgramMakeNothing_data();
    void commandLinesOfTheProgramMakeNothing();
    void aboutShowsTheBuildsVersion();
};

void TestReportCommand::textAsTheViewerShowsIt()
{
    CommandFixture f;
    QCOMPARE(f.run({ "--range", "month" }), kExitOk);
    QCOMPARE(f.errors(), QString());
    const QString text = f.output();
    QVERIFY(!text.contains(QLatin1Char('\r')));
    // The total is followed by one empty line. An output cut short would lose this ending, so the
    // FIFO test looks for it too.
    QVERIFY(text.endsWith(QStringLiteral("Total:    4.50\n\n")));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Tempolog 96"));
    QCOMPARE(lines.at(2), QStringLiteral("Task Hours: December 1 to December 31, 2026"));
    // The day the report was made, taken from the fixture's clock, not from the range.
    QCOMPARE(lines.at(3), QStringLiteral("18-December-26"));
    // The C locale takes the system's own form.
    QCOMPARE(lines.at(6),
        QStringLiteral("Acme        Audit, ph Say \"hi\"     12/14/26   9:05a    12:30p     3.50"));
    // No line may begin with a number sign. The fixture has no name that does, so one found here
    // would come from the report itself.
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QLatin1Char('#')), qPrintable(line));

    QCOMPARE(f.run({ "--range", "month", "--crlf" }), kExitOk);
    // --crlf may change the line ends and nothing else: the second run must equal the first with
    // each line feed replaced.
    QCOMPARE(f.output(), text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n")));
}

// Each row gives the options, the heading and the sums in their order. The sums show which entries
// were chosen, because the fixture's clients and dates give different results for most ranges.
void TestReportCommand::selectionOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("sums");
    QTest::newRow("month, everything")
        << QStringList { "--range", "month" } << "Task Hours: December 1 to December 31, 2026"
        << QStringList { "Acme: 4.50", "Baker: 0.00", "Total: 4.50" };
    // A range of one day names the date once and without the year, unlike the ranges of two dates.
    QTest::newRow("today: one date")
        << QStringList { "--range", "today" } << "Task Hours: December 18"
        << QStringList { "Acme: 1.00", "Total: 1.00" };
    // With no entry the report still succeeds and has its sums: one subtotal with an empty client
    // name and a total of zero.
    QTest::newRow("yesterday: nothing")
        << QStringList { "--range", "yesterday" } << "Task Hours: December 17"
        << QStringList { ": 0.00", "Total: 0.00" };
    QTest::newRow("previous month") << QStringList { "--range", "previous-month" }
                                    << "Task Hours: November 1 to November 30, 2026"
                                    << QStringList { "Acme: 1.00", "Total: 1.00" };
    // The halves of the month part between the 15th and the 16th. Baker's entry of December 15
    // therefore appears in the first half and not in this one.
    QTest::newRow("second half") << QStringList { "--range", "second-half" }
                                 << "Task Hours: December 16 to December 31, 2026"
                                 << QStringList { "Acme: 1.00", "Total: 1.00" };
    QTest::newRow("first half") << QStringList { "--range", "first-half" }
                                << "Task Hours: December 1 to December 15, 2026"
                                << QStringList { "Acme: 3.50", "Baker: 0.00", "Total: 3.50" };
    // A day typed without a year falls in the clock's year here. Both ends belong to the range:
    // November 20 gives 1.00 and December 14 gives 3.50, which makes 4.50, and Baker's entry of
    // the 15th stays out.
    QTest::newRow("typed days, as the Other range reads them")
        << QStringList { "--from", "11/20", "--to", "12/14/26" }
        << "Task Hours: November 20 to December 14, 2026"
        << QStringList { "Acme: 4.50", "Total: 4.50" };
    QTest::newRow("one client") << QStringList { "--range", "month", "--client", "Baker" }
                                << "Task Hours: December 1 to December 31, 2026"
                                << QStringList { "Baker: 0.00", "Total: 0.00" };
    // Baker's entry isn't billable, so the client disappears altogether instead of showing a
    // subtotal of 0.00.
    QTest::newRow("billable only") << QStringList { "--range", "month", "--billable" }
                                   << "Task Hours: December 1 to December 31, 2026"
                                   << QStringList { "Acme: 4.50", "Total: 4.50" };
    QTest::newRow("this year") << QStringList { "--range", "year" }
                               << "Task Hours: January 1 to December 31, 2026"
                               << QStringList { "Acme: 5.50", "Baker: 0.00", "Total: 5.50" };
    QTest::newRow("last year") << QStringList { "--range", "last-year" }
                               << "Task Hours: January 1 to December 31, 2025"
                               << QStringList { ": 0.00", "Total: 0.00" };
    // The ends of this range come from the entries themselves, November 20 and December 18, not
    // from the calendar.
    QTest::newRow("every entry: the first entry's day to the last's")
        << QStringList { "--range", "all" } << "Task Hours: November 20 to December 18, 2026"
        << QStringList { "Acme: 5.50", "Baker: 0.00", "Total: 5.50" };
    // The project subtotals come before the subtotal of their client and are named in full. The
    // nine characters that the project column allows don't apply here, so "Audit, phase 2" is
    // whole.
    QTest::newRow("by project, one subtotal for each")
        << QStringList { "--range", "month", "--by-project" }
        << "Task Hours: December 1 to December 31, 2026"
        << QStringList { "Audit: 1.00", "Audit, phase 2: 3.50", "Acme: 4.50", "Taxes: 0.00",
               "Baker: 0.00", "Total: 4.50" };
    QTest::newRow("one employee, named on the total line")
        << QStringList { "--range", "month", "--employee", "Jones, Bob" }
        << "Task Hours: December 1 to December 31, 2026"
        << QStringList { "Baker: 0.00", "Jones, Bob Total: 0.00" };
}

void TestReportCommand::selectionOptions()
{
    QFETCH(QStringList, arguments);
    CommandFixture f;
    QCOMPARE(f.run(arguments), kExitOk);
    QCOMPARE(f.errors(), QString());
    // The third line of the text, counted from 0, is the heading. QTEST compares it with the value
    // of that column in the current row.
    QTEST(f.output().section(QLatin1Char('\n'), 2, 2), "heading");
    QTEST(sumLines(f.output()), "sums");
}

// ACME (Acme in another case) bills $85.55 an hour: 3.50 hours make 299.425,
// to the cent 299.43; Baker has no rate and is named after the total.
void TestReportCommand::amountsInEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("lines"); // each found in the output, blanks collapsed
    // The text, RTF and PDF must show the same lines, so they share this list. The project is cut
    // to "Audit, ph" as in the viewer, and the lines for Baker end after the hours because no rate
    // means no amount, not an amount of zero.
    const QStringList report {
        "Client Project Task Date Start End Hours Rate Amount",
        "Acme Audit, ph Say \"hi\" 12/14/26 9:05a 12:30p 3.50 85.55 299.43",
        "Acme Audit Review 12/18/26 1:00p 2:00p 1.00 85.55 85.55",
        "ACME: 4.50 384.98", // named as the Clients table holds it
        "Baker Taxes Forms 12/15/26 8:00a 8:07a 0.00",
        "Baker: 0.00",
        "Total: 4.50 384.98",
        "No amount for these clients, who have no hourly rate:",
        "Baker",
    };
    QTest::newRow("text") << "text" << report;
    QTest::newRow("RTF") << "rtf" << report;
    QTest::newRow("PDF") << "pdf" << report;
    // The CSV has the hours both as entered and rounded, and the amount follows the rounded ones:
    // 3.50 at 85.55 makes 299.43, where 3.42 would make 292.58. Without a rate both last fields
    // are empty, hence the two commas at the end of Baker's line.
    QTest::newRow("CSV")
        << "csv"
        << QStringList {
               "Client,Project,Task,Date,Start,End,Hours,RoundedHours,Employee,"
               "Billable,Rate,Amount",
               "Acme,\"Audit, phase 2\",\"Say \"\"hi\"\"\",2026-12-14,09:05,12:30,"
               "3.42,3.50,\"Smith, Ann\",Yes,85.55,299.43",
               "Acme,Audit,Review,2026-12-18,13:00,14:00,1.00,1.00,\"Smith, Ann\",Yes,"
               "85.55,85.55",
               "Baker,Taxes,Forms,2026-12-15,08:00,08:07,0.12,0.00,\"Jones, Bob\",No,,",
           };
}

void TestReportCommand::amountsInEveryFormat()
{
    QFETCH(QString, format);
    CommandFixture f;
    // The client is stored as ACME while the entries say Acme, so the rate is found only if the
    // names are matched without regard to case. Baker's NULL is a client known but without a rate.
    f.env.context().db().write(QStringLiteral(
        "INSERT INTO Clients (ClientName, HourlyRate) VALUES ('ACME', 85.55), ('Baker', NULL)"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("december.") + format);
    // Each format goes through --output, since RTF and PDF are refused without a file, and the
    // reading back can then be the same for all four.
    QCOMPARE(
        f.run({ "--range", "month", "--amounts", "--format", format, "--output", path }), kExitOk);
    QCOMPARE(f.errors(), QString());
    QString text;
    if (format == QLatin1String("rtf")) {
        const testing::RtfReader reader(contentsOf(path));
        QVERIFY(reader.wellFormed());
        // One RTF paragraph stands for one line of the report, so joining them with line feeds
        // gives text that can be searched like the others.
        for (const testing::RtfParagraph &p : reader.paragraphs())
            text += p.text() + QLatin1Char('\n');
    } else if (format == QLatin1String("pdf")) {
        text = testing::pdfText(path);
        // The command has already succeeded at this point. What is skipped without the tool is the
        // look into the text of the PDF.
        if (text.isEmpty())
            QSKIP("pdftotext is not installed: the PDF's text is not read back");
    } else {
        text = QString::fromUtf8(contentsOf(path));
    }
    QStringList shown;
    // Splitting at runs of line ends handles the CSV's CR LF and the text's LF alike, and drops
    // empty lines. Collapsing the blanks leaves the column widths out of this test.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        shown.append(line.simplified());
    QFETCH(QStringList, lines);
    // The expected lines must be present whole, but their order and any other lines aren't checked
    // here.
    for (const QString &line : lines)
        QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral(" is not in:\n") + text));
}

// Every entry, whatever its years: the heading names both; with no entry, today.
void TestReportCommand::everyEntryOverTheYears_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("heading");
    // The November entry is moved into the year before, so the two ends of the range differ in
    // year and the heading must give a year for each.
    QTest::newRow("an entry of the year before")
        << "UPDATE Times SET DateToday = '2025-12-31' WHERE DateToday = '2026-11-20'"
        << "Task Hours: December 31, 2025 to December 18, 2026";
    // With an empty table there is no first or last entry, and the clock's day serves for both
    // ends. The heading still names it twice, unlike that of --range today.
    QTest::newRow("no entry at all") << "DELETE FROM Times"
                                     << "Task Hours: December 18 to December 18, 2026";
}

void TestReportCommand::everyEntryOverTheYears()
{
    QFETCH(QString, change);
    CommandFixture f;
    f.env.context().db().write(change);
    QCOMPARE(f.run({ "--range", "all" }), kExitOk);
    QTEST(f.output().section(QLatin1Char('\n'), 2, 2), "heading");
}

// Every entry with its employee and whether it is billable; all hours in one
// form, two decimals.
void TestReportCommand::csvOneLinePerEntry()
{
    QFETCH(QString, store);
    // Asked before the fixture is built, because its constructor would already create a database
    // on the server.
    if (const QString why = testing::unavailable(store); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandFixture f(store);
    Database &db = f.server ? *f.server : f.env.context().db();
    // The id 0 belongs to no employee. The entry must be listed all the same, with an empty
    // Employee field, and not be lost in looking up the name.
    addEntry(db,
        { "Carter", QDate(2026, 12, 16), QTime(9, 0), QTime(11, 24), 2.4, "Books", "Close", false,
            0 }); // imported without its employee
    QCOMPARE(f.run({ "--range", "month", "--format", "csv" }), kExitOk);
    // The whole output is compared, so the order counts too: by client, then by date within Acme.
    // Lines end in CR LF, the 2.4 hours are written as 2.40, and just the fields with a comma or
    // quotes are quoted.
    QCOMPARE(f.output(),
        QStringLiteral(
            "Client,Project,Task,Date,Start,End,Hours,RoundedHours,Employee,Billable\r\n"
            "Acme,\"Audit, phase 2\",\"Say \"\"hi\"\"\",2026-12-14,09:05,12:30,3.42,3.50,"
            "\"Smith, Ann\",Yes\r\n"
            "Acme,Audit,Review,2026-12-18,13:00,14:00,1.00,1.00,\"Smith, Ann\",Yes\r\n"
            "Baker,Taxes,Forms,2026-12-15,08:00,08:07,0.12,0.00,\"Jones, Bob\",No\r\n"
            "Carter,Books,Close,2026-12-16,09:00,11:24,2.40,2.50,,No\r\n"));
}

// "ReportDatabase" (a standby, say) is what the reports read, unless the
// command names a store of its own.
void TestReportCommand::reportsReadTheReportDatabase_data()
{
    QTest::addColumn<QStringList>("store"); // the command line's choice of store
    QTest::addColumn<bool>("standby");
    QTest::newRow("the settings") << QStringList() << true;
    // A store named on the command line wins over the ReportDatabase setting, even though that
    // setting stays in place during these rows.
    QTest::newRow("--database") << QStringList { "--database" } << false;
    QTest::newRow("--data-dir") << QStringList { "--data-dir" } << false;
}

void TestReportCommand::reportsReadTheReportDatabase()
{
    QFETCH(QStringList, store);
    QFETCH(bool, standby);
    if (const QString why = testing::unavailable(testing::kPostgres); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandFixture f(testing::kPostgres);
    const QString standbyConnection = testing::newServerDatabase(testing::kPostgres);
    // The temporary database object lives until the end of this statement, so the test's
    // connection to the standby is gone before the command reads it.
    addEntry(*Database::openServer(standbyConnection),
        { "Standby", QDate(2026, 12, 16), QTime(9, 0), QTime(10, 0), 1.0 });
    f.env.settings.write(QStringLiteral("ReportDatabase"), standbyConnection);
    QStringList arguments { "--range", "month", "--format", "csv" };
    // run() doesn't pass through main(), so the test makes the choice that main() would make, here
    // with the connection of the main database.
    if (store.value(0) == QLatin1String("--database")) // taken by main() for the run
        ServerConnection::chooseForThisRun(f.env.settings.read(QStringLiteral("Database")).text());
    if (store.value(0) == QLatin1String("--data-dir"))
        arguments << "--data-dir" << f.dataDirectory();
    const int status = f.run(arguments);
    // The choice outlasts the run and would reach later tests. It is taken back before the first
    // comparison, because a failing QCOMPARE leaves the function at once.
    ServerConnection::chooseForThisRun(QString());
    QCOMPARE(status, kExitOk);
    QCOMPARE(f.errors(), QString());
    QCOMPARE(f.output().contains(QLatin1String("\r\nStandby,")), standby);
    // Three results tell the three stores apart. The standby has Standby, the server named by
    // --database has Acme, and the SQLite file of --data-dir has neither, since the fixture put
    // its entries on the server.
    QCOMPARE(f.output().contains(QLatin1String("\r\nAcme,")), store.value(0) == "--database");
}

// One rule for the dates of the text and the RTF and for --from and --to: the
// system's own form under C, the locale's short form elsewhere, never
// touching the start time. The CSV keeps ISO dates, which every spreadsheet
// reads alike.
void TestReportCommand::datesByLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed"); // December 30 as --from and --to take it
    QTest::addColumn<QString>("column");
    // The column includes the blanks after the date. It is ten wide, and a year of four digits, as
    // in 30/12/2026, would fill it and run into the start time.
    QTest::newRow("C") << QLocale::c() << "12/30"
                       << "12/30/26  ";
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "12/30"
                                   << "12/30/26  ";
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "30/12"
                                    << "30/12/26  ";
}

void TestReportCommand::datesByLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    CommandFixture f;
    addEntry(f.env.context().db(),
        { "Acme", QDate(2026, 12, 30), QTime(11, 16), QTime(12, 16), 1.0, "Audit", "Close" });
    QLocale::setDefault(locale);
    // The default locale belongs to the whole process. The guard restores it even when a
    // comparison below fails and returns early.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const QStringList day = { "--from", typed, "--to", typed };

    // Typing the day in the locale's order tests the reading as well: 30/12 is accepted under the
    // British locale, where 12/30 would name no month.
    QCOMPARE(f.run(day), kExitOk);
    const QString detail = f.output().section(QLatin1Char('\n'), 6, 6);
    // The date begins at 35, after 12 characters of client, 10 of project and 13 of task. The
    // start time begins at 45, and 11:16a uses all six of its characters, so a date that is too
    // long would show here.
    QCOMPARE(detail.mid(35, 10), column);
    QCOMPARE(detail.mid(45, 6), QStringLiteral("11:16a"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.rtf"));
    QCOMPARE(f.run(day + QStringList { "--format", "rtf", "--output", path }), kExitOk);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(testing::RtfReader(file.readAll()).paragraphs().at(6).text(), detail);

    QCOMPARE(f.run(day + QStringList { "--format", "csv" }), kExitOk);
    QVERIFY2(f.output().contains(QStringLiteral(",2026-12-30,")), qPrintable(f.output()));
}

// Reads the RTF back through a parser and checks the looks that the plain text can't show:
// centring, colour and bold.
void TestReportCommand::rtfFile()
{
    CommandFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("december.rtf"));
    QCOMPARE(f.run({ "--range", "month", "--format", "rtf", "--output", path }), kExitOk);
    // With --output nothing may go to standard output, so that a script doesn't get the report
    // twice.
    QCOMPARE(f.output(), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const testing::RtfReader reader(file.readAll());
    QVERIFY(reader.wellFormed());
    QCOMPARE(reader.paragraphs().at(0).text(), QStringLiteral("Tempolog 96"));
    QVERIFY(reader.paragraphs().at(0).centred);
    // The colour is given as a difference from the default of ExpectedPiece, so this also fails if
    // the title has the same colour as ordinary text.
    QCOMPARE(reader.paragraphs().at(0).pieces.at(0).rgb, testing::ExpectedPiece {}.rgb + 0x0000FF);
    // Paragraph 8 is the first subtotal: 6 and 7 are Acme's two December entries. Only the end is
    // compared because the line is padded on the left.
    QVERIFY(reader.paragraphs().at(8).text().endsWith(QStringLiteral("Acme:    4.50")));
    QVERIFY(reader.paragraphs().at(8).pieces.at(0).bold);
}

void TestReportCommand::pdfFile()
{
    CommandFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("december.pdf"));
    QCOMPARE(f.run({ "--range", "month", "--format", "pdf", "--output", path }), kExitOk);
    QCOMPARE(f.errors(), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The signature of the file is checked before the text, so this much is tested even where
    // pdftotext isn't installed.
    QVERIFY(file.readAll().startsWith("%PDF"));
    const QString text = testing::pdfText(path);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the PDF's text is not read back");
    QVERIFY(text.contains(QStringLiteral("Tempolog 96")));
    QVERIFY(text.contains(QStringLiteral("Task Hours: December 1 to December 31, 2026")));
    QVERIFY(text.contains(QStringLiteral("Total:    4.50")));
    QVERIFY(!text.contains(QStringLiteral("#")));
}

// The picture is valid XML whatever a client is named, the same to a file
// and to standard output.
void TestReportCommand::svgPicture()
{
    CommandFixture f;
    // The name holds characters that would break the XML if they were written as they are. The
    // 1.13 hours also show the rounding, as the legend gives 1.25.
    addEntry(f.env.context().db(),
        { "Zed & <Co>", QDate(2026, 12, 16), QTime(9, 0), QTime(10, 0), 1.13, "Audit", "Plan", true,
            1 });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("december.svg"));
    QCOMPARE(f.run({ "--range", "month", "--format", "svg", "--output", path }), kExitOk);
    QCOMPARE(f.errors(), QString());
    const QByteArray picture = contentsOf(path);
    QVERIFY(picture.contains("<svg"));
    QVERIFY(picture.contains("Task Hours: December 1 to December 31, 2026"));
    // The legend's spaces are kept (no-break spaces), the name shown as typed.
    QVERIFY(picture.contains(QStringLiteral("Acme\u00a0\u00a04.50").toUtf8()));
    QVERIFY(picture.contains(
        QStringLiteral("Zed\u00a0&amp;\u00a0&lt;Co&gt;\u00a0\u00a01.25").toUtf8()));
    QCOMPARE(f.run({ "--range", "month", "--format", "svg" }), kExitOk);
    // Compared as bytes, so neither the line ends nor the encoding may depend on where the picture
    // goes.
    QCOMPARE(f.out.data(), picture);

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed: the SVG is not checked");
    QProcess lint;
    // With --noout xmllint prints nothing for well-formed XML and reports errors on standard
    // error. The check below therefore expects an empty text, which also puts the tool's own
    // message into a failure.
    lint.start(xmllint, { QStringLiteral("--noout"), path });
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(lint.readAllStandardError()), QString());
    QCOMPARE(lint.exitCode(), 0);
}

// The messages are complete apart from the command's name in front and the line feed behind, which
// the test adds. Scripts and users see this wording, so a change to it must be made here too.
void TestReportCommand::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no range") << QStringList { "--client", "Acme" }
                              << "give either --range or both --from and --to";
    // Giving both kinds of range is refused with the same message as giving neither, rather than
    // letting one of them win.
    QTest::newRow("range and days") << QStringList { "--range", "month", "--from", "12/1", "--to",
        "12/2" } << "give either --range or both --from and --to";
    QTest::newRow("from alone") << QStringList { "--from", "12/1" }
                                << "--from and --to go together";
    QTest::newRow("not a date") << QStringList { "--from", "13/45", "--to", "12/31" }
                                << "--from: '13/45' is not a date (month/day or month/day/year)";
    QTest::newRow("not a date either") << QStringList { "--from", "12/1", "--to",
        "tomorrow" } << "--to: 'tomorrow' is not a date (month/day or month/day/year)";
    // The message lists the accepted names, so a range added to the command has to be added here
    // in its alphabetical place.
    QTest::newRow("unknown range") << QStringList { "--range", "week" }
                                   << "--range: 'week' is not one of "
                                      "all|first-half|last-month|last-year|month|previous-month|"
                                      "previous-year|second-half|today|year|yesterday";
    QTest::newRow("unknown format") << QStringList { "--range", "month", "--format", "doc" }
                                    << "--format: 'doc' is not one of csv|pdf|rtf|svg|text";
    // PDF and RTF aren't written to standard output, while text, CSV and SVG may be. The refusal
    // depends on the format alone, before any report is made.
    QTest::newRow("pdf needs a file") << QStringList { "--range", "month", "--format", "pdf" }
                                      << "--format pdf needs --output FILE";
    QTest::newRow("rtf needs a file") << QStringList { "--range", "month", "--format", "rtf" }
                                      << "--format rtf needs --output FILE";
    // This message and the next have the wording of QCommandLineParser, with a capital and a full
    // stop, unlike the command's own.
    QTest::newRow("unknown option")
        << QStringList { "--range", "month", "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("value missing") << QStringList { "--range" } << "Missing value after '--range'.";
    QTest::newRow("stray argument")
        << QStringList { "--range", "month", "extra" } << "unexpected argument 'extra'";
    // This needs a look into the database, but the mistake is in the command line, so it ends with
    // the usage status and not with that of a data failure.
    QTest::newRow("unknown employee") << QStringList { "--range", "month", "--employee", "Doe, Jo" }
                                      << "--employee: no employee is named 'Doe, Jo'";
}

void TestReportCommand::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    CommandFixture f;
    QCOMPARE(f.run(arguments), kExitUsageError);
    // The whole of standard error is compared: one line, without the usage text. Standard output
    // stays empty, so a script reading it never takes an error for a report.
    QCOMPARE(f.errors(), QStringLiteral("tempolog report: ") + message + QLatin1Char('\n'));
    QCOMPARE(f.output(), QString());
}

// The first column names the situation that the test sets up, and %1 stands for its temporary
// directory. These command lines are correct and the failure lies in the data or the files, hence
// the other exit status.
void TestReportCommand::dataFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing database")
        << "empty"
        << "error 3024: The database file could not be found. '%1/TEMPODAT.MDB'";
    QTest::newRow("damaged database")
        << "damaged"
        << "error 3343: The file is not a Tempolog database, or it is damaged. "
           "'%1/TEMPODAT.MDB'";
    QTest::newRow("no data directory set") << "unset"
                                           << "no data directory is set; give --data-dir DIR";
    QTest::newRow("output cannot be written")
        << "unwritable"
        << "error 75: The file could not be written. '%1/missing/out.txt': "
           "No such file or directory";
}

void TestReportCommand::dataFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    CommandFixture f;
    QTemporaryDir other;
    QStringList arguments { "--range", "month" };
    // Both cases point the command at a directory of their own. Left empty it has no database at
    // all, and in the damaged case it gets a file with the right name.
    if (setup == QLatin1String("empty") || setup == QLatin1String("damaged")) {
        arguments << "--data-dir" << other.path();
        if (setup == QLatin1String("damaged")) {
            QFile junk(QDir(other.path()).filePath(QStringLiteral("TEMPODAT.MDB")));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // The bytes are all x, so the file doesn't begin as an SQLite database does, though it
            // exists and isn't empty.
            junk.write(QByteArray(4096, 'x'));
        }
    } else if (setup == QLatin1String("unset")) {
        // The data directory is normally known from the settings. Without their file, and without
        // --data-dir, the command has none to read.
        QFile::remove(f.env.settingsPath());
    } else {
        arguments << "--output" << other.filePath(QStringLiteral("missing/out.txt"));
    }
    QCOMPARE(f.run(arguments), kExitDataError);
    const QString expected = QStringLiteral("tempolog report: ") + message.arg(other.path());
    // The beginning is compared, which leaves room for further detail after it. The two checks
    // that follow still hold the message to a single line.
    QVERIFY2(f.errors().startsWith(expected), qPrintable(f.errors()));
    QCOMPARE(f.errors().count(QLatin1Char('\n')), 1);
    QVERIFY(f.errors().endsWith(QLatin1Char('\n')));
    QCOMPARE(f.output(), QString());
    // A directory missing from the output path must not be created on the way to failing.
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("missing"))));
}

// The file as the first version of the program left it: no client keys.
void makeFirstVersion(const QString &path)
{
    {
        // The inner block ends the life of both the connection object and the query before
        // removeDatabase(), which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first version");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The order matters: SQLite refuses to drop a column that an index still uses, so the
        // indexes go first. The user_version of 1 then marks the file as one of the first version.
        for (const char *statement :
            { "DROP INDEX TimesByClientKey", "DROP INDEX TimesByEmployeeClient",
                "ALTER TABLE Times DROP COLUMN ClientKey", "PRAGMA user_version = 1" })
            QVERIFY2(q.exec(QString::fromLatin1(statement)), statement);
        db.close();
    }
    QSqlDatabase::removeDatabase("first version");
}

void TestReportCommand::neverWritesTheDatabase_data()
{
    QTest::addColumn<bool>("firstVersion");
    QTest::newRow("current file") << false;
    QTest::newRow("a file of the first version, not upgraded") << true;
}

// Checks that a report is read without changing anything, even for an old file that would
// otherwise call for an upgrade. Permissions are taken away, then content and directory are
// compared with what they were.
void TestReportCommand::neverWritesTheDatabase()
{
    QFETCH(bool, firstVersion);
    CommandFixture f;
    const QString database = f.env.databasePath();
    f.env.context().database.reset(); // the program's own connection closed
    if (firstVersion)
        makeFirstVersion(database);
    // Taken after the old version is made, since that itself changes the file. From here on the
    // bytes must stay the same.
    const QByteArray before = digestOf(database);
    const QStringList filesBefore = QDir(f.dataDirectory()).entryList(QDir::Files);
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Without write permission on the directory no journal or other helper file can be created
    // beside the database. Root isn't held by permissions, and for it the comparison of digest and
    // file list does the work.
    QFile::setPermissions(f.dataDirectory(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QCOMPARE(f.run({ "--range", "month", "--format", "csv" }), kExitOk);
    // Write permission comes back before the remaining checks, because the temporary directory
    // can't be emptied without it.
    QFile::setPermissions(f.dataDirectory(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(f.errors(), QString());
    // Four lines: the heading and the three entries of December. The old file must give as many as
    // the current one, although it has no ClientKey column.
    QCOMPARE(f.output().count(QStringLiteral("\r\n")), 4);
    QCOMPARE(digestOf(database), before);
    QCOMPARE(QDir(f.dataDirectory()).entryList(QDir::Files), filesBefore);
}

// Starts the built program to check what a script sees: the exit statuses 0, 1 and 2 and the exact
// text.
void TestReportCommand::helpAndExitStatusFromTheProgram()
{
    QVERIFY2(QFileInfo::exists(program()), "the program is built beside the tests");
    QTemporaryDir empty;
    const struct {
        QStringList arguments;
        int status;
        QString text; // empty: checked below
    } runs[] = {
        { { "report", "--help" }, 0, reportCommandHelp() },
        { { "report", "--from", "1/1", "--to", "never" }, 2,
            "tempolog report: --to: 'never' is not a date (month/day or month/day/year)\n" },
        { { "report", "--range", "month", "--data-dir", empty.path() }, 1,
            "tempolog report: error 3024: The database file could not be found. '" + empty.path()
                + "/TEMPODAT.MDB'\n" },
        { { "--help" }, 0, programHelp() },
    };
    // With no display named in the environment a window program couldn't start, so these runs also
    // show that the report and the help don't need one.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        noDisplay.remove(QString::fromLatin1(name));
    for (const auto &r : runs) {
        QProcess p;
        p.setProcessEnvironment(noDisplay);
        p.start(program(), r.arguments);
        QVERIFY(p.waitForFinished(30000));
        // Checked before the exit code, which means something only when the program ended by
        // itself and didn't crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), r.status);
        // The two streams are joined, so the comparison covers the whole text but not which stream
        // it came through.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()), r.text);
    }
}

void TestReportCommand::outputOntoAFullDisk_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("older"); // an older report in the file's place
    // Formats are crossed with the two states of the target, ten rows in all, because each format
    // has its own way of writing and a failure could be missed in any of them.
    for (const char *format : { "text", "csv", "rtf", "pdf", "svg" }) {
        QTest::addRow("%s, a new file", format) << format << false;
        QTest::addRow("%s, over an older report", format) << format << true;
    }
}

// Every write and the commit are checked: the failure is told and ends
// the command with status 1; an older report stays as it was.
void TestReportCommand::outputOntoAFullDisk()
{
    QFETCH(QString, format);
    QFETCH(bool, older);
    testing::FullDisk disk;
    if (!disk.mounted())
        QSKIP("mounting a small tmpfs as the full disk needs root");
    CommandFixture f;
    const QString path = disk.filePath(QStringLiteral("december.") + format);
    const QByteArray olderReport = "the November report\n";
    // The older report has to be written before the disk is filled, as there would be no room for
    // it afterwards.
    if (older) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(olderReport);
    }
    disk.fill();
    QCOMPARE(f.run({ "--range", "month", "--format", format, "--output", path }), kExitDataError);
    QCOMPARE(f.errors(),
        "tempolog report: error 75: The file could not be written. '" + path
            + "': No space left on device\n");
    QCOMPARE(f.output(), QString());
    // A failed run leaves the path as it was: no part of a new file, and the older one neither
    // removed nor emptied.
    QCOMPARE(QFileInfo::exists(path), older);
    if (older)
        QCOMPARE(contentsOf(path), olderReport);
    // Hidden files are counted too, so a temporary file whose name starts with a dot would be
    // noticed.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).size(),
        older ? 2 : 1); // the filler and the older report: no temporary file left
}

// A shell's redirection onto a full disk: the program itself, as a script runs it.
void TestReportCommand::standardOutputOntoAFullDevice()
{
    // Here the fixture only supplies a database on disk for another process. Its clock doesn't
    // reach that process, which does no harm: a month without entries still has a heading and a
    // total to write.
    const CommandFixture f;
    QProcess p;
    // On Linux each write to /dev/full fails with "No space left on device". This needs no root,
    // unlike the mounted disk, and reaches the path that writes to standard output.
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(program(), { "report", "--range", "month", "--data-dir", f.dataDirectory() });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), kExitDataError);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
        QStringLiteral("tempolog report: error 75: The file could not be written. standard "
                       "output: No space left on device\n"));
}

void TestReportCommand::outputOntoOtherThanARegularFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // after "tempolog report: "
    // The statuses are numbers here: 0 for success, 1 for a failure of data or files. PATH in the
    // messages is replaced by the real path in the test.
    QTest::newRow("a FIFO, text") << "fifo"
                                  << "text" << 0 << QString();
    QTest::newRow("a FIFO, pdf") << "fifo"
                                 << "pdf" << 0 << QString();
    QTest::newRow("a null device, rtf") << "null"
                                        << "rtf" << 0 << QString();
    QTest::newRow("a full device, csv")
        << "full"
        << "csv" << 1
        << "error 75: The file could not be written. 'PATH': No space left on device\n";
    QTest::newRow("a full device, pdf")
        << "full"
        << "pdf" << 1
        << "error 75: The file could not be written. 'PATH': No space left on device\n";
}

// Written into as it stands, as cp and tee do, never replaced by a regular file.
void TestReportCommand::outputOntoOtherThanARegularFile()
{
    QFETCH(QString, target);
    QFETCH(QString, format);
    QFETCH(int, status);
    QFETCH(QString, error);
    CommandFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    QProcess reader; // the FIFO's other end, into a file of its own
    if (target == QLatin1String("fifo")) {
        // Opening a FIFO for writing waits until someone opens it for reading. The reader must
        // therefore be started before the command runs, or run() would never return.
        QCOMPARE(::mkfifo(qPrintable(path), 0600), 0);
        reader.setStandardOutputFile(dir.filePath(QStringLiteral("read")));
        reader.start(QStringLiteral("cat"), { path });
        // The device numbers are those of Linux: major 1 with minor 3 is the null device and with
        // minor 7 the full one. Making the node in the temporary directory keeps the test away
        // from those in /dev.
        QVERIFY(reader.waitForStarted());
    } else if (::mknod(qPrintable(path), S_IFCHR | 0666,
                   makedev(1, target == QLatin1String("null") ? 3 : 7))
        != 0) {
        QSKIP("making a device node needs root");
    }
    // Noted before the run. Replacing the path by a finished temporary file would turn it into a
    // regular file, and the comparison below would show it.
    const mode_t type = fileType(path);
    QCOMPARE(f.run({ "--range", "month", "--format", format, "--output", path }), status);
    QCOMPARE(f.errors(),
        error.isEmpty() ? QString() : "tempolog report: " + error.replace("PATH", path));
    QCOMPARE(fileType(path), type);
    // A device keeps nothing that could be read back, so only the FIFO has more to check.
    if (target != QLatin1String("fifo"))
        return;
    // cat ends when the command has closed its side of the FIFO. Reading its file earlier could
    // find just a part of the report.
    QVERIFY(reader.waitForFinished());
    const QByteArray read = contentsOf(dir.filePath(QStringLiteral("read")));
    // Both the start and the end are looked for, so a PDF that was cut off on the way doesn't
    // pass.
    if (format == QLatin1String("pdf"))
        QVERIFY(read.startsWith("%PDF") && read.trimmed().endsWith("%%EOF"));
    else
        QVERIFY(read.endsWith("Total:    4.50\n\n"));
}

// A value's ESC, BEL or line break would reach the terminal: each shows as
// one visible character, and the columns stay in their places. The CSV
// keeps the value as it is (quoted where it must be).
void TestReportCommand::textShowsControlCharactersAsVisibleOnes()
{
    CommandFixture f;
    // ESC followed by [2J is the sequence that clears a terminal's screen, a case where a client's
    // name could wipe out the report being read.
    const QString client = QStringLiteral("Ac\x1b[2Jme");
    addEntry(f.env.context().db(),
        { client, QDate(2026, 12, 16), QTime(9, 0), QTime(10, 0), 1.0, "Two\r\nlines",
            "Ring\x07\tTab", true, 1 });
    QCOMPARE(f.run({ "--range", "month" }), kExitOk);
    const QString text = f.output();
    // The whole text is searched for the Unicode category of control characters, so tab, carriage
    // return and DEL count as well. The line feed is the one exception, since it ends the lines.
    for (const QChar c : text)
        QVERIFY2(c == QLatin1Char('\n') || c.category() != QChar::Other_Control,
            qPrintable(QString::number(c.unicode(), 16)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString ac = QStringLiteral("Ac\uFFFD[2Jme");
    // ESC and BEL become U+FFFD, while CR, LF and tab become a blank each. Because one character
    // replaces one, the project "Two  line" still fills nine places and the date still begins at
    // 35.
    QVERIFY(
        lines.contains(ac + "    Two  line Ring\uFFFD Tab    12/16/26   9:00a    10:00a     1.00"));
    // The subtotal's name ends at column 61: the name has 8 characters, so 53 blanks come before
    // it. A replacement longer than one character would shift this.
    QVERIFY(lines.contains(QString(61 - ac.size(), QLatin1Char(' ')) + ac + ":    1.00"));
    QCOMPARE(lines.size(), 19); // the lines of the report without the new client: 15

    // The filter is given the name with its ESC, so the command has to compare with the stored
    // value and not with the form shown in the text.
    QCOMPARE(f.run({ "--range", "month", "--format", "csv", "--client", client }), kExitOk);
    QVERIFY(f.output().contains("Ac\x1b[2Jme,\"Two\r\nlines\",Ring\x07\tTab,2026-12-16"));
}

// Another program may add entries without ClientKey; the command reads
// without filling it, and finds them by the name all the same.
void TestReportCommand::clientOfRowsWithoutAKey()
{
    QFETCH(QString, store);
    if (const QString why = testing::unavailable(store); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandFixture f(store);
    Database &db = f.server ? *f.server : f.env.context().db();
    // Both of Acme's December entries lose their key, one to NULL and one to an empty string,
    // because either may stand for a missing key.
    db.write(QStringLiteral("UPDATE Times SET ClientKey = NULL WHERE Task = ?"), { "Review" });
    db.write(QStringLiteral("UPDATE Times SET ClientKey = '' WHERE Task = ?"), { "Say \"hi\"" });
    // Makes sure of the starting point: just the November entry still has the key, which is the
    // name in lower case. If the command searched by the key alone, it would find nothing in
    // December.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT count(*) FROM Times WHERE ClientKey = 'acme'")).toInt(),
        1); // November's
    // The name is typed in capitals, so the search must ignore case for rows without a key too.
    // Both are found: 3.50 and 1.00 make 4.50.
    QCOMPARE(f.run({ "--range", "month", "--client", "ACME" }), kExitOk);
    QCOMPARE(f.errors(), QString());
    QCOMPARE(sumLines(f.output()), QStringList({ "Acme: 4.50", "Total: 4.50" }));
}

void TestReportCommand::commandLinesOfTheProgramMakeNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text"); // stdout and stderr
    const QString usage = programUsage();
    QTest::newRow("a misspelt command") << QStringList { "reprot", "--range", "month" } << 2
                                        << "tempolog: unknown command 'reprot'\n" + usage;
    // --data-home is accepted, so the complaint is about the word after it. In the next row the
    // misspelt option itself is called an unexpected argument.
    QTest::newRow("a stray argument to the window program") << QStringList { "--data-home",
        "month" } << 2 << "tempolog: unexpected argument 'month'\n" + usage;
    QTest::newRow("an unknown option of the window program") << QStringList { "--rnage",
        "month" } << 2 << "tempolog: unexpected argument '--rnage'\n" + usage;
    QTest::newRow("--database without a value") << QStringList { "report", "--range", "month",
        "--database" } << 2 << "tempolog: --database needs a connection string or URI\n";
    // The word after --database looks like an option and must not be taken for its value.
    // Otherwise --range would be swallowed as a connection string.
    QTest::newRow("--database before the next option") << QStringList { "report", "--database",
        "--range", "month" } << 2 << "tempolog: --database needs a connection string or URI\n";
    QTest::newRow("--database empty") << QStringList { "--database=", "report", "--range",
        "month" } << 2 << "tempolog: --database needs a connection string or URI\n";
    // DATA stands for the fixture's data directory, which isn't known until the test runs. The
    // client can only be found missing by reading a database that exists.
    QTest::newRow("an unknown client")
        << QStringList { "report", "--range", "month", "--client", "Nobody", "--data-dir", "DATA" }
        << 2 << "tempolog report: --client: no client is named 'Nobody'\n";
    QTest::newRow("the version") << QStringList { "--version" } << 0
                                 << "tempolog " TEMPOLOG_PROJECT_VERSION "\n";
}

// The program itself in a home of its own, where it could start its window
// (the offscreen platform): what it refuses, or only tells, leaves the home
// and the current directory as empty as it found them.
void TestReportCommand::commandLinesOfTheProgramMakeNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, text);
    const CommandFixture f;
    QTemporaryDir home;
    QTemporaryDir current;
    // The loop variable is a reference, so the placeholder is replaced in the fetched list itself.
    for (QString &argument : arguments)
        if (argument == QLatin1String("DATA"))
            argument = f.dataDirectory();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // The directories for settings and data lie inside the home and don't exist yet. If the
    // program created either, or put something in them, it would show up in the home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(current.path());
    p.start(program(), arguments);
    // With the offscreen platform a window could open and the program would keep running. The time
    // limit turns that into a failure, and the second wait lets the killed process end before the
    // test leaves.
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        QFAIL("the program started instead of refusing");
    }
    QCOMPARE(p.exitCode(), status);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()), text);
    // Hidden entries are included, as settings and data directories in a home often begin with a
    // dot.
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(home.path()).entryList(everything), QStringList());
    QCOMPARE(QDir(current.path()).entryList(everything), QStringList());
}

// The same version as --version: the project's.
void TestReportCommand::aboutShowsTheBuildsVersion()
{
    // The form is built but never shown: its labels have their text once the constructor has run.
    const AboutForm about;
    // The label is found by its object name, so renaming it in the form breaks this test.
    // findChild() gives null when there is none, hence the check before its text is read.
    const auto *version = about.findChild<QLabel *>(QStringLiteral("Label1_2"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("Version " TEMPOLOG_PROJECT_VERSION));
}

// Creates the application object that the About form's widgets need and runs the tests. The class
// is declared in a source file, so the code that moc makes for it has to be included after it.
QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
