// "tempolog report": the hours report from a script, without a window.
#include "data/ServerConnection.h"
#include "reports/ReportChecks.h"
#include "reports/ReportCommand.h"
#include "reports/ReportFixture.h"
#include "reports/ui/ReportPrinting.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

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
        env.clock.set(QDateTime(QDate(2026, 12, 18), QTime(16, 40)));
        const Database *store_ = &env.context().db();
        if (store != testing::kSqlite) {
            const QString connection = testing::newServerDatabase(store);
            server = Database::openServer(connection);
            env.settings.write(QStringLiteral("Database"), connection);
            store_ = server.get();
        }
        const Database &db = *store_;
        const qint64 ann = testing::addEmployee(db, "Smith", "Ann");
        const qint64 bob = testing::addEmployee(db, "Jones", "Bob");
        Entry audit { "Acme", QDate(2026, 12, 14), QTime(9, 5), QTime(12, 30), 3.42,
            "Audit, phase 2", "Say \"hi\"", true, ann };
        addEntry(db, audit);
        addEntry(db,
            { "Baker", QDate(2026, 12, 15), QTime(8, 0), QTime(8, 7), 0.12, "Taxes", "Forms", false,
                bob });
        addEntry(db,
            { "Acme", QDate(2026, 12, 18), QTime(13, 0), QTime(14, 0), 1.0, "Audit", "Review", true,
                ann });
        addEntry(db,
            { "Acme", QDate(2026, 11, 20), QTime(10, 0), QTime(11, 0), 1.0, "Audit", "Plan", true,
                ann });
    }

    int run(const QStringList &arguments)
    {
        out.setData({});
        err.setData({});
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        ReportCommandEnvironment environment { out, err, env.clock, env.settings, writeReportPdf };
        const int status = runReportCommand(arguments, environment);
        out.close();
        err.close();
        return status;
    }

    QString output() const { return QString::fromUtf8(out.data()); }
    QString errors() const { return QString::fromUtf8(err.data()); }
    QString dataDirectory() const { return env.dataDirectory(); }

    testing::TestEnvironment env;
    std::unique_ptr<Database> server;
    QBuffer out;
    QBuffer err;
};

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The lines of the report that sum: subtotals and the total, without their padding.
QStringList sumLines(const QString &text)
{
    QStringList sums;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(":  ")))
            sums.append(line.simplified());
    return sums;
}

QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tempolog");
}

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textAsTheViewerShowsIt();
    void selectionOptions_data();
    void selectionOptions();
    void csvOneLinePerEntry_data() { testing::addStoreColumn(); }
    void csvOneLinePerEntry();
    void reportsReadTheReportDatabase_data();
    void reportsReadTheReportDatabase();
    void rtfFile();
    void pdfFile();
    void badCommandLines_data();
    void badCommandLines();
    void dataFailures_data();
    void dataFailures();
    void neverWritesTheDatabase_data();
    void neverWritesTheDatabase();
    void helpAndExitStatusFromTheProgram();
};

void TestReportCommand::textAsTheViewerShowsIt()
{
    CommandFixture f;
    QCOMPARE(f.run({ "--range", "month" }), kExitOk);
    QCOMPARE(f.errors(), QString());
    const QString text = f.output();
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.endsWith(QStringLiteral("Total:    4.50\n\n")));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("Tempolog 96"));
    QCOMPARE(lines.at(2), QStringLiteral("Task Hours: December 1 to December 31, 2026"));
    QCOMPARE(lines.at(3), QStringLiteral("18-December-26"));
    // The C locale's short date does not fit the column: its numeric form.
    QCOMPARE(lines.at(6),
        QStringLiteral("Acme        Audit, ph Say \"hi\"     14/12/26   9:05a    12:30p     3.50"));
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QLatin1Char('#')), qPrintable(line));

    QCOMPARE(f.run({ "--range", "month", "--crlf" }), kExitOk);
    QCOMPARE(f.output(), text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n")));
}

