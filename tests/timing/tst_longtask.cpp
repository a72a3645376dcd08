/*
 * Checks how a running task that passes the hour limit is reported and ended. LongTaskFixture
 * starts a task at 9:00 AM on a set clock; a test then moves the clock, calls check() on the
 * window's watch itself, and looks at the notice, the notifications sent and the rows saved.
 * Answers to boxes are queued before the click that opens them, since the boxes are asked for
 * within that click. The limit setting and the reading of a typed end are checked on their own,
 * without a window.
 */
#include "alarms/ui/AlarmMessageForm.h"
#include "support/MainWindowControls.h"
#include "support/MessageChecks.h"
#include "timing/CarriedTask.h"
#include "timing/LongTask.h"
#include "timing/TimingFixture.h"
#include "timing/ui/LongTaskWatch.h"

#include <QPushButton>
#include <QTest>

using namespace tempolog;
using namespace testing;
using platform::Answer;

namespace {

// Ann timing Acme's audit from 9:00 AM on Friday, December 18, 2026.
struct LongTaskFixture {
    TimerFixture f;
    FakeNotifications desktop;
    // Has to stay the last member: its initializer runs open(), which uses f and takes the address
    // of desktop, and members are built in the order they are declared.
    TimerForm &form;

    LongTaskFixture()
        : form(open())
    {
    }

    // Fills in the four boxes before the start is clicked, and hands over the notifications before
    // the window is opened. With the start at 9:00 AM, a limit of 10 hours is reached at 7:00 PM.
    TimerForm &open()
    {
        f.context.services.notifications = &desktop;
        f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
        f.addClient(QStringLiteral("Acme"));
        TimerForm &opened = f.open();
        f.selectEmployee(QStringLiteral("Lee, Ann"));
        f.selectClient(QStringLiteral("Acme"));
        ui(opened).project->setText(QStringLiteral("Audit"));
        ui(opened).task->setText(QStringLiteral("Ledgers"));
        f.clickStartStopAt(at(9, 0));
        return opened;
    }

    // Calls the check directly, so no test waits for a timer. Gives null when no notice is open.
    AlarmMessageForm *checkAt(const QDateTime &moment)
    {
        f.env.clock.set(moment);
        form.longTaskWatch().check();
        return form.longTaskWatch().notice();
    }

    // The index is a LongTaskWatch answer and also the number in the button's object name. A
    // failed QVERIFY leaves only this helper; the test that called it goes on.
    void answer(int index)
    {
        AlarmMessageForm *notice = form.longTaskWatch().notice();
        QVERIFY(notice);
        QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("Answer_%1").arg(index)),
            Qt::LeftButton);
    }
};

// The lines are parted by carriage returns here; the desktop notification carries the same text
// with line feeds. The 10 hours are the limit that holds when none is stored.
const QString kNotice = QStringLiteral(
    "Still timing after 10 hours:\rLee, Ann\rAcme - Audit\rLedgers\rstarted 12/18/26 9:00 AM");

} // namespace

class LongTaskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limitSetting_data();
    void limitSetting();
    void typedEnd_data();
    void typedEnd();
    void noticeAtTheLimitAndNotBefore();
    void stopNow();
    void keepRunning();
    void stopAtATypedTime();
    void typedEndRefused();
    void limitZero();
    void stoppedMeanwhile();
    void carriedTaskCountsFromItsStart();
};

void LongTaskTest::limitSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("hours");
    // An empty value is never written by the test, so this row reads a key that exists but holds
    // no such value.
    QTest::newRow("missing") << QString() << 10;
    QTest::newRow("set") << "12" << 12;
    QTest::newRow("off") << "0" << 0;
    QTest::newRow("not a number") << "ten" << 10;
    // Text that is no number and numbers below zero fall back to 10, while 0 is kept, as it
    // switches the notice off.
    QTest::newRow("negative") << "-3" << 10;
}

void LongTaskTest::limitSetting()
{
    QFETCH(QString, value);
    TestEnvironment env;
    env.settings.createSettingsKey(SettingsStore::kKeyPath);
    if (!value.isEmpty())
        env.settings.write(longtask::kSetting, value);
    QTEST(longtask::limitHours(env.settings), "hours");
}

