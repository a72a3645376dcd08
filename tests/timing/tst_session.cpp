/*
 * These tests drive the timer window through the ways a program can end while a task runs, and
 * through the start that follows. Session-end requests and termination signals can leave the
 * running task in the settings, where the value "Cancelled" is "True" for as long as a task is
 * carried. A new window reads those settings on activation, asks whether to resume, and sets the
 * value back to "False". Dialogs are scripted: a test queues the answers before the call that
 * asks, then compares the recorded messages. The clock is set by hand as well, so expected times
 * and hours are exact.
 */
#include "timing/SessionFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tempolog;
using platform::Answer;
using testing::at;
using testing::describe;
using testing::describeAll;
using testing::kAnnsCarriedTask;
using testing::kResumeQuestion;
using testing::nothingCarried;
using testing::resumeQuestion;
using testing::RunningTask;
using testing::sessionQuestion;
using testing::StoredRow;
using testing::TimerFixture;
using testing::ui;

namespace {

// Builds the complete expected message, with title, icon, buttons and answer, so a change to any
// of these fails the comparison as surely as a change of wording. The problems go into the middle
// of one sentence, so they are passed without a capital or a full stop; several are joined with ";
// " into a single message.
QString resumedMessage(const QString &problems)
{
    return describe({ QStringLiteral("The task was resumed, but %1.  Please check "
                                     "the task before you stop it.")
                          .arg(problems),
        QStringLiteral("Tempolog 96"), platform::Icon::Information, platform::Buttons::Ok,
        Answer::Ok });
}

// The first two values stand for sessionEndCheck(true) and sessionEndCheck(false), where the
// argument says whether questions are allowed. The third stands for terminationRequested(), which
// returns no verdict.
enum class Ending { SessionAnsweredYes, SessionWithoutInteraction, TerminationSignal };

} // namespace

// Qt Test runs the private slots in declaration order and calls a test once for each row of the
// slot with the same name plus "_data". Each test body builds its own fixture, so no test relies
// on what an earlier one left behind.
class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeBoxWhileRunning_data();
    void closeBoxWhileRunning();

    void carriedOverTheEndAndResumed_data();
    void carriedOverTheEndAndResumed();
    void sessionEndAnsweredNo_data();
    void sessionEndAnsweredNo();
    void sessionThatGoesOnKeepsTheCarriedTaskRunning();
    void carriedTaskCancelledWhileTheSessionGoesOn();
    void endWithoutATaskCarriesNothing_data();
    void endWithoutATaskCarriesNothing();
    void everySessionEndDecidesAfresh_data();
    void everySessionEndDecidesAfresh();

    void resumptionIsOfferedOnce_data();
    void resumptionIsOfferedOnce();
    void resumptionOnActivation();
    void nothingCarriedAsksNothing_data();
    void nothingCarriedAsksNothing();
    void twoDigitYearsReadBack_data();
    void twoDigitYearsReadBack();
    void resumesWhatCanBeRestored_data();
    void resumesWhatCanBeRestored();
};

void TestSession::closeBoxWhileRunning_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("No keeps the window and the task") << Answer::No;
    QTest::newRow("Yes closes without recording") << Answer::Yes;
}

// Closing the window is not the end of a session: it asks only the cancel question and never
// carries the task, so "Yes" loses the task and "No" leaves everything as it was.
void TestSession::closeBoxWhileRunning()
{
    QFETCH(Answer, answer);
    RunningTask t;
    t.form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.form()));

    // The question is asked inside close(), so its answer has to be waiting before the call.
    t.f.env.dialogs.answer(answer);
    const bool closed = t.form().close();
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { testing::cancelQuestion() });
    QCOMPARE(closed, answer == Answer::Yes);
    QCOMPARE(t.form().isVisible(), !closed);
    QCOMPARE(t.form().isRunning(), !closed);
    // Three rows are stored before the task is stopped. Neither answer may add one: a refused
    // close has not finished the task, and a cancelled task is not recorded.
    QCOMPARE(t.f.rows().size(), 3);
    QVERIFY(nothingCarried(t.f));
    if (closed)
        return;
    QCOMPARE(ui(t.form()).startTime->text(), QStringLiteral("4:50 PM"));
    // The field shows minutes only, but the running window still knows the seconds: the row starts
    // at 16:50:37, not 16:50:00. A refused close must not cut the start down to what is shown.
    QCOMPARE(t.stoppedStart(), QStringLiteral("2026-12-18 16:50:37"));
}

