// "tempolog add": hours that were not timed, saved from a script.
#include "data/Database.h"
#include "records/AddCommand.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;

namespace {

// Captures the entry's ID, the hours and the 36-character task key. saved() looks the row up by
// the first and compares the third with the stored key.
const QRegularExpression kSaved(
    QStringLiteral("^Saved entry (\\d+): ([0-9.]+) hours, task key ([0-9a-f-]{36})\n$"));

// Run on Friday, December 18, 2026, over a file with one employee and two clients.
class AddFixture {
public:
    // Ann Smith is the first employee added, which is why the expected rows hold "1" as the
    // employee.
    AddFixture()
    {
        // The command reads the clock through its environment, so this date decides the year of a
        // date given without one: 12/14 becomes 2026-12-14.
        env.clock.set(QDateTime(QDate(2026, 12, 18), QTime(16, 40)));
        testing::addEmployee(db(), QStringLiteral("Smith"), QStringLiteral("Ann"));
        testing::addClient(db(), QStringLiteral("Acme"));
        testing::addClient(db(), QStringLiteral("Baker"));
    }

    Database &db() { return env.context().db(); }

    // Runs the command in this process with both output streams caught, and returns its exit
    // status. The text stays readable through data() until the next run.
    int run(const QStringList &arguments)
    {
        // Emptied first, so that after a second run the buffers hold that run's output alone.
        // QBuffer ignores setData() while it is open, so this comes before open(), and the close()
        // calls below make the next run possible.
        out.setData({});
        err.setData({});
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        AddCommandEnvironment environment { out, err, env.clock, env.settings };
        const int status = runAddCommand(arguments, environment);
        out.close();
        err.close();
        return status;
    }

    qint64 rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toLongLong(); }

    // The row as saved: employee, client, project, task, day, start, end, hours, billable.
    QStringList saved(qint64 id)
    {
        QSqlQuery q = db().read(QStringLiteral("SELECT EmployeeID, Client, Project, Task, "
                                               "DateToday, [Start Time], [End Time], Hours, "
                                               "Billable, TaskKey FROM Times WHERE ID = ?"),
            { id });
        QStringList fields;
        // Without a row the list stays empty and so equals none of the expected rows.
        if (db().nextRow(q))
            for (int i = 0; i < 9; ++i)
                fields.append(q.value(i).toString());
        // Kept apart from the list because the key is new for each entry and can't stand in a
        // table of expected values.
        taskKey = q.value(9).toString();
        return fields;
    }

    testing::TestEnvironment env;
    QBuffer out;
    QBuffer err;
    QString taskKey;
};

// The good command line, with some options given otherwise ("" drops one).
QStringList arguments(const QMap<QString, QString> &changes = {})
{
    // The client is in lower case on purpose: the table holds "Acme", and the expected rows ask
    // for that spelling.
    QMap<QString, QString> options { { "employee", "Smith, Ann" }, { "client", "acme" },
        { "project", "Audit" }, { "task", "Review" }, { "from", "1/5/27 9:00 AM" },
        { "to", "1/5/27 10:30 AM" } };
    // A change replaces a default or adds an option that has none, as "billable" does.
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        options[it.key()] = it.value();
    QStringList line;
    for (auto it = options.constBegin(); it != options.constEnd(); ++it) {
        if (it.value() == QLatin1String("<none>"))
            continue;
        line << QStringLiteral("--") + it.key();
        // --billable is a switch, so its value in the map is dropped.
        if (it.key() != QLatin1String("billable"))
            line << it.value();
    }
    return line;
}

using Changes = QMap<QString, QString>;

// Needs the application object that QTEST_MAIN creates, since the path is taken from the running
// test's own directory.
QString program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tempolog");
}

} // namespace

// Lets the test tables carry the map in a QVariant. The macro specializes a Qt template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Changes)

class TestAddCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saved under the names as the tables hold them, dated by the start, the
    // hours as the editor shows them, with a task key of its own.
    void saved_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("row");
        auto row
            = [](const char *name, Changes changes, const QString &from, const QString &to,
                  const char *hours, const char *billable = "0", const char *project = "Audit") {
                  // The day is cut from the start: "2027-01-05 23:30:00" gives "2027-01-05", also
                  // when the entry ends on the 6th.
                  QTest::newRow(name) << changes
                                      << QStringList { "1", "Acme", project, "Review",
                                             from.left(10), from, to, hours, billable };
              };
        row("as asked", {}, "2027-01-05 09:00:00", "2027-01-05 10:30:00", "1.5");
        row("billable", { { "billable", "" } }, "2027-01-05 09:00:00", "2027-01-05 10:30:00", "1.5",
            "1");
        // 20 minutes are 0.333 hours, kept as 0.33. The end also shows that "9:20am", in small
        // letters and without a space, is read.
        row("no year: this year's", { { "from", "12/14 9:00 AM" }, { "to", "12/14 9:20am" } },
            "2026-12-14 09:00:00", "2026-12-14 09:20:00", "0.33");
        // From 11:30 PM to 12:15 AM is 45 minutes, 0.75 hours.
        row("over midnight", { { "from", "1/5/27 11:30 PM" }, { "to", "1/6/27 12:15 AM" } },
            "2027-01-05 23:30:00", "2027-01-06 00:15:00", "0.75");
        // Equal times are accepted as 0 hours; the refusal begins at one minute less, the 8:59 AM
        // row of refused_data().
        row("start equal to end", { { "to", "1/5/27 9:00 AM" } }, "2027-01-05 09:00:00",
            "2027-01-05 09:00:00", "0");
        row("an empty project", { { "project", "" } }, "2027-01-05 09:00:00", "2027-01-05 10:30:00",
            "1.5", "0", "");
    }
    void saved()
    {
        QFETCH(Changes, changes);
        AddFixture f;
        QCOMPARE(f.run(arguments(changes)), kExitOk);
        QCOMPARE(QString::fromUtf8(f.err.data()), QString());
        const QRegularExpressionMatch said = kSaved.match(QString::fromUtf8(f.out.data()));
        QVERIFY2(said.hasMatch(), f.out.data().constData());
        // This call also fills taskKey, so it has to come before the comparison of the keys.
        QTEST(f.saved(said.captured(1).toLongLong()), "row");
        QCOMPARE(f.taskKey, said.captured(3));
        QCOMPARE(f.rows(), 1);
        // Run again: another entry, another key.
        QCOMPARE(f.run(arguments(changes)), kExitOk);
        QCOMPARE(f.rows(), 2);
        // The buffer now holds the second run's line only, so finding the first key here would
        // mean that it was given out twice.
        QVERIFY(!QString::fromUtf8(f.out.data()).contains(said.captured(3)));
    }

    // Refused in one line, as the report command refuses, and nothing saved.
    void refused_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // after "tempolog add: "
        auto row = [](const char *name, Changes changes, const QString &error,
                       QStringList extra = {}, int status = kExitUsageError) {
            // The extra arguments follow a command line that is otherwise good, so they alone
            // cause the refusal.
            QTest::newRow(name) << changes << extra << status << error;
        };
        row("an unknown employee", { { "employee", "Doe, Jane" } },
            "--employee: no employee is named 'Doe, Jane'");
        // Names are matched in the form "Last, First", even though this employee exists.
        row("an employee as \"First Last\"", { { "employee", "Ann Smith" } },
            "--employee: no employee is named 'Ann Smith'");
        row("an unknown client", { { "client", "Acme Ltd" } },
            "--client: no client is named 'Acme Ltd'");
        // A name of blanks alone counts as no name, and gets a message other than the one for an
        // unknown client.
        row("an empty client", { { "client", " " } }, "--client: give the client's name");
        row("the end before the start", { { "to", "1/5/27 8:59 AM" } },
            "--to: the end is before the start");
        row("no time", { { "from", "1/5/27" } },
            "--from: '1/5/27' is not a date and time (such as \"1/5/27 9:00 AM\")");
        row("no date", { { "to", "tomorrow" } },
            "--to: 'tomorrow' is not a date and time (such as \"1/5/27 9:00 AM\")");
        row("no task", { { "task", "<none>" } }, "--task is needed");
        row("no employee", { { "employee", "<none>" } }, "--employee is needed");
        row("an unknown option", {}, "Unknown option 'hours'.", { "--hours", "2" });
        row("a stray argument", {}, "unexpected argument 'now'", { "now" });
    }
    void refused()
    {
        QFETCH(Changes, changes);
        QFETCH(QStringList, extra);
        QFETCH(QString, error);
        AddFixture f;
        QTEST(f.run(arguments(changes) + extra), "status");
        QCOMPARE(QString::fromUtf8(f.err.data()),
            QStringLiteral("tempolog add: ") + error + QLatin1Char('\n'));
        QCOMPARE(QString::fromUtf8(f.out.data()), QString());
        // The count shows that the refusal came before anything was written.
        QCOMPARE(f.rows(), 0);
    }

    // A data directory without the file: a data error, and no file made there.
    void missingDatabase()
    {
        // The fixture's own database is present, but --data-dir points the command at the empty
        // directory instead.
        AddFixture f;
        QTemporaryDir empty;
        QCOMPARE(f.run(arguments() << "--data-dir" << empty.path()), kExitDataError);
        QCOMPARE(QString::fromUtf8(f.err.data()),
            "tempolog add: error 3024: The database file could not be found. '" + empty.path()
                + "/TEMPODAT.MDB'\n");
        // SQLite by default creates a missing file when it opens one, so the absence of a new file
        // has to be checked as well as the error.
        QVERIFY(QDir(empty.path()).isEmpty());
    }

    // The program itself: the exit statuses and the lines it prints.
    void fromTheProgram()
    {
        QVERIFY2(QFileInfo::exists(program()), "the program is built beside the tests");
        AddFixture f;
        const QStringList dataDir { "--data-dir", f.env.dataDirectory() };
        // The command has to work where there is no display, as in a scheduled script.
        // QT_QPA_PLATFORM goes too, so that a platform chosen for the tests doesn't help the
        // program along.
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            noDisplay.remove(QString::fromLatin1(name));
        // Starts the built program on the fixture's data directory, so that its rows can be read
        // through f.db(). Its output goes into the fixture's buffers, replacing the previous
        // run's.
        auto run = [&](const QStringList &args, int status) {
            QProcess p;
            p.setProcessEnvironment(noDisplay);
            p.start(program(), QStringList { "add" } + args + dataDir);
            // False when the program could not be started as well as when 30 seconds have passed.
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), status);
            f.out.setData(p.readAllStandardOutput());
            f.err.setData(p.readAllStandardError());
        };
        run(arguments({ { "client", "Baker" } }), kExitOk);
        QVERIFY2(kSaved.match(QString::fromUtf8(f.out.data())).hasMatch(), f.out.data());
        QCOMPARE(f.err.data(), QByteArray());
        run(arguments({ { "client", "Nobody" } }), kExitUsageError);
        QCOMPARE(f.err.data(), QByteArray("tempolog add: --client: no client is named 'Nobody'\n"));
        run({ "--help" }, kExitOk);
        QCOMPARE(QString::fromUtf8(f.out.data()), addCommandHelp());
        // Joins the clients of all rows, so "Baker" alone proves that there is exactly one: the
        // refused run and the help added none. A second row would bring a comma.
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT GROUP_CONCAT(Client) FROM Times")).toString(),
            QStringLiteral("Baker"));
    }
};

QTEST_MAIN(TestAddCommand)
#include "tst_addcommand.moc"