void TestReportCommand::selectionOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("sums");
    QTest::newRow("month, everything")
        << QStringList { "--range", "month" } << "Task Hours: December 1 to December 31, 2026"
        << QStringList { "Acme: 4.50", "Baker: 0.00", "Total: 4.50" };
    QTest::newRow("today: one date")
        << QStringList { "--range", "today" } << "Task Hours: December 18"
        << QStringList { "Acme: 1.00", "Total: 1.00" };
    QTest::newRow("yesterday: nothing")
        << QStringList { "--range", "yesterday" } << "Task Hours: December 17"
        << QStringList { ": 0.00", "Total: 0.00" };
    QTest::newRow("previous month") << QStringList { "--range", "previous-month" }
                                    << "Task Hours: November 1 to November 30, 2026"
                                    << QStringList { "Acme: 1.00", "Total: 1.00" };
    QTest::newRow("second half") << QStringList { "--range", "second-half" }
                                 << "Task Hours: December 16 to December 31, 2026"
                                 << QStringList { "Acme: 1.00", "Total: 1.00" };
    QTest::newRow("first half") << QStringList { "--range", "first-half" }
                                << "Task Hours: December 1 to December 15, 2026"
                                << QStringList { "Acme: 3.50", "Baker: 0.00", "Total: 3.50" };
    QTest::newRow("typed days, as the Other range reads them")
        << QStringList { "--from", "11/20", "--to", "12/14/26" }
        << "Task Hours: November 20 to December 14, 2026"
        << QStringList { "Acme: 4.50", "Total: 4.50" };
    QTest::newRow("one client") << QStringList { "--range", "month", "--client", "Baker" }
                                << "Task Hours: December 1 to December 31, 2026"
                                << QStringList { "Baker: 0.00", "Total: 0.00" };
    QTest::newRow("billable only") << QStringList { "--range", "month", "--billable" }
                                   << "Task Hours: December 1 to December 31, 2026"
                                   << QStringList { "Acme: 4.50", "Total: 4.50" };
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
    QTEST(f.output().section(QLatin1Char('\n'), 2, 2), "heading");
    QTEST(sumLines(f.output()), "sums");
}

void TestReportCommand::csvOneLinePerEntry()
{
    QFETCH(QString, store);
    if (const QString why = testing::unavailable(store); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandFixture f(store);
    QCOMPARE(f.run({ "--range", "month", "--format", "csv", "--client", "Acme" }), kExitOk);
    QCOMPARE(f.output(),
        QStringLiteral(
            "Client,Project,Task,Date,Start,End,Hours,RoundedHours\r\n"
            "Acme,\"Audit, phase 2\",\"Say \"\"hi\"\"\",2026-12-14,09:05,12:30,3.42,3.50\r\n"
            "Acme,Audit,Review,2026-12-18,13:00,14:00,1,1.00\r\n"));
}

// "ReportDatabase" (a standby, say) is what the reports read, unless the
// command names a store of its own.
void TestReportCommand::reportsReadTheReportDatabase_data()
{
    QTest::addColumn<QStringList>("store"); // the command line's choice of store
    QTest::addColumn<bool>("standby");
    QTest::newRow("the settings") << QStringList() << true;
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
    const QString standbyConnection = testing::newServerDatabase(testing::kPgBouncer);
    addEntry(*Database::openServer(standbyConnection),
        { "Standby", QDate(2026, 12, 16), QTime(9, 0), QTime(10, 0), 1.0 });
    f.env.settings.write(QStringLiteral("ReportDatabase"), standbyConnection);
    QStringList arguments { "--range", "month", "--format", "csv" };
    if (store.value(0) == QLatin1String("--database")) // taken by main() for the run
        ServerConnection::chooseForThisRun(f.env.settings.read(QStringLiteral("Database")).text());
    if (store.value(0) == QLatin1String("--data-dir"))
        arguments << "--data-dir" << f.dataDirectory();
    const int status = f.run(arguments);
    ServerConnection::chooseForThisRun(QString());
    QCOMPARE(status, kExitOk);
    QCOMPARE(f.errors(), QString());
    QCOMPARE(f.output().contains(QLatin1String("\r\nStandby,")), standby);
    QCOMPARE(f.output().contains(QLatin1String("\r\nAcme,")), store.value(0) == "--database");
}

void TestReportCommand::rtfFile()
{
    CommandFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("december.rtf"));
    QCOMPARE(f.run({ "--range", "month", "--format", "rtf", "--output", path }), kExitOk);
    QCOMPARE(f.output(), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const testing::RtfReader reader(file.readAll());
    QVERIFY(reader.wellFormed());
    QCOMPARE(reader.paragraphs().at(0).text(), QStringLiteral("Tempolog 96"));
    QVERIFY(reader.paragraphs().at(0).centred);
    QCOMPARE(reader.paragraphs().at(0).pieces.at(0).rgb, testing::ExpectedPiece {}.rgb + 0x0000FF);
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
    QVERIFY(file.readAll().startsWith("%PDF"));
    const QString text = testing::pdfText(path);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the PDF's text is not read back");
    QVERIFY(text.contains(QStringLiteral("Tempolog 96")));
    QVERIFY(text.contains(QStringLiteral("Task Hours: December 1 to December 31, 2026")));
    QVERIFY(text.contains(QStringLiteral("Total:    4.50")));
    QVERIFY(!text.contains(QStringLiteral("#")));
}

void TestReportCommand::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no range") << QStringList { "--client", "Acme" }
                              << "give either --range or both --from and --to";
    QTest::newRow("range and days") << QStringList { "--range", "month", "--from", "12/1", "--to",
        "12/2" } << "give either --range or both --from and --to";
    QTest::newRow("from alone") << QStringList { "--from", "12/1" }
                                << "--from and --to go together";
    QTest::newRow("not a date") << QStringList { "--from", "13/45", "--to", "12/31" }
                                << "--from: '13/45' is not a date (month/day or month/day/year)";
    QTest::newRow("not a date either") << QStringList { "--from", "12/1", "--to",
        "tomorrow" } << "--to: 'tomorrow' is not a date (month/day or month/day/year)";
    QTest::newRow("unknown range") << QStringList { "--range", "week" }
                                   << "--range: 'week' is not one of "
                                      "first-half|month|previous-month|second-half|today|yesterday";
    QTest::newRow("unknown format") << QStringList { "--range", "month", "--format", "doc" }
                                    << "--format: 'doc' is not one of csv|pdf|rtf|text";
    QTest::newRow("pdf needs a file") << QStringList { "--range", "month", "--format", "pdf" }
                                      << "--format pdf needs --output FILE";
    QTest::newRow("rtf needs a file") << QStringList { "--range", "month", "--format", "rtf" }
                                      << "--format rtf needs --output FILE";
    QTest::newRow("unknown option")
        << QStringList { "--range", "month", "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("value missing") << QStringList { "--range" } << "Missing value after '--range'.";
    QTest::newRow("stray argument")
        << QStringList { "--range", "month", "extra" } << "unexpected argument 'extra'";
    QTest::newRow("unknown employee") << QStringList { "--range", "month", "--employee", "Doe, Jo" }
                                      << "--employee: no employee is named 'Doe, Jo'";
}

void TestReportCommand::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    CommandFixture f;
    QCOMPARE(f.run(arguments), kExitUsageError);
    QCOMPARE(f.errors(), QStringLiteral("tempolog report: ") + message + QLatin1Char('\n'));
    QCOMPARE(f.output(), QString());
}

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
    QTest::newRow("output cannot be written") << "unwritable"
                                              << "cannot write %1/missing/out.txt: ";
}