void LongTaskTest::typedEnd_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("end");
    // An invalid date stands for a refused text: the test turns an empty result into the same
    // invalid date, and the two compare equal.
    const QDateTime none;
    // A time alone belongs to the day of the start, even though now is 7:00 AM on the day after.
    QTest::newRow("a time on the start's day") << "6:30 PM" << at(18, 30);
    QTest::newRow("date and time") << "12/19/26 1:15 AM" << at(1, 15, 0, 1);
    // Both ends of the range are tried closely: the start itself is taken, one minute before it or
    // one minute after now is not.
    QTest::newRow("the start itself") << "9:00 AM" << at(9, 0);
    QTest::newRow("before the start") << "8:59 AM" << none;
    QTest::newRow("after now") << "12/19/26 7:01 AM" << none;
    QTest::newRow("not a time") << "soon" << none;
}

void LongTaskTest::typedEnd()
{
    QFETCH(QString, typed);
    QFETCH(QDateTime, end);
    const std::optional<QDateTime> read = longtask::typedEnd(typed, at(9, 0), at(7, 0, 0, 1));
    QCOMPARE(read.value_or(QDateTime()), end);
}

void LongTaskTest::noticeAtTheLimitAndNotBefore()
{
    LongTaskFixture t;
    // One second short of 10 hours gives nothing; the full 10 hours do.
    QVERIFY(!t.checkAt(at(18, 59, 59)));
    AlarmMessageForm *notice = t.checkAt(at(19, 0));
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->message(), kNotice);
    QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(t.desktop.sent,
        QStringList { QStringLiteral("Tempolog|")
            + QString(kNotice).replace(QLatin1Char('\r'), QLatin1Char('\n')) });
    // One notice for the task, and nothing saved without an answer.
    t.checkAt(at(20, 0));
    // The check an hour later, with the notice still unanswered, sends no second notification.
    QCOMPARE(t.desktop.sent.size(), 1);
    QVERIFY(t.form.isRunning());
    QVERIFY(t.f.rows().isEmpty());
}

void LongTaskTest::stopNow()
{
    LongTaskFixture t;
    t.checkAt(at(19, 30));
    // The clock moves on between notice and answer, to show that the task ends when the answer is
    // given. From 9:00 to 19:31 is 10 h 31 min, or 10.52 hours.
    t.f.env.clock.set(at(19, 31));
    t.answer(LongTaskWatch::StopNow);
    QVERIFY(!t.form.isRunning());
    QVERIFY(!t.form.longTaskWatch().notice());
    QCOMPARE(t.f.rows().size(), 1);
    QCOMPARE(t.f.rows().first().end, QStringLiteral("2026-12-18 19:31:00"));
    QCOMPARE(t.f.rows().first().hours, QStringLiteral("10.52"));
}

void LongTaskTest::keepRunning()
{
    LongTaskFixture t;
    t.checkAt(at(19, 0));
    t.answer(LongTaskWatch::KeepRunning);
    QVERIFY(!t.form.longTaskWatch().notice());
    QVERIFY(!t.checkAt(at(23, 0))); // not asked again for this task
    QVERIFY(t.form.isRunning());
    QVERIFY(t.f.rows().isEmpty());
    // The next task is watched afresh.
    t.f.clickStartStopAt(at(23, 5));
    // The click at 11:05 PM stopped the old task and this one starts another, whose 10 hours are
    // up at 9:06 AM.
    t.f.clickStartStopAt(at(23, 6));
    QVERIFY(t.checkAt(at(9, 6, 0, 1)));
}

void LongTaskTest::stopAtATypedTime()
{
    LongTaskFixture t;
    t.checkAt(at(7, 0, 0, 1)); // the next morning
    t.f.env.dialogs.answerText(QStringLiteral("6:30 PM"));
    t.answer(LongTaskWatch::StopAt);
    const platform::InputRequest asked = t.f.env.dialogs.calls().last().input;
    QCOMPARE(asked.prompt,
        QStringLiteral("When did the task end?  Type a time (5:30 PM) or a date and a time "
                       "(12/18/26 5:30 PM)."));
    QCOMPARE(asked.title, QStringLiteral("Stop At"));
    QVERIFY(!t.form.isRunning());
    QCOMPARE(t.f.rows().size(), 1);
    QCOMPARE(t.f.rows().first().end, QStringLiteral("2026-12-18 18:30:00"));
    // 9:00 AM to 6:30 PM, not to the 7:00 AM at which the question was answered.
    QCOMPARE(t.f.rows().first().hours, QStringLiteral("9.5"));
    QCOMPARE(ui(t.form).endTime->text(), QStringLiteral("6:30 PM"));
}