// The rows differ in how the program ends, in what it asks and in whether it announces its own
// end. What is carried and what is finally saved is the same for all of them.
void TestSession::carriedOverTheEndAndResumed_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("endingSignals");
    // The settings keep the system's own m/d/yy whatever the locale shows.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shownDate");

    QTest::newRow("session ends, answered Yes")
        << Ending::SessionAnsweredYes << QStringList { sessionQuestion() } << 0 << QLocale::c()
        << "12/18/26";
    QTest::newRow("session ends, no one to ask")
        << Ending::SessionWithoutInteraction << QStringList() << 0 << QLocale::c() << "12/18/26";
    QTest::newRow("termination signal")
        << Ending::TerminationSignal << QStringList() << 1 << QLocale::c() << "12/18/26";
    // Day and month change places only in the window. The carried text is compared with the same
    // constant as in the other rows, so a carry written in the display locale would fail here.
    QTest::newRow("termination signal, United Kingdom")
        << Ending::TerminationSignal << QStringList() << 1
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << "18/12/26";
}

void TestSession::carriedOverTheEndAndResumed()
{
    QFETCH(Ending, ending);
    QFETCH(QStringList, questions);
    QFETCH(int, endingSignals);
    QFETCH(QLocale, locale);
    QFETCH(QString, shownDate);
    // The default locale belongs to the whole process and applies to QLocale objects made
    // afterwards, so it is set before the fixture creates its window.
    QLocale::setDefault(locale);
    // A failed QCOMPARE or QVERIFY returns from the function at once. The guard resets the locale
    // on that path too, otherwise one failure would spread to later tests.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });

    RunningTask t;
    // The spy must be connected before the ending is triggered, or the signal would go uncounted.
    // Only the termination signal makes the window emit programEnding, and it does so once; at a
    // session end the window merely gives its consent.
    QSignalSpy programEnding(&t.form(), &TimerForm::programEnding);
    t.f.env.clock.set(at(17, 30));
    switch (ending) {
    case Ending::SessionAnsweredYes:
        t.f.env.dialogs.answer(Answer::Yes);
        QVERIFY(t.form().sessionEndCheck(true));
        break;
    case Ending::SessionWithoutInteraction:
        QVERIFY(t.form().sessionEndCheck(false));
        break;
    case Ending::TerminationSignal:
        t.form().terminationRequested();
        break;
    }
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), questions);
    QCOMPARE(programEnding.count(), endingSignals);
    // All endings must leave identical values, so the resumption below need not know how the
    // program ended.
    QCOMPARE(t.carriedValues(), kAnnsCarriedTask); // also the order of the writes
    QCOMPARE(t.f.rows().size(), 3); // the pending row goes with the program
    // The window may now close without asking again.
    QVERIFY(t.form().close());
    QCOMPARE(t.f.env.dialogs.messages().size(), questions.size());

    // The next morning.
    TimerForm &form = t.restart(at(8, 30, 0, 1));
    // The recorded messages still include those of the evening before. They are dropped so that
    // the next comparison sees the resume question alone.
    t.f.env.dialogs.clear();
    t.f.env.dialogs.answer(Answer::Yes);
    form.onActivated();
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { resumeQuestion() });
    // The carry is used up as soon as the question is answered. If it stayed "True", the same task
    // would be offered again at a later start and could be recorded twice.
    QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));
    QVERIFY(form.isRunning());
    QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Lee, Ann"));
    QCOMPARE(t.f.context.state.currentEmployeeId, t.ann);
    QCOMPARE(ui(form).clientList->currentText(), QStringLiteral("Acme"));
    QCOMPARE(ui(form).project->text(), QStringLiteral("Year-end audit"));
    QCOMPARE(ui(form).task->text(), QStringLiteral("Inventory count"));
    QCOMPARE(ui(form).startTime->text(), QStringLiteral("4:50 PM"));
    QCOMPARE(ui(form).dateToday->text(), shownDate);
    QCOMPARE(ui(form).endTime->text(), QString());
    QVERIFY(ui(form).billable->isChecked());

    t.f.clickStartStopAt(at(9, 0, 0, 1));
    // The task runs from 16:50 to 9:00 the next morning, across midnight and the time the program
    // was closed: 16 hours and 10 minutes are 16.1666 hours, shown as 16.17. The end of the
    // session at 17:30 plays no part.
    QCOMPARE(ui(form).hours->text(), QStringLiteral("16.17"));
    const StoredRow row = t.f.rows().last();
    // The seconds are gone here, unlike in a task that was never carried: the start went through
    // the settings as "4:50 PM", so 16:50:37 comes back as 16:50:00.
    QCOMPARE(row.start, QStringLiteral("2026-12-18 16:50:00"));
    QCOMPARE(row.end, QStringLiteral("2026-12-19 09:00:00"));
    // The row belongs to the day the task started, not to the day it was resumed or stopped.
    QCOMPARE(row.dateToday, QStringLiteral("2026-12-18"));
    QCOMPARE(row.hours, QStringLiteral("16.17"));
    QCOMPARE(row.employeeId, QString::number(t.ann));
    QCOMPARE(row.client, QStringLiteral("Acme"));
    QCOMPARE(row.project, QStringLiteral("Year-end audit"));
    QCOMPARE(row.task, QStringLiteral("Inventory count"));
    QCOMPARE(row.billable, QStringLiteral("1"));
    QCOMPARE(t.f.env.dialogs.messages().size(), 1);
}

