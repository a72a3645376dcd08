/*
 * Clicks through the main window under a clock the test sets, and compares what the window shows
 * with the rows it stores and the messages it raises. A test seeds the database before it opens
 * the window, because opening loads the latest entry and with it an employee, a client and their
 * work. One Start/Stop click then begins a task without writing anything, and the next one saves
 * it from what the window shows at that moment. Where a message is expected its answer is set
 * beforehand, and the failure tests go on to show that the task still runs and can be stopped
 * again.
 */
#include "alarms/ui/AlarmSwitch.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/OrdinaryUser.h"
#include "timing/TimingFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tempolog;
using platform::Answer;
using testing::at;
using testing::describe;
using testing::describeAll;
using testing::StoredRow;
using testing::TimerFixture;
using testing::ui;

namespace {

// Ann's latest work is with Beta; Bob worked with Beta after her, and his row
// is the latest overall; Kim has never timed anything.
struct Staff {
    // Row ids, filled in by seedStaff, so that tests can compare a stored EmployeeID without
    // reading it back by name.
    qint64 ann = 0, bob = 0, kim = 0;
};

// To be called before f.open(), which loads the latest entry. It leaves four rows, the number
// later checks count from: 4 means nothing was saved, 5 means one row was.
Staff seedStaff(const TimerFixture &f)
{
    Staff s;
    s.ann = f.addEmployee("Lee", "Ann");
    s.bob = f.addEmployee("Ross", "Bob");
    s.kim = f.addEmployee("Moss", "Kim");
    for (const char *client : { "Acme", "Beta", "Gamma" })
        f.addClient(QString::fromLatin1(client));
    // Ann has two entries for Beta, of the 13th and the 17th, with Acme's of the 16th between
    // them, so taking the first match and not the latest would show "Old".
    f.addWork(s.ann, "Beta", "Old", "Older", at(9, 0, 0, -5));
    f.addWork(s.ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -2));
    f.addWork(s.ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
    // At 8:00 on the 18th, an hour before the other entries' time of day but on a later day: a
    // comparison that left out the date would miss it as the latest.
    f.addWork(s.bob, "Beta", "Bob's", "Roof", at(8, 0));
    return s;
}

// Builds the text of the program's error box through the same describe() that is applied to the
// recorded messages, so caption, icon, buttons and answer are compared along with the wording.
QString standardError(int number, const QString &description)
{
    // The number goes in first and the description last, so a % inside the description is not
    // taken for a place still to be filled.
    return describe({ QStringLiteral("Error %1 has occurred.  %2\rContact Arbelon for assistance.")
                          .arg(number)
                          .arg(description),
        QStringLiteral("Arbelon"), platform::Icon::Critical, platform::Buttons::Ok, Answer::Ok });
}

// The two ways a save can fail here, which need different setups and end in different errors: 3027
// for a read-only file, 3260 for a locked one.
enum class Refusal { ReadOnly, Locked };

} // namespace

// Every slot builds its own TimerFixture, so no test depends on another's rows or settings. Qt
// Test runs a slot once for each row of the slot of the same name ending in _data.
class TestTiming : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startNeedsAnEmployee_data();
    void startNeedsAnEmployee();
    void stopSavesTheTimedRow_data();
    void stopSavesTheTimedRow();
    void theRowTakesWhatIsShownAtTheStop();
    void startStopIconsAreBuiltOnce();

    void choicesShowOneEntry_data();
    void choicesShowOneEntry();
    void employeesWindowKeepsTheChoice();
    void stopNeedsAnEmployee_data();
    void stopNeedsAnEmployee();
    void workTimedWithoutAClientIsShownWithNone();
    void namesAreMatchedExactly_data();
    void namesAreMatchedExactly();
    void latestClientInAnotherCaseIsChosen_data();
    void latestClientInAnotherCaseIsChosen();
    void selectionErrorsAreReported_data();
    void selectionErrorsAreReported();
    void disabledEmployeeListIgnoresChanges();
    void choosingAnEmployeeSwitchesAlarmsOff();
    void focusSelectsTheWholeText_data();
    void focusSelectsTheWholeText();

    void exitProgram_data();
    void exitProgram();

    void failedSaveKeepsTheTaskRunning_data();
    void failedSaveKeepsTheTaskRunning();
    void lockedFileIsWaitedFor();
};

void TestTiming::startNeedsAnEmployee_data()
{
    QTest::addColumn<bool>("employeeChosen");
    QTest::newRow("a new database, nobody chosen") << false;
    QTest::newRow("a new database, an employee chosen") << true;
}