void TestReportCommand::dataFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    CommandFixture f;
    QTemporaryDir other;
    QStringList arguments { "--range", "month" };
    if (setup == QLatin1String("empty") || setup == QLatin1String("damaged")) {
        arguments << "--data-dir" << other.path();
        if (setup == QLatin1String("damaged")) {
            QFile junk(QDir(other.path()).filePath(QStringLiteral("TEMPODAT.MDB")));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        }
    } else if (setup == QLatin1String("unset")) {
        QFile::remove(f.env.settingsPath());
    } else {
        arguments << "--output" << other.filePath(QStringLiteral("missing/out.txt"));
    }
    QCOMPARE(f.run(arguments), kExitDataError);
    const QString expected = QStringLiteral("tempolog report: ") + message.arg(other.path());
    QVERIFY2(f.errors().startsWith(expected), qPrintable(f.errors()));
    QCOMPARE(f.errors().count(QLatin1Char('\n')), 1);
    QVERIFY(f.errors().endsWith(QLatin1Char('\n')));
    QCOMPARE(f.output(), QString());
    QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("missing"))));
}

// The file as the first version of the program left it: no client keys.
void makeFirstVersion(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first version");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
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

void TestReportCommand::neverWritesTheDatabase()
{
    QFETCH(bool, firstVersion);
    CommandFixture f;
    const QString database = f.env.databasePath();
    f.env.context().database.reset(); // the program's own connection closed
    if (firstVersion)
        makeFirstVersion(database);
    const QByteArray before = digestOf(database);
    const QStringList filesBefore = QDir(f.dataDirectory()).entryList(QDir::Files);
    QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::setPermissions(f.dataDirectory(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QCOMPARE(f.run({ "--range", "month", "--format", "csv" }), kExitOk);
    QFile::setPermissions(f.dataDirectory(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(f.errors(), QString());
    QCOMPARE(f.output().count(QStringLiteral("\r\n")), 4);
    QCOMPARE(digestOf(database), before);
    QCOMPARE(QDir(f.dataDirectory()).entryList(QDir::Files), filesBefore);
}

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
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        noDisplay.remove(QString::fromLatin1(name));
    for (const auto &r : runs) {
        QProcess p;
        p.setProcessEnvironment(noDisplay);
        p.start(program(), r.arguments);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), r.status);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()), r.text);
    }
}

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