void TestSession::sessionEndAnsweredNo_data()
{
    QTest::addColumn<Answer>("cancelAnswer");
    QTest::newRow("No, then No: the session waits") << Answer::No;
    QTest::newRow("No, then Yes: the task is dropped") << Answer::Yes;
}

// A "No" to carrying the task leads to a second question, whether to cancel it. Only "Yes" to that
// one lets the session end; "No" twice holds the session back and keeps the task.
void TestSession::sessionEndAnsweredNo()
{
    QFETCH(Answer, cancelAnswer);
    RunningTask t;
    // Answers are used in the order they are queued: the first goes to the session question, the
    // second to the cancel question.
    t.f.env.dialogs.answer(Answer::No);
    t.f.env.dialogs.answer(cancelAnswer);
    const bool allowed = t.form().sessionEndCheck(true);
    // The parentheses around the braces are needed: QCOMPARE is a macro, and a comma inside bare
    // braces would split its arguments.
    QCOMPARE(describeAll(t.f.env.dialogs.messages()),
        QStringList({ sessionQuestion(), testing::cancelQuestion() }));
    QCOMPARE(allowed, cancelAnswer == Answer::Yes);
    QVERIFY(nothingCarried(t.f));
    QCOMPARE(t.f.rows().size(), 3);
    // The task runs on until the window really closes: the session may yet be cancelled.
    QVERIFY(t.form().isRunning());
    if (allowed) {
        QVERIFY(t.form().close()); // without asking again, recording nothing
        QCOMPARE(t.f.env.dialogs.messages().size(), 2);
        QCOMPARE(t.f.rows().size(), 3);
        return;
    }
    QCOMPARE(ui(t.form()).startTime->text(), QStringLiteral("4:50 PM"));
    QCOMPARE(t.stoppedStart(), QStringLiteral("2026-12-18 16:50:37"));
}

