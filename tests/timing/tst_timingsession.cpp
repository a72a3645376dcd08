// The main window's task without the window: the user's acts on the
// session, one table of them, and what the session then holds, saves and
// keeps on disk.
#include "common/Formats.h"
#include "data/EmployeesTable.h"
#include "data/TimesTable.h"
#include "timing/CarriedTask.h"
#include "timing/TimingFixture.h"
#include "timing/TimingSession.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tempolog;
using testing::at;

namespace {

// Ann worked for Beta last and for Acme before; Bob's row is the latest of
// all; Kim has never timed anything. Gamma has no entries.
class SessionFixture {
public:
    // The starting data comes first and the baseline count last, so the acts of a test begin from
    // a known database. The session itself shows nothing until an act such as "load" is run.
    SessionFixture()
        : f()
        , records(recordsDir.path())
        , session(f.context, records)
    {
        // The last name goes first here, while the acts look people up as "Lee, Ann". The ids are
        // kept only for those who get entries.
        const qint64 ann = f.addEmployee("Lee", "Ann");
        const qint64 bob = f.addEmployee("Ross", "Bob");
        f.addEmployee("Moss", "Kim");
        for (const char *client : { "Acme", "Beta", "Gamma" })
            f.addClient(QString::fromLatin1(client));
        // The last argument of at() counts days from the test's today, which the expected texts
        // show as 12/18/26: -2 is 12/16/26 and -1 is 12/17/26. Each entry shows up as one hour
        // long.
        f.addWork(ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -2));
        f.addWork(ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
        f.addWork(bob, "Beta", "Bob's", "Roof", at(8, 0));
        // Must follow the addWork calls, since the tests subtract it to count only the rows that
        // the acts added.
        timedBefore = f.rows().size();
    }

    // One act, as "verb argument".
    void act(const QString &step)
    {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        // Everything after the first space, so names keep their own spaces and commas: "employee
        // Lee, Ann" gives "Lee, Ann". A bare verb gives an empty argument, which "resume" uses for
        // a task without a client.
        const QString argument = step.section(QLatin1Char(' '), 1);
        Database &db = f.context.db();
        if (verb == QLatin1String("load"))
            session.showLatest();
        else if (verb == QLatin1String("employee"))
            session.chooseEmployee(*EmployeesTable(db).idForName(argument), argument);
        else if (verb == QLatin1String("client"))
            session.chooseClient(argument);
        else if (verb == QLatin1String("project"))
            session.setProject(argument);
        else if (verb == QLatin1String("billable"))
            session.setBillable(true);
        else if (verb == QLatin1String("start"))
            session.start(moment(argument));
        else if (verb == QLatin1String("stop"))
            session.stopAt(moment(argument));
        else if (verb == QLatin1String("cancel"))
            session.cancel();
        else if (verb == QLatin1String("carry"))
            session.carry();
        else if (verb == QLatin1String("close"))
            session.closeWindow();
        else if (verb == QLatin1String("resume"))
            session.resume({ "Lee, Ann", argument, "Survey", "Site visit", at(16, 50, 0, -1),
                "12/17/26 4:50 PM", at(16, 50, 0, -1).date(), true, QString() });
        else if (verb == QLatin1String("hire"))
            f.addEmployee(argument.section(QStringLiteral(", "), 0, 0),
                argument.section(QStringLiteral(", "), 1));
        else if (verb == QLatin1String("fire"))
            db.write(QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"),
                { *EmployeesTable(db).idForName(argument) });
        else if (verb == QLatin1String("rename"))
            db.write(QStringLiteral("UPDATE Clients SET ClientName = ? WHERE ClientName = ?"),
                { argument.section(QStringLiteral(" to "), 1),
                    argument.section(QStringLiteral(" to "), 0, 0) });
        else if (verb == QLatin1String("refill")) {
            // The acts "hire", "fire" and "rename" write to the database and call nothing on the
            // session. This act is what makes it look at the employees and clients again.
            session.refreshEmployee();
            session.refreshClient();
        } else
            qFatal("no act %s", qPrintable(step));
    }