// The box opens over the notice; a time it cannot take is said so, and the
// box comes back with the text as typed, to be corrected.
void LongTaskTest::typedEndRefused()
{
    LongTaskFixture t;
    t.checkAt(at(19, 0));
    AlarmMessageForm *notice = t.form.longTaskWatch().notice();
    FakeDialogs &dialogs = t.f.env.dialogs;
    // Three answers for three boxes in turn: the time, an hour before the start; the message that
    // refuses it; and the time box again.
    dialogs.answerText(QStringLiteral("8:00 AM"));
    dialogs.answer(Answer::Ok);
    dialogs.answerText(std::nullopt); // cancelled: nothing changes
    t.answer(LongTaskWatch::StopAt);
    QCOMPARE(dialogs.calls().size(), 3);
    const FakeDialogs::Call first = dialogs.calls().at(0);
    QCOMPARE(first.kind, FakeDialogs::Kind::Input);
    QCOMPARE(first.input.owner, notice);
    QCOMPARE(first.input.defaultText, QString());
    compareMessage(dialogs.calls().at(1).message,
        { QStringLiteral("The end must lie between the start of the task and now."),
            QStringLiteral("Tempolog"), platform::Icon::Exclamation, platform::Buttons::Ok,
            Answer::Ok });
    QCOMPARE(dialogs.calls().at(1).message.owner, notice);
    const FakeDialogs::Call again = dialogs.calls().at(2);
    QCOMPARE(again.kind, FakeDialogs::Kind::Input);
    QCOMPARE(again.input.owner, notice);
    QCOMPARE(again.input.defaultText, QStringLiteral("8:00 AM"));
    QVERIFY(t.form.isRunning());
    QVERIFY(t.f.rows().isEmpty());
    QCOMPARE(t.form.longTaskWatch().notice(), notice); // still waiting for an answer

    // Corrected in the box that came back: the task stops there.
    dialogs.clear();
    // The calls were cleared just before, so the count of three below covers this second round
    // alone.
    dialogs.answerText(QStringLiteral("8:00 AM"));
    dialogs.answer(Answer::Ok);
    dialogs.answerText(QStringLiteral("6:30 PM"));
    t.answer(LongTaskWatch::StopAt);
    QCOMPARE(dialogs.calls().size(), 3);
    QVERIFY(!t.form.isRunning());
    QVERIFY(!t.form.longTaskWatch().notice());
    QCOMPARE(t.f.rows().size(), 1);
    QCOMPARE(t.f.rows().first().end, QStringLiteral("2026-12-18 18:30:00"));
}

void LongTaskTest::limitZero()
{
    LongTaskFixture t;
    // Written after the task has started, so the limit is read anew at the check: 48 hours on,
    // there is still no notice.
    t.f.env.settings.write(longtask::kSetting, QStringLiteral("0"));
    QVERIFY(!t.checkAt(at(9, 0, 0, 2)));
    QVERIFY(t.desktop.sent.isEmpty());
}

void LongTaskTest::stoppedMeanwhile()
{
    // The stopwatch is never held up by the question; stopping answers it.
    LongTaskFixture t;
    t.checkAt(at(19, 0));
    t.f.clickStartStopAt(at(19, 2));
    QVERIFY(!t.form.isRunning());
    QVERIFY(!t.form.longTaskWatch().notice());
    QCOMPARE(t.f.rows().size(), 1);
}

void LongTaskTest::carriedTaskCountsFromItsStart()
{
    TimerFixture f;
    f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    f.addClient(QStringLiteral("Acme"));
    f.env.settings.createSettingsKey(SettingsStore::kKeyPath);
    // Stored before the window is opened; the Yes queued further down then lets onActivated() take
    // the task up again.
    CarriedTask { QStringLiteral("Lee, Ann"), QStringLiteral("Acme"), QStringLiteral("Audit"),
        QStringLiteral("Ledgers"), QStringLiteral("12/18/26 4:50 PM"), QStringLiteral("12/18/26"),
        QStringLiteral("0") }
        .write(f.env.settings);
    f.env.clock.set(at(2, 49, 0, 1)); // resumed at night, 9 h 59 min after its start
    TimerForm &form = f.open();
    f.env.dialogs.answer(Answer::Yes);
    form.onActivated();
    QVERIFY(form.isRunning());
    form.longTaskWatch().check();
    QVERIFY(!form.longTaskWatch().notice());
    // Ten hours from 4:50 PM, though the task was resumed only a minute ago on this clock.
    f.env.clock.set(at(2, 50, 0, 1));
    form.longTaskWatch().check();
    QVERIFY(form.longTaskWatch().notice());
    QVERIFY(form.longTaskWatch().notice()->message().endsWith(
        QStringLiteral("started 12/18/26 4:50 PM")));
}

QTEST_MAIN(LongTaskTest)
#include "tst_longtask.moc"