void TestSession::sessionThatGoesOnKeepsTheCarriedTaskRunning()
{
    // Another program cancelled the end of the session after Tempolog carried its task.
    RunningTask t;
    t.f.env.dialogs.answer(Answer::Yes);
    QVERIFY(t.form().sessionEndCheck(true));
    QVERIFY(t.form().isRunning());
    QCOMPARE(t.f.env.settings.read(QStringLiteral("Cancelled")).text(), QStringLiteral("True"));
    // Stopping records the task as the fourth row and must withdraw the carry as well. Otherwise
    // the next start would offer a task that is already saved.
    t.f.clickStartStopAt(at(17, 30));
    QCOMPARE(t.f.rows().size(), 4);
    QCOMPARE(t.f.env.settings.read(QStringLiteral("Cancelled")).text(), QStringLiteral("False"));
    // A new task is guarded by the question again.
    t.f.clickStartStopAt(at(17, 31));
    t.f.env.dialogs.answer(Answer::No);
    QVERIFY(!t.form().close());
    QCOMPARE(describe(t.f.env.dialogs.lastMessage()), testing::cancelQuestion());
}

void TestSession::carriedTaskCancelledWhileTheSessionGoesOn()
{
    RunningTask t;
    t.f.env.dialogs.answer(Answer::Yes);
    QVERIFY(t.form().sessionEndCheck(true));
    t.f.env.dialogs.clear();

    // Back at the window: the carried task is the one still running here.
    t.form().onActivated();
    QVERIFY(t.f.env.dialogs.messages().isEmpty());
    QVERIFY(t.form().isRunning());
    QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QStringLiteral("True"));

    t.f.env.dialogs.answer(Answer::Yes);
    // Leaving on purpose after coming back asks the cancel question, although the same task was
    // carried a moment ago. "Yes" then drops both the running task and its carried copy.
    t.form().exitProgram();
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { testing::cancelQuestion() });
    QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));
    QCOMPARE(t.f.rows().size(), 3);

    // What was cancelled is not offered at the next start.
    TimerForm &form = t.restart(at(8, 30, 0, 1));
    t.f.env.dialogs.clear();
    form.onActivated();
    QVERIFY(t.f.env.dialogs.messages().isEmpty());
    QVERIFY(!form.isRunning());
}

void TestSession::endWithoutATaskCarriesNothing_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("session ends") << Ending::SessionAnsweredYes;
    QTest::newRow("session ends, no one to ask") << Ending::SessionWithoutInteraction;
    QTest::newRow("termination signal") << Ending::TerminationSignal;
}

void TestSession::endWithoutATaskCarriesNothing()
{
    QFETCH(Ending, ending);
    RunningTask t;
    // Stopping the task first leaves a window with nothing to lose, so no ending may ask anything
    // or write a carry. No answers are queued, because none should be needed.
    t.f.clickStartStopAt(at(17, 0));
    QVERIFY(!t.form().isRunning());
    if (ending == Ending::TerminationSignal)
        t.form().terminationRequested();
    else
        QVERIFY(t.form().sessionEndCheck(ending == Ending::SessionAnsweredYes));
    QVERIFY(t.f.env.dialogs.messages().isEmpty());
    QVERIFY(nothingCarried(t.f));
}

// Answers: "Yes", "No"; an empty list is a request that allows no questions;
// "signal" is a termination signal instead of a request.
void TestSession::everySessionEndDecidesAfresh_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second"); // after the project was changed
    QTest::addColumn<QStringList>("questions"); // of the second request
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("cancelled");
    const QStringList session { sessionQuestion() };
    const QStringList both { sessionQuestion(), testing::cancelQuestion() };
    QTest::newRow("carried, then carried again as it is now")
        << QStringList { "Yes" } << QStringList { "Yes" } << session << true << "True";
    QTest::newRow("dropped, then asked again")
        << QStringList { "No", "Yes" } << QStringList { "Yes" } << session << true << "True";
    QTest::newRow("carried, then kept: the carry no longer stands")
        << QStringList { "Yes" } << QStringList { "No", "No" } << both << false << "False";
    QTest::newRow("carried, then dropped")
        << QStringList { "Yes" } << QStringList { "No", "Yes" } << both << true << "False";
    QTest::newRow("checkpoints ask nothing and carry what is shown")
        << QStringList() << QStringList() << QStringList() << true << "True";
    QTest::newRow("a signal after a carry carries what is shown")
        << QStringList { "Yes" } << QStringList { "signal" } << QStringList() << true << "True";
}