    // "h:mm" today, or "h:mm +1" the next day.
    static QDateTime moment(const QString &text)
    {
        // The 24-hour clock is read here, so "23:30" is late evening. The day offset is the second
        // word, and when it is missing toInt() gives 0, which is today: "0:45 1" is a quarter to
        // one tomorrow morning.
        const QTime time = QTime::fromString(text.section(QLatin1Char(' '), 0, 0), "h:mm");
        return at(time.hour(), time.minute(), 0, text.section(QLatin1Char(' '), 1).toInt());
    }

    // The session as the window shows it, in one line.
    QString shown() const
    {
        // The underscore is needed because "or" is an operator word in C++.
        const auto or_
            = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; };
        // Only the time of day is printed, so an end on the next day can't be told from one on the
        // same day by this text alone. The hours give it away.
        const auto time = [](const std::optional<QDateTime> &t) {
            return t ? formats::timeAmPm(t->time()) : QStringLiteral("-");
        };
        // The order of these ten fields is the order in every expected text of the table. A field
        // added or moved here means changing all of those rows.
        return QStringList { or_(session.employee() ? session.employee()->name : QString()),
            or_(session.client()), or_(session.project()), or_(session.task()),
            session.billable() ? "billable" : "not billable",
            session.date() ? formats::dateShort(*session.date()) : QStringLiteral("-"),
            time(session.start()), time(session.end()),
            session.hours() ? formats::hours(*session.hours()) : QStringLiteral("-"),
            session.isRunning() ? "running" : "idle" }
            .join(QStringLiteral(" | "));
    }

    // The order of these members matters: they are built from top to bottom, and records needs the
    // folder's path while session needs both f.context and records. They are destroyed in reverse,
    // so the session goes before what it was given.
    testing::TimerFixture f;
    // A fresh folder for each fixture, removed with it, so records left by one row of the table
    // can't be counted in the next.
    QTemporaryDir recordsDir;
    RunningTaskRecords records;
    TimingSession session;
    qsizetype timedBefore = 0;
};

} // namespace