void TestTiming::startNeedsAnEmployee()
{
    QFETCH(bool, employeeChosen);
    TimerFixture f;
    f.addEmployee("Moss", "Kim");
    TimerForm &form = f.open();
    // Only the blank first row: nothing shown, nothing pending, nobody chosen.
    QCOMPARE(ui(form).endTime->text(), QString());
    // Kim is in the list, but with no entry to load there is no reason to choose her; -1 is the
    // combo box's value for no choice.
    QCOMPARE(ui(form).employeeList->currentIndex(), -1);
    QVERIFY(!form.isRunning());
    if (employeeChosen)
        f.selectEmployee("Moss, Kim");
    else
        f.env.dialogs.answer(Answer::Ok);
    f.clickStartStopAt(at(8, 5));
    QCOMPARE(form.isRunning(), employeeChosen);
    // A refused start must leave the start box blank too, not only the running state.
    QCOMPARE(ui(form).startTime->text(), employeeChosen ? QStringLiteral("8:05 AM") : QString());
    QCOMPARE(describeAll(f.env.dialogs.messages()),
        employeeChosen
            ? QStringList()
            : QStringList { describe({ QStringLiteral("Choose your name before you start a task."),
                QStringLiteral("Tempolog 96"), platform::Icon::Information, platform::Buttons::Ok,
                Answer::Ok }) });
    // Holds in both cases: a start, refused or not, writes no row.
    QVERIFY(f.rows().isEmpty());
}

void TestTiming::stopSavesTheTimedRow_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("stop");
    QTest::addColumn<QString>("startShown");
    QTest::addColumn<QString>("endShown");
    QTest::addColumn<QString>("hoursShown");
    QTest::addColumn<QString>("hoursStored");

    // 50 / 60 = 0.8333, rounded to two places both on the screen and in the row.
    QTest::newRow("50 minutes") << at(9, 10) << at(10, 0) << "9:10 AM"
                                << "10:00 AM"
                                << "0.83"
                                << "0.83";
    // Both times fall in the minute 10:00, so the 50 seconds between them count as nothing. The
    // box shows two decimals, 0.00, while the stored number reads back as 0.0.
    QTest::newRow("within one minute") << at(10, 0, 5) << at(10, 0, 55) << "10:00 AM"
                                       << "10:00 AM"
                                       << "0.00"
                                       << "0.0";
    // Only two seconds pass, but 10:00 to 10:01 is one minute by the clock: 1 / 60 = 0.0167,
    // rounded to 0.02. Hours follow the minutes shown, not the seconds elapsed.
    QTest::newRow("two seconds over a minute boundary")
        << at(10, 0, 59) << at(10, 1, 1) << "10:00 AM"
        << "10:01 AM"
        << "0.02"
        << "0.02";
    // Ten minutes, 10 / 60 = 0.1667, so 0.17; the change from AM to PM must not make the time
    // negative or twelve hours long.
    QTest::newRow("over noon") << at(11, 55) << at(12, 5) << "11:55 AM"
                               << "12:05 PM"
                               << "0.17"
                               << "0.17";
    // The stop is on the next day: 23:30 to 0:45 is 75 minutes, 1.25 hours. Taken from the times
    // of day alone it would come out negative.
    QTest::newRow("over midnight") << at(23, 30) << at(0, 45, 0, 1) << "11:30 PM"
                                   << "12:45 AM"
                                   << "1.25"
                                   << "1.25";
}