// Two requests follow each other in the same window, with an edit between them. The second must be
// decided from its own answers and from the fields as they are then, not from the outcome of the
// first.
void TestSession::everySessionEndDecidesAfresh()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, questions);
    QFETCH(bool, allowed);
    QFETCH(QString, cancelled);
    RunningTask t;
    // Turns a list of answers into one request. An empty list becomes sessionEndCheck(false), and
    // any other list except "signal" queues its answers and allows questions. A signal cannot be
    // refused, so it counts as allowed.
    const auto request = [&t](const QStringList &answers) {
        if (answers == QStringList { "signal" }) {
            t.form().terminationRequested();
            return true;
        }
        for (const QString &a : answers)
            t.f.env.dialogs.answer(a == QLatin1String("Yes") ? Answer::Yes : Answer::No);
        return t.form().sessionEndCheck(!answers.isEmpty());
    };
    QVERIFY(request(first));
    // The edit makes an outdated carry visible: if the second request kept the values of the
    // first, "Project" would not read "Second draft".
    ui(t.form()).project->setText(QStringLiteral("Second draft"));
    t.f.env.dialogs.clear();

    QCOMPARE(request(second), allowed);
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), questions);
    // Consent to a session end leaves the task running, since the session may go on, while a
    // termination signal ends it at once.
    QCOMPARE(t.form().isRunning(), !second.contains("signal")); // until the window really closes
    QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), cancelled);
    if (cancelled == QLatin1String("True"))
        QCOMPARE(t.f.setting(QStringLiteral("Project")), QStringLiteral("Second draft"));
    // Even after a carry that was withdrawn, the task keeps its full start, seconds included;
    // writing the settings must not have changed the running task.
    if (!allowed)
        QCOMPARE(t.stoppedStart(), QStringLiteral("2026-12-18 16:50:37"));
}

void TestSession::resumptionIsOfferedOnce_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes") << Answer::Yes;
    QTest::newRow("No") << Answer::No;
}

void TestSession::resumptionIsOfferedOnce()
{
    QFETCH(Answer, answer);
    RunningTask t;
    // A request without questions carries the task unasked, so the test needs no answer for this
    // step.
    QVERIFY(t.form().sessionEndCheck(false));
    TimerForm &form = t.restart(at(8, 30, 0, 1));
    t.f.env.dialogs.clear();

    t.f.env.dialogs.answer(answer);
    form.onActivated();
    QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { resumeQuestion() });
    QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));
    // Both answers use up the carry, but only "Yes" starts the clock. After "No" the task is gone
    // for good, as the second activation below confirms.
    QCOMPARE(form.isRunning(), answer == Answer::Yes);
    if (answer == Answer::No) {
        // Nothing restored: the window shows the latest saved row, as loaded.
        QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Ross, Bob"));
        QCOMPARE(ui(form).project->text(), QStringLiteral("Bob's"));
        QCOMPARE(ui(form).endTime->text(), QStringLiteral("9:00 AM"));
    }
    // Coming back to the window later asks nothing.
    form.onActivated();
    QCOMPARE(t.f.env.dialogs.messages().size(), 1);
}

// The other tests call onActivated() directly. This one shows the window and lets the real
// activation event lead to the question.
void TestSession::resumptionOnActivation()
{
    RunningTask t;
    QVERIFY(t.form().sessionEndCheck(false));
    TimerForm &form = t.restart(at(8, 30, 0, 1));
    t.f.env.dialogs.clear();
    // Queued before show(), because the question can come up as soon as events are processed.
    t.f.env.dialogs.answer(Answer::Yes);

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The question need not have been asked by the time the window counts as active, so the check
    // is repeated until it succeeds or times out.
    QTRY_COMPARE(t.f.env.dialogs.messages().size(), 1);
    QCOMPARE(t.f.env.dialogs.lastMessage().text, kResumeQuestion);
    QVERIFY(form.isRunning());
    QCOMPARE(ui(form).startTime->text(), QStringLiteral("4:50 PM"));
}