// Each test builds its own SessionFixture, so the tests share no state and can run alone or in any
// order.
class TestTimingSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with actsOnTheSession by its name and runs that test once for each row,
    // with the acts played from left to right.
    void actsOnTheSession_data()
    {
        // The column names and types must match the QFETCH lines in the test, as they are only
        // compared at run time.
        QTest::addColumn<QStringList>("acts");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved"); // rows the acts added
        QTest::addColumn<int>("records"); // durable records left
        QTest::addColumn<bool>("carried"); // a carry awaits the next start

        // Bob's 8:00 today beats Ann's 9:00 yesterday, so the date counts and not just the hour.
        QTest::newRow("the load chooses the latest entry's employee")
            << QStringList { "load" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 8:00 AM | 9:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        QTest::newRow("an employee brings every box of their latest entry")
            << QStringList { "load", "employee Lee, Ann" }
            << "Lee, Ann | Beta | Build | Walls | not billable | 12/17/26 | 9:00 AM | 10:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        // Kim has no row to bring, so the typed project and the rest of Bob's entry stay under the
        // new name.
        QTest::newRow("an employee without entries changes nothing else")
            << QStringList { "load", "project Typed", "employee Moss, Kim" }
            << "Moss, Kim | Beta | Typed | Roof | not billable | 12/18/26 | 8:00 AM | 9:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        QTest::newRow("a client brings the employee's latest entry for it")
            << QStringList { "load", "employee Lee, Ann", "client Acme" }
            << "Lee, Ann | Acme | Audit | Ledgers | not billable | 12/16/26 | 9:00 AM | 10:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        QTest::newRow("a client without entries keeps the work shown")
            << QStringList { "load", "employee Lee, Ann", "client Gamma" }
            << "Lee, Ann | Gamma | Build | Walls | not billable | 12/17/26 | 9:00 AM | 10:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        // There is no "load" here, so no employee is chosen. The start is refused without a trace:
        // no date, no time and no record.
        QTest::newRow("a start needs an employee")
            << QStringList { "client Acme", "start 9:00" }
            << "- | Acme | - | - | not billable | - | - | - | - | idle" << 0 << 0 << false;
        // The start replaces the old entry's date and times and empties the end and hours. No row
        // is written before the stop; until then the task is in its record alone.
        QTest::newRow("a start runs the task, recorded")
            << QStringList { "load", "employee Lee, Ann", "start 9:10" }
            << "Lee, Ann | Beta | Build | Walls | not billable | 12/18/26 | 9:10 AM | - | - | "
               "running"
            << 0 << 1 << false;
        // Bob's entry brings its client and work, but not its 8:00 start, which would otherwise
        // falsify the running time.
        QTest::newRow("a choice while running keeps the start")
            << QStringList { "load", "employee Lee, Ann", "start 9:10", "employee Ross, Bob" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | - | - | "
               "running"
            << 0 << 1 << false;
        // 9:10 to 10:00 is 50 minutes, and 50 / 60 is shown as 0.83. The record goes once the row
        // is saved.
        QTest::newRow("a stop saves what is shown")
            << QStringList { "load", "employee Lee, Ann", "client Acme", "billable", "start 9:10",
                   "stop 10:00" }
            << "Lee, Ann | Acme | Audit | Ledgers | billable | 12/18/26 | 9:10 AM | 10:00 AM | "
               "0.83 | idle"
            << 1 << 0 << false;
        // 23:30 to 0:45 on the next day is 75 minutes, so 1.25 hours. The times of day alone would
        // give a negative span.
        QTest::newRow("a stop over midnight keeps the start's date")
            << QStringList { "load", "start 23:30", "stop 0:45 1" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 11:30 PM | 12:45 AM | "
               "1.25 | idle"
            << 1 << 0 << false;
        QTest::newRow("a cancel drops the task and its record")
            << QStringList { "load", "start 9:10", "cancel" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | - | - | idle"
            << 0 << 0 << false;
        // The session is idle afterwards and no row is added, yet the record stays, because the
        // carried task is still to be finished. A plain cancel leaves none.
        QTest::newRow("a carry writes the task and keeps its record at the close")
            << QStringList { "load", "start 9:10", "carry", "close" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | - | - | idle"
            << 0 << 1 << true;
        // The stop must undo the carry as well as save the row, or the same task would still be
        // waiting at the next start.
        QTest::newRow("a carried task stopped after all is no carry")
            << QStringList { "load", "start 9:10", "carry", "stop 9:40" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | 9:40 AM | "
               "0.50 | idle"
            << 1 << 0 << false;
        QTest::newRow("a cancel after a carry cancels the carry")
            << QStringList { "load", "start 9:10", "carry", "cancel" }
            << "Ross, Bob | Beta | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | - | - | idle"
            << 0 << 0 << false;
        QTest::newRow("a resume runs the task from its start")
            << QStringList { "load", "resume Acme" }
            << "Lee, Ann | Acme | Survey | Site visit | billable | 12/17/26 | 4:50 PM | - | - | "
               "running"
            << 0 << 1 << false;
        // Zeta is not among the fixture's clients. The task still runs with its other values, and
        // only the client is left empty.
        QTest::newRow("a resume with its client gone chooses none")
            << QStringList { "load", "resume Zeta" }
            << "Lee, Ann | - | Survey | Site visit | billable | 12/17/26 | 4:50 PM | - | - | "
               "running"
            << 0 << 1 << false;
        QTest::newRow("a resume of a task without a client chooses none")
            << QStringList { "load", "resume" }
            << "Lee, Ann | - | Survey | Site visit | billable | 12/17/26 | 4:50 PM | - | - | "
               "running"
            << 0 << 1 << false;
        // "Adams, Zed" sorts before "Moss, Kim", so a choice remembered by its place in a sorted
        // list would move to someone else.
        QTest::newRow("a refill keeps the chosen employee")
            << QStringList { "load", "employee Moss, Kim", "hire Adams, Zed", "refill" }
            << "Moss, Kim | Beta | Bob's | Roof | not billable | 12/18/26 | 8:00 AM | 9:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
        // The final start shows that the choice is really gone: it is refused, so Bob's 8:00 to
        // 9:00 stays on show and no record appears.
        QTest::newRow("a refill after the chosen employee left chooses none")
            << QStringList { "load", "employee Moss, Kim", "fire Moss, Kim", "refill",
                   "start 9:00" }
            << "- | Beta | Bob's | Roof | not billable | 12/18/26 | 8:00 AM | 9:00 AM | 1.00 | idle"
            << 0 << 0 << false;
        // The names differ only in case, so the refill still finds the client. The stop then saves
        // the row under BETA, which the test checks against the last row.
        QTest::newRow("a refill takes the client's new spelling")
            << QStringList { "load", "rename Beta to BETA", "refill", "start 9:10", "stop 9:40" }
            << "Ross, Bob | BETA | Bob's | Roof | not billable | 12/18/26 | 9:10 AM | 9:40 AM | "
               "0.50 | idle"
            << 1 << 0 << false;
        // Unlike a change of case, Omega is another name, so Gamma no longer matches and the
        // client is emptied while the work stays.
        QTest::newRow("a refill after the chosen client went chooses none")
            << QStringList { "load", "employee Lee, Ann", "client Gamma", "rename Gamma to Omega",
                   "refill" }
            << "Lee, Ann | - | Build | Walls | not billable | 12/17/26 | 9:00 AM | 10:00 AM | "
               "1.00 | idle"
            << 0 << 0 << false;
    }

    void actsOnTheSession()
    {
        QFETCH(QStringList, acts);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        QFETCH(int, records);
        QFETCH(bool, carried);
        SessionFixture s;
        for (const QString &step : acts)
            s.act(step);
        QCOMPARE(s.shown(), shown);
        QCOMPARE(s.f.rows().size() - s.timedBefore, saved);
        QCOMPARE(s.records.all().size(), records);
        // Read from the settings and not from the session, since the carry has to outlast the
        // window.
        QCOMPARE(carriedTaskPending(s.f.env.settings), carried);
        // Without a new row, the last one would be an entry of the fixture, which need not match
        // the client shown.
        if (saved)
            QCOMPARE(s.f.rows().last().client, s.session.client());
    }

    // Every task has a key of its own, kept in its record and saved with its row.
    void theKeyFollowsTheTask()
    {
        SessionFixture s;
        s.act("load");
        s.act("start 9:10");
        const QString first = s.session.taskKey();
        // fromString() gives a null id for text it can't read, so an empty or malformed key fails
        // here.
        QVERIFY(!QUuid::fromString(first).isNull());
        // Has to come before the stop, which removes the record.
        QCOMPARE(s.records.all().at(0).task.key, first);
        s.act("stop 9:40");
        QVERIFY(TimesTable(s.f.context.db()).hasTask(first));
        s.act("start 9:50");
        QVERIFY(s.session.taskKey() != first);
    }

    // A task its other copy saved meanwhile under the same key (it was left
    // behind there and resumed here): the Stop adds no row, and the window
    // shows the hour as it is saved, not a second one that is nowhere.
    void aStopOfATaskSavedElsewhereShowsTheSavedRow()
    {
        SessionFixture s;
        s.act("load");
        s.act("start 9:10");
        // Inserted straight into the table, so the session knows nothing of this row when it is
        // told to stop.
        TimeEntry saved;
        saved.employeeId = s.session.employee()->id;
        saved.client = s.session.client();
        saved.dateToday = s.session.date();
        saved.start = s.session.start();
        // Ends at 9:30, not at the 9:40 of the stop below, so the checks can tell the saved row
        // (20 minutes, 0.33) from the session's own reckoning (30 minutes, 0.50).
        saved.end = SessionFixture::moment("9:30");
        saved.hours = 0.33;
        saved.taskKey = s.session.taskKey();
        QVERIFY(TimesTable::insert(s.f.context.db(), saved) > 0);
        // Counted after the insert, so an equal count later means that the stop itself added
        // nothing.
        const qsizetype rows = s.f.rows().size();
        s.act("stop 9:40");
        QCOMPARE(s.f.rows().size(), rows);
        QCOMPARE(s.session.end(), saved.end);
        QCOMPARE(s.session.hours(), saved.hours);
        QVERIFY(!s.session.isRunning());
        // The record must go even though this stop wrote no row, as the task is already saved
        // under its key.
        QVERIFY(s.records.all().isEmpty());
    }
};

// Supplies main(). The moc file is included below it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestTimingSession)
#include "tst_timingsession.moc"