void TestTiming::stopSavesTheTimedRow()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, stop);
    QFETCH(QString, startShown);
    QFETCH(QString, endShown);
    QFETCH(QString, hoursShown);
    QFETCH(QString, hoursStored);

    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    f.selectClient("Acme");
    // Checked after the choices, since choosing an employee or client brings the Billable mark of
    // their entry along.
    ui(form).billable->setChecked(true);

    f.clickStartStopAt(start);
    QCOMPARE(ui(form).startTime->text(), startShown);
    QCOMPARE(ui(form).dateToday->text(), QStringLiteral("12/18/26"));
    // A start clears the end and hours left over from the entry shown before, so an old result is
    // not read as that of the running task.
    QCOMPARE(ui(form).endTime->text(), QString());
    QCOMPARE(ui(form).hours->text(), QString());
    QCOMPARE(f.rows().size(), 4); // nothing written while it runs

    f.clickStartStopAt(stop);
    QVERIFY(!form.isRunning());
    QCOMPARE(ui(form).endTime->text(), endShown);
    QCOMPARE(ui(form).hours->text(), hoursShown);
    QCOMPARE(ui(form).dateToday->text(),
        QStringLiteral("12/18/26")); // the start date, also after midnight

    const QVector<StoredRow> rows = f.rows();
    QCOMPARE(rows.size(), 5);
    const StoredRow &row = rows.last();
    QCOMPARE(row.dateToday, QStringLiteral("2026-12-18"));
    // The stored times keep their seconds, although the hours are reckoned from whole minutes.
    QCOMPARE(row.start, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(row.end, stop.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(row.hours, hoursStored);
    // The hours must be stored as a number; a text that merely looks the same would pass the check
    // above but not this one.
    QCOMPARE(row.hoursType, QStringLiteral("real"));
    QCOMPARE(row.billable, QStringLiteral("1"));
    QCOMPARE(row.employeeId, QString::number(staff.ann));
    QCOMPARE(row.client, QStringLiteral("Acme"));
    QCOMPARE(row.project, QStringLiteral("Audit"));
    QCOMPARE(row.task, QStringLiteral("Ledgers"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::theRowTakesWhatIsShownAtTheStop()
{
    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    f.selectClient("Acme");
    ui(form).billable->setChecked(true);
    // Started for Ann and Acme, with Billable checked. Of all this only the start time is to
    // survive the changes below.
    f.clickStartStopAt(at(9, 0));

    f.selectEmployee("Moss, Kim");
    f.selectClient("Gamma");
    // Typed after the employee and client are chosen, as a choice may put other work into these
    // boxes.
    ui(form).project->setText(QStringLiteral("Survey"));
    ui(form).task->setText(QStringLiteral("Site visit"));
    ui(form).billable->setChecked(false);
    f.clickStartStopAt(at(10, 30));

    const StoredRow row = f.rows().last();
    QCOMPARE(row.employeeId, QString::number(staff.kim));
    QCOMPARE(row.client, QStringLiteral("Gamma"));
    QCOMPARE(row.project, QStringLiteral("Survey"));
    QCOMPARE(row.task, QStringLiteral("Site visit"));
    QCOMPARE(row.billable, QStringLiteral("0"));
    // The start is still that of the first click: changing the employee or client of a running
    // task does not restart it. 9:00 to 10:30 gives the 1.5 hours below.
    QCOMPARE(row.start, QStringLiteral("2026-12-18 09:00:00"));
    QCOMPARE(row.hours, QStringLiteral("1.5"));
}

// Each build of an icon from its file would add its pixmaps to Qt's cache
// anew, pair after pair of clicks: the button shows the same two icons.
void TestTiming::startStopIconsAreBuiltOnce()
{
    TimerFixture f;
    seedStaff(f);
    TimerForm &form = f.open();
    QPushButton *button = ui(form).button(0);
    // Copies of an icon share its cache key and one built anew gets another, so equal keys show
    // that the same icon was put back and not merely one that looks alike.
    const qint64 start = button->icon().cacheKey();
    f.clickStartStopAt(at(9, 0));
    const qint64 stop = button->icon().cacheKey();
    QVERIFY(stop != start);
    f.clickStartStopAt(at(9, 10));
    QCOMPARE(button->icon().cacheKey(), start);
    f.clickStartStopAt(at(9, 20));
    QCOMPARE(button->icon().cacheKey(), stop);
}

void TestTiming::choicesShowOneEntry_data()
{
    QTest::addColumn<QString>("employee"); // chosen first, if any
    QTest::addColumn<QString>("client"); // chosen then, if any
    QTest::addColumn<QString>("typed"); // the project typed before the choices
    // Every box, in the window's order: employee, client, project, task,
    // start, date, end, hours, Billable.
    QTest::addColumn<QStringList>("shown");

    // Nothing is chosen, so what is shown is the latest row of all, Bob's. The seeded rows last
    // one hour, which is why the hours read 1.00 throughout.
    QTest::newRow("the load shows the latest entry")
        << ""
        << ""
        << ""
        << QStringList { "Ross, Bob", "Beta", "Bob's", "Roof", "8:00 AM", "12/18/26", "9:00 AM",
               "1.00", "not billable" };
    QTest::newRow("an employee brings their latest entry, not the latest of all")
        << "Lee, Ann"
        << ""
        << ""
        << QStringList { "Lee, Ann", "Beta", "Build", "Walls", "9:00 AM", "12/17/26", "10:00 AM",
               "1.00", "billable" };
    // Billable shows that the entry is replaced as a whole: it was checked with Build and is
    // cleared again by Acme's entry.
    QTest::newRow("a client brings the employee's latest entry for it")
        << "Lee, Ann"
        << "Acme"
        << ""
        << QStringList { "Lee, Ann", "Acme", "Audit", "Ledgers", "9:00 AM", "12/16/26", "10:00 AM",
               "1.00", "not billable" };
    // Kim has no entry to bring, so the typed project must survive, and Bob's client, task and
    // times stay beside it.
    QTest::newRow("an employee without entries changes nothing else")
        << "Moss, Kim"
        << ""
        << "Typed"
        << QStringList { "Moss, Kim", "Beta", "Typed", "Roof", "8:00 AM", "12/18/26", "9:00 AM",
               "1.00", "not billable" };
    // Ann has nothing for Gamma, so only the client changes; the project, task and times are still
    // those of her entry for Beta.
    QTest::newRow("a client without entries keeps the work shown")
        << "Lee, Ann"
        << "Gamma"
        << ""
        << QStringList { "Lee, Ann", "Gamma", "Build", "Walls", "9:00 AM", "12/17/26", "10:00 AM",
               "1.00", "billable" };
}

void TestTiming::choicesShowOneEntry()
{
    QFETCH(QString, employee);
    QFETCH(QString, client);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);

    TimerFixture f;
    const Staff staff = seedStaff(f);
    // Marks Ann's entry Build as billable before the window opens, so the check box has something
    // to take over; the other rows stay unmarked.
    f.context.db().write(QStringLiteral("UPDATE Times SET Billable = 1 WHERE Project = 'Build'"));
    TimerForm &form = f.open();
    // The order matters: typed first, then the employee, then the client, so each choice can
    // overwrite what stood there before.
    if (!typed.isEmpty())
        ui(form).project->setText(typed);
    if (!employee.isEmpty())
        f.selectEmployee(employee);
    if (!client.isEmpty())
        f.selectClient(client);
    const testing::MainWindowControls c = ui(form);
    // The extra parentheses keep QCOMPARE, a macro, from taking the commas inside the braces for
    // the ends of its own arguments.
    QCOMPARE((QStringList { c.employeeList->currentText(), c.clientList->currentText(),
                 c.project->text(), c.task->text(), c.startTime->text(), c.dateToday->text(),
                 c.endTime->text(), c.hours->text(),
                 c.billable->isChecked() ? "billable" : "not billable" }),
        shown);
    QVERIFY(f.env.dialogs.messages().isEmpty());

    // What is shown is what a Stop saves.
    f.clickStartStopAt(at(11, 0));
    f.clickStartStopAt(at(11, 30));
    const StoredRow row = f.rows().last();
    // The row with no choice made stands for the loaded entry, which is Bob's.
    const qint64 chosen = employee == QLatin1String("Lee, Ann") ? staff.ann
        : employee == QLatin1String("Moss, Kim")                ? staff.kim
                                                                : staff.bob;
    QCOMPARE(f.context.state.currentEmployeeId, chosen);
    // Start, end and hours are left out, as the two clicks have replaced them; shown[8] is the
    // Billable text, stored as 1 or 0.
    QCOMPARE((QStringList { row.employeeId, row.client, row.project, row.task, row.billable }),
        (QStringList { QString::number(chosen), shown[1], shown[2], shown[3],
            shown[8] == QLatin1String("billable") ? "1" : "0" }));
}

// With Jones and Smith listed and Smith chosen, Adams is added in the
// Employees window: after its Close the list shows Smith, and the Stop saves
// under Smith.
void TestTiming::employeesWindowKeepsTheChoice()
{
    TimerFixture f;
    const qint64 jones = f.addEmployee("Jones", "Bob");
    const qint64 smith = f.addEmployee("Smith", "Ann");
    f.addClient("Acme");
    // Jones's entry is the older one, so the window opens with Smith chosen although Jones comes
    // first in the list.
    f.addWork(jones, "Acme", "Jones's", "x", at(9, 0, 0, -2));
    f.addWork(smith, "Acme", "Smith's", "y", at(9, 0, 0, -1));
    TimerForm &form = f.open();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Smith, Ann"));

    // Shows that the timer's steps really ran; without it a window that closed by itself would
    // pass unnoticed.
    bool added = false;
    // The click on Employees returns only when that window closes, so its handling has to run from
    // a timer inside the window's own event loop.
    QTimer waitForTheWindow;
    QObject::connect(&waitForTheWindow, &QTimer::timeout, &form, [&] {
        auto *employees = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The window may not be up at the first ticks; returning leaves the timer running, to look
        // again 20 ms later.
        if (!employees || !employees->isVisible())
            return;
        // Stopped before anything is typed, since a further tick while the keys are handled would
        // start the same steps again.
        waitForTheWindow.stop();
        testing::control<QAction>(*employees, QStringLiteral("FileNew"))->trigger();
        QTest::keyClicks(testing::control<QLineEdit>(*employees, QStringLiteral("Text1_0")),
            QStringLiteral("Adams"));
        QTest::keyClicks(testing::control<QLineEdit>(*employees, QStringLiteral("Text1_1")),
            QStringLiteral("Zed"));
        added = true;
        testing::control<QPushButton>(*employees, QStringLiteral("SSCommand1_1"))->click();
    });
    waitForTheWindow.start(20);
    ui(form).button(4)->click(); // Employees, until its Close
    QVERIFY(added);
    // Adams now stands at 0, Jones at 1 and Smith at 2. Smith stood at 1 before, so keeping the
    // position and not the person would have chosen Jones.
    QCOMPARE(ui(form).employeeList->itemText(0), QStringLiteral("Adams, Zed"));
    QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Smith, Ann"));
    f.clickStartStopAt(at(9, 0));
    f.clickStartStopAt(at(9, 30));
    QCOMPARE(f.rows().last().employeeId, QString::number(smith));
    QCOMPARE(f.rows().last().project, QStringLiteral("Smith's"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::workTimedWithoutAClientIsShownWithNone()
{
    // A new office: an employee, no client yet.
    TimerFixture f;
    f.addEmployee("Moss", "Kim");
    TimerForm &form = f.open();
    f.selectEmployee("Moss, Kim");
    ui(form).project->setText(QStringLiteral("Setup"));
    ui(form).task->setText(QStringLiteral("Desk"));
    f.clickStartStopAt(at(8, 0));
    f.clickStartStopAt(at(9, 0));
    // The row is saved with a blank client; the comparison takes a null and an empty string alike.
    QCOMPARE(f.rows().last().client, QString());
    // Now there is a client in the list, which the window could wrongly put beside work that was
    // recorded without one.
    f.addClient("Acme");

    // The next start chooses her again, with her latest work.
    TimerForm &next = f.open();
    QCOMPARE(ui(next).employeeList->currentText(), QStringLiteral("Moss, Kim"));
    // Acme is listed but not chosen: a blank client in the entry means no choice, neither the
    // first in the list nor an error that it was not found.
    QCOMPARE(ui(next).clientList->currentIndex(), -1);
    QCOMPARE(ui(next).project->text(), QStringLiteral("Setup"));
    QCOMPARE(ui(next).task->text(), QStringLiteral("Desk"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::namesAreMatchedExactly_data()
{
    // Each name comes with a look-alike that a pasted, pattern or
    // case-folding comparison would take for it; the look-alike employee is
    // added first, the look-alike client holds the employee's later work.
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lookAlikeLastName");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("lookAlikeClient");

    // Pasted into a query, the apostrophe would end the string early, so the query would fail or
    // look for another name.
    QTest::newRow("apostrophe") << "O'Brien"
                                << "Pat"
                                << "OBrien"
                                << "O'Hara & Sons"
                                << "OHara & Sons";
    QTest::newRow("double quote") << "Smith \"Red\""
                                  << "Jo"
                                  << "Smith Red"
                                  << "The \"Blue\" Inn"
                                  << "The Blue Inn";
    // As a LIKE pattern, Pe% would match Perez as well, who was added first and so would probably
    // be found first.
    QTest::newRow("percent sign") << "Pe%"
                                  << "Ann"
                                  << "Perez"
                                  << "Pe% Ltd"
                                  << "Perez Ltd";
    // Client names count in any case; a letter without its accent is another letter.
    QTest::newRow("non-ASCII letters") << "MÜLLER"
                                       << "Jürgen"
                                       << "Müller"
                                       << "MÜLLER GmbH"
                                       << "Muller GmbH";
}

void TestTiming::namesAreMatchedExactly()
{
    QFETCH(QString, lastName);
    QFETCH(QString, firstName);
    QFETCH(QString, lookAlikeLastName);
    QFETCH(QString, client);
    QFETCH(QString, lookAlikeClient);

    TimerFixture f;
    // Added before the real employee and given the same first name, so that only an exact
    // comparison of the last name passes over this row.
    const qint64 lookAlike = f.addEmployee(lookAlikeLastName, firstName);
    const qint64 employee = f.addEmployee(lastName, firstName);
    const qint64 other = f.addEmployee("Park", "Lou");
    for (const QString &name : { client, lookAlikeClient, QStringLiteral("Acme") })
        f.addClient(name);
    f.addWork(lookAlike, client, "look-alike's", "x", at(8, 0, 0, -3));
    f.addWork(employee, client, "right", "right task", at(8, 0, 0, -2));
    // Later than the entry for the real client, so if the two clients were confused, choosing the
    // real one would bring "later" and not "right".
    f.addWork(employee, lookAlikeClient, "later", "later task", at(8, 0, 0, -1));
    // The latest of all, so the window opens with Lou chosen and choosing the employee under test
    // is a real change.
    f.addWork(other, "Acme", "Lou's", "y", at(8, 0));
    TimerForm &form = f.open();

    f.selectEmployee(lastName + ", " + firstName);
    QCOMPARE(f.context.state.currentEmployeeId, employee);
    // The look-alike is right here: it holds the employee's later entry, and choosing the employee
    // brings the latest one.
    QCOMPARE(ui(form).clientList->currentText(), lookAlikeClient);
    QCOMPARE(ui(form).project->text(), QStringLiteral("later"));

    // Moves from the look-alike to the real client, which must bring the work of two days ago in
    // place of yesterday's.
    f.selectClient(client);
    QCOMPARE(ui(form).project->text(), QStringLiteral("right"));
    QCOMPARE(ui(form).task->text(), QStringLiteral("right task"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::latestClientInAnotherCaseIsChosen_data()
{
    QTest::addColumn<QString>("listed"); // the client's name now
    QTest::addColumn<QString>("recorded"); // the name the entries bear
    QTest::newRow("ASCII") << "ACME"
                           << "Acme";
    // ASCII-only case folding would leave Ü and ü different and fail to find the client.
    QTest::newRow("beyond ASCII") << QStringLiteral("MÜLLER GmbH") << QStringLiteral("Müller GmbH");
}

void TestTiming::latestClientInAnotherCaseIsChosen()
{
    QFETCH(QString, listed);
    QFETCH(QString, recorded);
    TimerFixture f;
    const qint64 employee = f.addEmployee("Lee", "Ann");
    f.addEmployee("Park", "Lou");
    f.addClient(listed);
    f.addClient("Zeta");
    f.addWork(employee, recorded, "older", "a", at(8, 0, 0, -2));
    // Lies between the two entries under the recorded name, so Zeta would show if those were
    // passed over for the difference in case.
    f.addWork(employee, "Zeta", "other", "b", at(8, 0, 0, -1));
    f.addWork(employee, recorded, "latest", "c", at(8, 0));

    // At the load, and when the employee is chosen: the client is the one listed.
    TimerForm &form = f.open();
    QCOMPARE(ui(form).clientList->currentText(), listed);
    // Leads the window away from the entry first, to another employee and client, so that what
    // appears on the return comes from the choice and not from the load.
    f.selectEmployee("Park, Lou");
    f.selectClient("Zeta");
    f.selectEmployee("Lee, Ann");
    QCOMPARE(ui(form).clientList->currentText(), listed);
    QCOMPARE(ui(form).project->text(), QStringLiteral("latest"));
    // Choosing the listed client finds the entries recorded under the other case.
    f.selectClient("Zeta");
    // Leaving Zeta for the listed name makes this a change of client, and its lookup must still
    // find rows bearing the other spelling.
    f.selectClient(listed);
    QCOMPARE(ui(form).project->text(), QStringLiteral("latest"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::selectionErrorsAreReported_data()
{
    QTest::addColumn<QString>("change"); // what another copy did to the file meanwhile
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("employeeTaken"); // the lookup came before the failing step

    // The lookup of the employee itself fails, so the current employee is still Bob, from the
    // load.
    QTest::newRow("employee removed")
        << "DELETE FROM Employees WHERE LastName = 'Lee'"
        << standardError(3265, QStringLiteral("The item was not found. Employee 'Lee, Ann'."))
        << false;
    // Build is Ann's latest entry. She is found and taken as the current employee, and the error
    // comes afterwards, when the entry's client is not in the list.
    QTest::newRow("latest client no longer listed")
        << "UPDATE Times SET Client = 'Beta Old' WHERE Project = 'Build'"
        << standardError(3265, QStringLiteral("The item was not found. Client 'Beta Old'."))
        << true;
}

void TestTiming::selectionErrorsAreReported()
{
    QFETCH(QString, change);
    QFETCH(QString, report);
    QFETCH(bool, employeeTaken);

    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    // Written after the window has filled its lists, so Lee, Ann can still be chosen although the
    // tables have changed under her.
    f.context.db().write(change);

    f.env.dialogs.answer(Answer::Ok);
    f.selectEmployee("Lee, Ann");
    QCOMPARE(describeAll(f.env.dialogs.messages()), QStringList { report });
    // What was set before the error stays set; the rest is left as it was.
    QCOMPARE(f.context.state.currentEmployeeId, employeeTaken ? staff.ann : staff.bob);
    // Client and project are still those of Bob's entry: no part of Ann's entry is shown when the
    // client cannot be.
    QCOMPARE(ui(form).clientList->currentText(), QStringLiteral("Beta"));
    QCOMPARE(ui(form).project->text(), QStringLiteral("Bob's"));
}

void TestTiming::disabledEmployeeListIgnoresChanges()
{
    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    // Switched on first because choosing an employee switches alarms off: if they are still on at
    // the end, the change was really ignored.
    form.alarmSwitch().toggleAlarms();

    ui(form).employeeList->setEnabled(false);
    f.selectEmployee("Lee, Ann");
    // Bob is the employee of the entry loaded at the opening; the current employee must not follow
    // the list while it is disabled.
    QCOMPARE(f.context.state.currentEmployeeId, staff.bob);
    QCOMPARE(ui(form).project->text(), QStringLiteral("Bob's"));
    QVERIFY(f.context.state.alarmsOn);
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestTiming::choosingAnEmployeeSwitchesAlarmsOff()
{
    TimerFixture f;
    seedStaff(f);
    TimerForm &form = f.open();
    // Switched on before the choice, and checked in the status bar, so that the Off below is a
    // change and not the state from the start.
    form.alarmSwitch().toggleAlarms();
    QCOMPARE(ui(form).statusBar->panelText(2), QStringLiteral("Alarm: On"));

    f.selectEmployee("Moss, Kim");
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(ui(form).statusBar->panelText(2), QStringLiteral("Alarm: Off"));
}

void TestTiming::focusSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("byMouse");
    // Gives four cases, each box once by plain focus and once by the mouse, because a click also
    // places the cursor.
    for (const char *box : { "Project", "Task" }) {
        QTest::addRow("%s, focus given", box) << QString::fromLatin1(box) << false;
        QTest::addRow("%s, clicked into", box) << QString::fromLatin1(box) << true;
    }
}

void TestTiming::focusSelectsTheWholeText()
{
    QFETCH(QString, box);
    QFETCH(bool, byMouse);

    TimerFixture f;
    TimerForm &form = f.open();
    form.show();
    // Waits for the window to be active and not merely visible, since a box takes the keyboard
    // focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ui(form).project->setText(QStringLiteral("Annual audit"));
    ui(form).task->setText(QStringLiteral("Ledgers and notes"));
    QLineEdit *target = box == QLatin1String("Project") ? ui(form).project : ui(form).task;
    // The other box gets the focus first, so that the box under test really gains it and does not
    // merely keep it.
    QLineEdit *before = target == ui(form).project ? ui(form).task : ui(form).project;
    before->setFocus();
    QCoreApplication::processEvents();

    if (byMouse)
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
    else
        target->setFocus();
    // Lets the events still waiting run, including a selection that is put off until after the
    // click.
    QCoreApplication::processEvents();
    QVERIFY(target->hasFocus());
    QCOMPARE(target->selectionStart(), 0);
    QCOMPARE(target->selectedText(), target->text());
}

// The employee of a running task was deleted meanwhile: a Stop saves nothing
// under nobody, and the task runs on, its employee's name shown where it
// stood, until a name is chosen for it.
void TestTiming::stopNeedsAnEmployee_data()
{
    QTest::addColumn<bool>("addedAgain"); // else another name is chosen
    QTest::newRow("another name chosen") << false;
    QTest::newRow("the employee added again") << true;
}

void TestTiming::stopNeedsAnEmployee()
{
    QFETCH(bool, addedAgain);
    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    f.selectEmployee("Moss, Kim");
    // Typed over what the window showed, since Kim has no entries; this text tells later whether
    // the running task's work was replaced.
    ui(form).project->setText(QStringLiteral("Inventory"));
    f.clickStartStopAt(at(9, 0));
    f.context.db().write(
        QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"), { staff.kim });
    form.refillEmployeesKeepingChoice(); // as the Employees window's Close does
    // The list can no longer hold the choice, so the name moves to the placeholder, which the
    // combo box shows while nothing is chosen.
    QCOMPARE(ui(form).employeeList->currentIndex(), -1);
    QCOMPARE(
        ui(form).employeeList->placeholderText(), QStringLiteral("Moss, Kim (not in the list)"));

    f.env.dialogs.answer(Answer::Ok);
    f.clickStartStopAt(at(9, 30));
    QCOMPARE(describeAll(f.env.dialogs.messages()), QStringList { testing::chooseNameToStop() });
    QVERIFY(form.isRunning());
    // Still the four seeded rows: the refused stop must not save a row under a missing or wrong
    // employee.
    QCOMPARE(f.rows().size(), 4);

    qint64 savedUnder = staff.ann;
    if (addedAgain) {
        // Added anew, she gets a row of her own, and the id returned here is the one the saved row
        // must bear. The refill finds her again by name.
        savedUnder = f.addEmployee("Moss", "Kim");
        form.refillEmployeesKeepingChoice();
    } else {
        // Normally choosing Ann would bring her latest work, Build; here the task on hand is
        // running and has no employee, so Inventory must stay.
        f.selectEmployee("Lee, Ann"); // whose task it is: it stays as it was
    }
    QCOMPARE(ui(form).employeeList->placeholderText(), QString());
    QCOMPARE(ui(form).project->text(), QStringLiteral("Inventory"));
    // The third click is the stop that succeeds. It saves with the start of 9:00, untouched by the
    // refusal at 9:30.
    f.clickStartStopAt(at(9, 40));
    QVERIFY(!form.isRunning());
    QCOMPARE(f.rows().last().employeeId, QString::number(savedUnder));
    QCOMPARE(f.rows().last().project, QStringLiteral("Inventory"));
    QCOMPARE(f.rows().last().start, QStringLiteral("2026-12-18 09:00:00"));
}

void TestTiming::exitProgram_data()
{
    // endsAtOnce and closes are apart because both Yes and an idle exit end the program, but only
    // the idle one goes through the closing steps.
    QTest::addColumn<bool>("running");
    QTest::addColumn<Answer>("answer"); // to the cancel question
    QTest::addColumn<bool>("endsAtOnce"); // without the closing steps
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("onTopStored");

    QTest::newRow("running, No keeps the task") << true << Answer::No << false << false << "False";
    // Ended at once: the closing steps, which store On Top, did not run.
    QTest::newRow("running, Yes ends unrecorded") << true << Answer::Yes << true << true << "False";
    // The program ends with its last window.
    QTest::newRow("idle, closes and stores On Top")
        << false << Answer::No << false << true << "True";
}

void TestTiming::exitProgram()
{
    QFETCH(bool, running);
    QFETCH(Answer, answer);
    QFETCH(bool, endsAtOnce);
    QFETCH(bool, closes);
    QFETCH(QString, onTopStored);

    TimerFixture f;
    seedStaff(f);
    TimerForm &form = f.open();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(f.setting(QStringLiteral("OnTop")), QStringLiteral("False"));
    // Changes On Top in the window only. The setting still reads False, so a stored True later
    // shows that the closing steps ran.
    ui(form).onTop->trigger();
    QSignalSpy ending(&form, &TimerForm::programEnding);
    if (running) {
        f.clickStartStopAt(at(9, 0));
        // Set only when a task runs, as an idle exit must ask nothing.
        f.env.dialogs.answer(answer);
    }
    f.env.clock.set(at(9, 20));
    form.exitProgram();
    QCOMPARE(describeAll(f.env.dialogs.messages()),
        running ? QStringList { testing::cancelQuestion() } : QStringList());
    // The signal goes out once when Yes ends the program at once; neither No nor an ordinary close
    // sends it.
    QCOMPARE(ending.count(), endsAtOnce ? 1 : 0);
    // After No the window stays. After Yes it is still visible too, since the end is announced by
    // the signal and the window is not closed. Only the idle exit hides it.
    QCOMPARE(form.isVisible(), !closes || endsAtOnce);
    QCOMPARE(form.isRunning(), running && !closes);
    QCOMPARE(f.setting(QStringLiteral("OnTop")), onTopStored);
    // Leaves the four seeded rows in every case: Yes gives up the running task without saving it.
    QCOMPARE(f.rows().size(), 4);
    if (!running || closes)
        return;
    // Answered No: the task runs on from its start.
    QCOMPARE(ui(form).startTime->text(), QStringLiteral("9:00 AM"));
    // From 9:00 to 9:30 is 0.50 hours. Counted from the question at 9:20 it would be 0.17, so the
    // start was not moved.
    f.clickStartStopAt(at(9, 30));
    QCOMPARE(f.rows().last().start, QStringLiteral("2026-12-18 09:00:00"));
    QCOMPARE(ui(form).hours->text(), QStringLiteral("0.50"));
}

void TestTiming::failedSaveKeepsTheTaskRunning_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("report");
    // Added to the expected number of rows at the end: the copy that holds the file saves one row,
    // while the read-only case has no other copy.
    QTest::addColumn<int>("otherRows"); // rows another copy saves meanwhile

    QTest::newRow("database read-only since the start")
        << Refusal::ReadOnly
        << standardError(3027, QStringLiteral("The database cannot be changed: it is read-only."))
        << 0;
    QTest::newRow("another copy holds the file past the wait")
        << Refusal::Locked
        << standardError(3260,
               QStringLiteral("The database is in use by another program.  Try again in a moment."))
        << 1;
}

void TestTiming::failedSaveKeepsTheTaskRunning()
{
    QFETCH(Refusal, refusal);
    QFETCH(QString, report);
    QFETCH(int, otherRows);

    TimerFixture f;
    const Staff staff = seedStaff(f);
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    f.clickStartStopAt(at(9, 0));

    // Just one of these two is filled, according to the case; whether otherCopy is set decides
    // below how the hindrance is taken away.
    std::unique_ptr<testing::OtherCopyHoldingTheFile> otherCopy;
    std::optional<testing::AsOrdinaryUser> ordinaryUser;
    if (refusal == Refusal::ReadOnly) {
        // The program opened the file while it could not be written.
        testing::openToEveryone(f.env.dataDirectory());
        QFile::setPermissions(f.env.databasePath(), testing::kReadableByAll);
        ordinaryUser.emplace();
        // Replaces the connection made at the opening, which could still write; the new one is
        // opened after the permissions were changed.
        f.context.database = Database::open(f.env.databasePath());
    } else {
        // 200 ms against a hold of 60 seconds: the save gives up soon and surely, without making
        // the test sit through the usual wait.
        f.context.db().write(
            QStringLiteral("PRAGMA busy_timeout = 200")); // keep the wait short here
        otherCopy = std::make_unique<testing::OtherCopyHoldingTheFile>(
            f.env.databasePath(), std::chrono::seconds(60));
        QVERIFY(otherCopy->holding());
    }
    f.env.dialogs.answer(Answer::Ok);
    f.clickStartStopAt(at(9, 50));
    QCOMPARE(describeAll(f.env.dialogs.messages()), QStringList { report });
    QVERIFY(form.isRunning());
    // End and hours stay blank after the failure, so the window does not look as if the task had
    // been saved.
    QCOMPARE(ui(form).endTime->text(), QString());
    QCOMPARE(ui(form).hours->text(), QString());
    QCOMPARE(ui(form).startTime->text(), QStringLiteral("9:00 AM"));
    QCOMPARE(f.rows().size(), 4);

    // Takes the hindrance away, but does not open the database again: in the read-only case the
    // next stop has to succeed although the connection was made while the file was read-only.
    if (otherCopy)
        otherCopy->release();
    else
        testing::setPermissionsAsOwner(
            f.env.databasePath(), testing::kReadableByAll | testing::kWritableByAll);
    f.clickStartStopAt(at(10, 0));
    QVERIFY(!form.isRunning());
    // Reckoned to the second stop, 9:00 to 10:00, and not to the failed one at 9:50, which would
    // give 0.83.
    QCOMPARE(ui(form).hours->text(), QStringLiteral("1.00"));
    const QVector<StoredRow> rows = f.rows();
    // Four seeded rows and ours make five, and in the locked case the other copy's row makes six.
    QCOMPARE(rows.size(), 5 + otherRows);
    QCOMPARE(rows.last().start, QStringLiteral("2026-12-18 09:00:00"));
    QCOMPARE(rows.last().end, QStringLiteral("2026-12-18 10:00:00"));
    QCOMPARE(rows.last().hours, QStringLiteral("1.0"));
    QCOMPARE(rows.last().employeeId, QString::number(staff.ann));
    // Still the one message from the failed stop; the successful one adds none.
    QCOMPARE(f.env.dialogs.messages().size(), 1);
}

void TestTiming::lockedFileIsWaitedFor()
{
    TimerFixture f;
    seedStaff(f);
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    f.clickStartStopAt(at(9, 0));

    // Held for half a second only, and the busy timeout is left as the program sets it, so the
    // save should outlast the hold.
    testing::OtherCopyHoldingTheFile otherCopy(
        f.env.databasePath(), std::chrono::milliseconds(500));
    QVERIFY(otherCopy.holding());
    QElapsedTimer waited;
    waited.start();
    f.clickStartStopAt(at(9, 50));
    // Asks for 300 ms and not 500, because part of the hold may have passed before the stopwatch
    // started.
    QVERIFY2(waited.elapsed() >= 300, "the save did not wait for the other copy");
    QVERIFY(f.env.dialogs.messages().isEmpty());
    QVERIFY(!form.isRunning());
    const QVector<StoredRow> rows = f.rows();
    QCOMPARE(rows.size(), 6); // the seed, the other copy's row, ours
    // The other copy's row comes before ours, which shows that our save went in after the file was
    // released and did not overwrite what was saved meanwhile.
    QCOMPARE(rows[4].client, QStringLiteral("Other copy"));
    QCOMPARE(rows[5].start, QStringLiteral("2026-12-18 09:00:00"));
    QCOMPARE(rows[5].hours, QStringLiteral("0.83"));
}

// Provides main() and the QApplication for the windows; the moc include after it brings in the
// generated code of the class declared in this .cpp.
QTEST_MAIN(TestTiming)
#include "tst_timing.moc"