void TestSession::nothingCarriedAsksNothing_data()
{
    QTest::addColumn<bool>("valueStored");
    QTest::newRow("\"Cancelled\" is \"False\"") << true;
    QTest::newRow("no \"Cancelled\" value") << false;
}

// With nothing to resume, activation must leave the settings file untouched, byte for byte. A
// missing value counts as "False" and must not be written as a default.
void TestSession::nothingCarriedAsksNothing()
{
    QFETCH(bool, valueStored);
    TimerFixture f;
    TimerForm &form = f.open();
    if (valueStored)
        f.env.settings.write(QStringLiteral("Cancelled"), QStringLiteral("False"));
    QFile file(f.env.settingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the same object can be opened again below, which reads the file afresh from
    // its beginning; open() fails on a QFile that is already open.
    file.close();

    form.onActivated();
    QVERIFY(f.env.dialogs.messages().isEmpty());
    QVERIFY(!form.isRunning());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// The carried date has no century. Each expected year is the one nearest to today: seen from 2026,
// "99" is 1999 (27 years back) rather than 2099 (73 ahead), while seen from the first day of 2100
// it is 2099, the day before. A date slightly ahead, as "1/2/27" is in December 2026, stays in the
// coming year and does not become 1927.
void TestSession::twoDigitYearsReadBack_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("carriedDate");
    QTest::addColumn<QString>("storedStart");

    QTest::newRow("carried in 1999, read in 2026") << QDate(2026, 12, 18) << "12/31/99"
                                                   << "1999-12-31 16:50:00";
    QTest::newRow("carried in 2027, read in 2026") << QDate(2026, 12, 18) << "1/2/27"
                                                   << "2027-01-02 16:50:00";
    QTest::newRow("carried on New Year's Eve, read next day") << QDate(2100, 1, 1) << "12/31/99"
                                                              << "2099-12-31 16:50:00";
    // The century also decides whether the date exists: 2028 has a 29 February, but 1900, for one,
    // has not.
    QTest::newRow("carried on a leap day") << QDate(2028, 3, 1) << "2/29/28"
                                           << "2028-02-29 16:50:00";
}

void TestSession::twoDigitYearsReadBack()
{
    QFETCH(QDate, today);
    QFETCH(QString, carriedDate);
    QFETCH(QString, storedStart);

    TimerFixture f;
    f.addEmployee("Lee", "Ann");
    f.addClient("Acme");
    CarriedTask { "Lee, Ann", "Acme", "Audit", "Ledgers", carriedDate + " 4:50 PM", carriedDate,
        "0" }
        .write(f.env.settings);
    // The clock is set before the window opens, because the century is judged by today's date.
    f.env.clock.set(QDateTime(today, QTime(8, 0)));
    TimerForm &form = f.open();
    f.env.dialogs.answer(Answer::Yes);
    form.onActivated();
    QCOMPARE(ui(form).dateToday->text(), carriedDate);
    QCOMPARE(ui(form).startTime->text(), QStringLiteral("4:50 PM"));

    const QDateTime start
        = QDateTime::fromString(storedStart, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Stopping exactly one hour after the expected start turns the year into a figure: a wrong
    // century would put the hours far away from "1.0". The clock may jump backwards for this, as
    // from 2026 to 1999.
    f.clickStartStopAt(start.addSecs(3600));
    const StoredRow row = f.rows().last();
    QCOMPARE(row.start, storedStart);
    QCOMPARE(row.dateToday, storedStart.left(10));
    QCOMPARE(row.hours, QStringLiteral("1.0"));
    QCOMPARE(row.billable, QStringLiteral("0"));
    QCOMPARE(f.env.dialogs.messages().size(), 1);
}

// Each row spoils one or two of the carried values. The rest must still be restored, and what
// could not be restored is reported in at most one message after the resume question.
void TestSession::resumesWhatCanBeRestored_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("shownEmployee"); // empty: no one chosen
    QTest::addColumn<QString>("unlisted"); // what the employee list shows for the task instead
    QTest::addColumn<QString>("shownClient");
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QStringList>("reports"); // after the resume question

    // The window opens on Bob (the latest row) with Beta, at 8:30 AM on 12/19/26:
    // a task resumed under a name not listed is never Bob's.
    const QString start = QStringLiteral("12/18/26 4:50 PM");
    const QString date = QStringLiteral("12/18/26");
    QTest::newRow("employee gone") << "Gone, Al"
                                   << "Acme" << start << date << ""
                                   << "Gone, Al (not in the list)"
                                   << "Acme"
                                   << "4:50 PM" << date
                                   << QStringList { resumedMessage(QStringLiteral(
                                          "the employee \"Gone, Al\" could not be found")) };
    // Not the employee's latest client: the Stop would save the task under it.
    QTest::newRow("client renamed: no client")
        << "Lee, Ann"
        << "Acme Inc." << start << date << "Lee, Ann"
        << ""
        << ""
        << "4:50 PM" << date
        << QStringList { resumedMessage(QStringLiteral(
               "the client \"Acme Inc.\" could not be found, so no client is chosen")) };
    QTest::newRow("both gone")
        << "Gone, Al"
        << "Acme Inc." << start << date << ""
        << "Gone, Al (not in the list)"
        << ""
        << "4:50 PM" << date
        << QStringList { resumedMessage(QStringLiteral(
               "the employee \"Gone, Al\" could not be found; the client \"Acme Inc.\" could not "
               "be found, so no client is chosen")) };
    // A hand-edited value as long as the store reads is quoted by its start and its end.
    const QString longName
        = QStringLiteral("Gone, ") + QString(3990, QLatin1Char('x')) + QStringLiteral(" Al");
    const QString shortened
        = QStringLiteral("%1\u2026%2").arg(longName.left(80), longName.right(79));
    QTest::newRow("employee gone, a very long name")
        << longName << "Acme" << start << date << "" << shortened + " (not in the list)"
        << "Acme"
        << "4:50 PM" << date
        << QStringList { resumedMessage(
               QStringLiteral("the employee \"%1\" could not be found").arg(shortened)) };
    // Carried with no name: whose it is must be said before it is saved. Nor
    // the client shown before (Bob's): the task had none.
    QTest::newRow("no employee or client had been chosen") << ""
                                                           << "" << start << date << ""
                                                           << ""
                                                           << ""
                                                           << "4:50 PM" << date << QStringList();
    // Without a start there is nothing to count from, so the task begins at the moment of
    // resumption. The date moves along with it to 12/19/26, although the carried date could be
    // read: the old date with the new time would be a start that never was.
    QTest::newRow("start time unreadable: restarted now, today")
        << "Lee, Ann"
        << "Acme"
        << "teatime" << date << "Lee, Ann"
        << ""
        << "Acme"
        << "8:30 AM"
        << "12/19/26"
        << QStringList { resumedMessage(QStringLiteral(
               "its start \"teatime\" could not be read, so it was restarted from now")) };
    // The start carries its own date, so nothing is lost when the separate date cannot be read,
    // and nothing is reported.
    QTest::newRow("start date unreadable: the start's own date")
        << "Lee, Ann"
        << "Acme" << start << "Friday"
        << "Lee, Ann"
        << ""
        << "Acme"
        << "4:50 PM" << date << QStringList();
}

void TestSession::resumesWhatCanBeRestored()
{
    QFETCH(QString, user);
    QFETCH(QString, client);
    QFETCH(QString, startTime);
    QFETCH(QString, startDate);
    QFETCH(QString, shownEmployee);
    QFETCH(QString, unlisted);
    QFETCH(QString, shownClient);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownDate);
    QFETCH(QStringList, reports);

    TimerFixture f;
    const qint64 ann = f.addEmployee("Lee", "Ann");
    const qint64 bob = f.addEmployee("Ross", "Bob");
    for (const char *name : { "Acme", "Beta" })
        f.addClient(QString::fromLatin1(name));
    // Ann's latest work is for Beta while her carried task names Acme, and Bob's row is the latest
    // of all. A fallback to her last client or to the last employee would therefore show up as
    // Beta or as Bob.
    f.addWork(ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
    f.addWork(bob, "Beta", "Bob's", "Roof", at(8, 0));
    // As a hand-edited or older settings file, or a changed database, may leave it.
    CarriedTask { user, client, "Year-end audit", "Inventory count", startTime, startDate, "1" }
        .write(f.env.settings);
    f.env.clock.set(at(8, 30, 0, 1));
    TimerForm &form = f.open();

    f.env.dialogs.answer(Answer::Yes);
    // Every expected report is a message of its own that needs an "Ok" after the "Yes" to the
    // resume question.
    for (qsizetype i = 0; i < reports.size(); ++i)
        f.env.dialogs.answer(Answer::Ok);
    form.onActivated();
    QCOMPARE(describeAll(f.env.dialogs.messages()), QStringList { resumeQuestion() } + reports);
    QVERIFY(form.isRunning());
    QCOMPARE(ui(form).employeeList->currentText(), shownEmployee);
    QCOMPARE(ui(form).employeeList->placeholderText(), unlisted);
    // The text in place of a name is also given as the accessible description, so a screen reader
    // can tell whose task it was.
    QCOMPARE(ui(form).employeeList->accessibleDescription(), unlisted);
    QCOMPARE(ui(form).clientList->currentText(), shownClient);
    QCOMPARE(ui(form).project->text(), QStringLiteral("Year-end audit"));
    QCOMPARE(ui(form).task->text(), QStringLiteral("Inventory count"));
    QCOMPARE(ui(form).startTime->text(), shownStart);
    QCOMPARE(ui(form).dateToday->text(), shownDate);
    QVERIFY(ui(form).billable->isChecked());
    QCOMPARE(f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));

    // The resumed task runs without an employee here, so the first Stop is refused: it adds no row
    // to the two stored above, and the task goes on.
    if (shownEmployee.isEmpty()) {
        // Saved under nobody, nor under whoever was shown before: the Stop waits for a name.
        f.env.dialogs.answer(Answer::Ok);
        f.clickStartStopAt(at(9, 0, 0, 1));
        QCOMPARE(describe(f.env.dialogs.lastMessage()), testing::chooseNameToStop());
        QVERIFY(form.isRunning());
        QCOMPARE(f.rows().size(), 2);
        // The name chosen says whose task it is; the task stays as it was.
        f.selectEmployee(QStringLiteral("Lee, Ann"));
        QCOMPARE(ui(form).employeeList->placeholderText(), QString());
        // Choosing Ann must not bring in Beta, the client of her latest row, as the task's own
        // client or lack of one has to stand.
        QCOMPARE(ui(form).clientList->currentText(), shownClient);
        QCOMPARE(ui(form).project->text(), QStringLiteral("Year-end audit"));
        QCOMPARE(ui(form).task->text(), QStringLiteral("Inventory count"));
        QCOMPARE(ui(form).startTime->text(), shownStart);
    }
    // The saved row's date is its start's.
    f.clickStartStopAt(at(9, 0, 0, 1));
    const StoredRow row = f.rows().last();
    QCOMPARE(row.employeeId, QString::number(ann));
    QCOMPARE(row.dateToday, row.start.left(10));
    QCOMPARE(row.client, shownClient);
    QCOMPARE(row.project, QStringLiteral("Year-end audit"));
    QCOMPARE(row.task, QStringLiteral("Inventory count"));
}

// The macro supplies main() with the application object that widgets need. The include after it
// brings in the meta-object code, which a Q_OBJECT class defined in a source file requires, and it
// has to come after the class.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
