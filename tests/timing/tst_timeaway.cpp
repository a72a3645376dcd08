/*
 * Checks how time away from the desktop is noticed and what becomes of the running task. The
 * limit, the rule and the wording of the question are tested on their own, with rows of data. The
 * other tests drive a whole timer form with a fake clock and a fake idle source: a step sets the
 * moment and the idle count, has the watch check them, then looks at the notice, the saved rows
 * and the running state. Without a sleep, a reading that reaches the limit has to come before the
 * one that shows the user back, because the question waits for the return.
 */
#include "alarms/ui/AlarmMessageForm.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/HelpMenu.h"
#include "support/MainWindowControls.h"
#include "timing/TimeAway.h"
#include "timing/TimingFixture.h"
#include "timing/ui/TimeAwayWatch.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tempolog;
using namespace testing;

namespace {

// What the rule is told, in order.
struct Event {
    // Picks the method of away::Rule that rule() calls with the event.
    enum Kind { Reading, Sleep, Wake } kind;
    QDateTime at;
    // Time since the last input as the desktop would tell it at that moment; rule() turns it into
    // milliseconds.
    qint64 idleSeconds;
};
using Events = QList<Event>;

// The moment minus the idle time is the last input: 15 * 60 at 10:57 means 10:42, where a span
// would begin.
Event reading(const QDateTime &at, qint64 idleSeconds)
{
    return { Event::Reading, at, idleSeconds };
}
Event sleep(const QDateTime &at, qint64 idleSeconds)
{
    return { Event::Sleep, at, idleSeconds };
}
Event wake(const QDateTime &at, qint64 idleSeconds)
{
    return { Event::Wake, at, idleSeconds };
}

// As text, spans compare with QTEST and a failing row shows both moments. The comparison goes down
// to the second.
QString describe(const away::Span &span)
{
    return span.from.toString(QStringLiteral("MM-dd hh:mm:ss")) + QStringLiteral(" to ")
        + span.to.toString(QStringLiteral("MM-dd hh:mm:ss"));
}

// Also the value limitMs() falls back to when the setting is missing or unusable, as
// limitSetting_data() expects.
constexpr qint64 kFifteenMinutesMs = 15 * 60000;

// Ann timing Acme's audit from 9:00 AM on Friday, December 18, 2026, at a
// desktop that tells its idle time.
struct AwayFixture {
    TimerFixture f;
    FakeIdleSource desktop;
    // Declared last, since its initializer runs open(), which uses f and desktop, and members are
    // initialized in the order of their declaration.
    TimerForm &form;

    explicit AwayFixture(bool desktopTells = true)
        : form(open(desktopTells))
    {
    }

    TimerForm &open(bool desktopTells)
    {
        // Has to happen before f.open(), so that the form starts out with this source in its
        // context. With false, the services stay as TimerFixture set them.
        if (desktopTells)
            f.context.services.idle = &desktop;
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

    // Calls check() directly, so no test has to wait for the watch to look by itself. Clock and
    // idle count must both be set before, because the span is worked out from the two together.
    // Gives null when nothing is asked.
    AlarmMessageForm *readAt(const QDateTime &moment, qint64 idleSeconds)
    {
        f.env.clock.set(moment);
        desktop.idle = idleSeconds * 1000;
        form.timeAwayWatch().check();
        return form.timeAwayWatch().notice();
    }

    // Away from 10:42 AM; back at 11:30 AM.
    AlarmMessageForm *awayAndBack()
    {
        // 15 minutes at 10:57 just reach the default limit and put the last input at 10:42. The
        // count of 0 at 11:30 is the return that brings up the question.
        readAt(at(10, 57), 15 * 60);
        return readAt(at(11, 30), 0);
    }

    // QVERIFY returns from the function it stands in, so this helper has to be void, and after a
    // failure here the calling test still goes on.
    void answer(away::Answer answer)
    {
        AlarmMessageForm *notice = form.timeAwayWatch().notice();
        QVERIFY(notice);
        QTest::mouseClick(
            notice->findChild<QPushButton *>(QStringLiteral("Answer_%1").arg(int(answer))),
            Qt::LeftButton);
    }

    // For use while a notice is open, since the pointer is not checked. The buttons carry the
    // number of their away::Answer in their name, as in answer().
    QStringList answerCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < 3; ++i)
            captions.append(form.timeAwayWatch()
                                .notice()
                                ->findChild<QPushButton *>(QStringLiteral("Answer_%1").arg(i))
                                ->text());
        return captions;
    }
};

} // namespace

// Lets addColumn() and QFETCH carry these types in test rows. Declaring Event covers Events too,
// as Qt handles a QList of a declared type itself.
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(away::Answer)

class TimeAwayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a slot once for each row that its _data slot adds, or a single time when there
    // is no such slot.
    void limitSetting_data();
    void limitSetting();
    void rule_data();
    void rule();
    void question_data();
    void question();
    void answers_data();
    void answers();
    void noAnswerKeepsTheTime();
    void aSleep();
    void stoppedMeanwhile();
    void stoppedByTheTimer();
    void limitZero();
    void aboutNote_data();
    void aboutNote();
};

void TimeAwayTest::limitSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("ms");
    // The empty value tells limitSetting() not to write the setting at all.
    QTest::newRow("missing") << QString() << kFifteenMinutesMs;
    QTest::newRow("set") << "20" << qint64(20 * 60000);
    // The setting is in minutes and may have a fraction: 0.05 * 60000 ms = 3000 ms.
    QTest::newRow("a fraction") << "0.05" << qint64(3000);
    // Zero is a proper value that switches the watch off, so it must not fall back to 15 minutes
    // as the bad values below do.
    QTest::newRow("off") << "0" << qint64(0);
    QTest::newRow("not a number") << "soon" << kFifteenMinutesMs;
    QTest::newRow("negative") << "-5" << kFifteenMinutesMs;
    // Parses as a number, but as milliseconds it would not fit a qint64, so the default has to
    // apply before any conversion.
    QTest::newRow("beyond any count") << "1e300" << kFifteenMinutesMs;
}

void TimeAwayTest::limitSetting()
{
    QFETCH(QString, value);
    TestEnvironment env;
    env.settings.createSettingsKey(SettingsStore::kKeyPath);
    if (!value.isEmpty())
        env.settings.write(away::kSetting, value);
    QTEST(away::limitMs(env.settings), "ms");
}

void TimeAwayTest::rule_data()
{
    QTest::addColumn<QDateTime>("taskStart"); // invalid: no task runs
    QTest::addColumn<qint64>("limitMs");
    QTest::addColumn<Events>("events");
    // One text for each span the rule hands out, in order; an empty list means that it asked
    // nothing.
    QTest::addColumn<QStringList>("asked");
    const QDateTime nine = at(9, 0);
    const qint64 limit = kFifteenMinutesMs;

    // The first reading also points to 10:42 but is below the limit; the second reaches it, and
    // the third ends the span.
    QTest::newRow("back after the limit")
        << nine << limit
        << Events { reading(at(10, 50), 8 * 60), reading(at(10, 57), 15 * 60),
               reading(at(11, 30), 0) }
        << QStringList { "12-18 10:42:00 to 12-18 11:30:00" };
    // 11:29:59 less 47:59 is still 10:42:00, the same absence. At 11:30:05 the count of 3 s puts
    // the first new input at 11:30:02, which ends the span instead of the moment of the reading.
    // The reading at 11:31 must not ask again.
    QTest::newRow("asked once, at the first input")
        << nine << limit
        << Events { reading(at(10, 57), 15 * 60), reading(at(11, 29, 59), 47 * 60 + 59),
               reading(at(11, 30, 5), 3), reading(at(11, 31), 0) }
        << QStringList { "12-18 10:42:00 to 12-18 11:30:02" };
    // The last count before the return is 14:59, so nothing is asked, although 16 minutes lie
    // between 10:42 and 10:58: the limit counts on a reading, not on the gap between two.
    QTest::newRow("back a second before the limit")
        << nine << limit << Events { reading(at(10, 56, 59), 14 * 60 + 59), reading(at(10, 58), 0) }
        << QStringList();
    QTest::newRow("away, not back yet")
        << nine << limit
        << Events { reading(at(10, 57), 15 * 60), reading(at(10, 58), 16 * 60),
               reading(at(12, 0), 78 * 60) }
        << QStringList();
    // After a question the rule has to start afresh: 14:15 less 15 minutes gives 14:00 as the
    // second start.
    QTest::newRow("away twice") << nine << limit
                                << Events { reading(at(10, 57), 15 * 60), reading(at(11, 30), 0),
                                       reading(at(14, 15), 15 * 60), reading(at(14, 20), 0) }
                                << QStringList { "12-18 10:42:00 to 12-18 11:30:00",
                                       "12-18 14:00:00 to 12-18 14:20:00" };
    QTest::newRow("no task runs") << QDateTime() << limit
                                  << Events { reading(at(10, 57), 15 * 60), reading(at(11, 30), 0) }
                                  << QStringList();
    // A limit of 0 must mean no question at all, not one at the first reading.
    QTest::newRow("off") << nine << qint64(0)
                         << Events { reading(at(10, 57), 15 * 60), reading(at(11, 30), 0) }
                         << QStringList();
    // A task started while nobody was there (by a script) counts from its start.
    QTest::newRow("task started while away")
        << at(10, 50) << limit << Events { reading(at(11, 5), 23 * 60), reading(at(11, 30), 0) }
        << QStringList { "12-18 10:50:00 to 12-18 11:30:00" };
    // The last input was at 10:42, but the task has run since 11:20, so its share of the absence
    // is 10 minutes at 11:30, below the limit.
    QTest::newRow("task started while away, shorter than the limit")
        << at(11, 20) << limit << Events { reading(at(11, 25), 43 * 60), reading(at(11, 30), 0) }
        << QStringList();
    // The desktop's count stood still during the sleep: it tells 2 s at the wake.
    QTest::newRow("a sleep") << nine << limit
                             << Events { reading(at(10, 40), 0), sleep(at(10, 42), 1),
                                    wake(at(12, 0), 2), reading(at(12, 0, 1), 3),
                                    reading(at(12, 5), 0) }
                             << QStringList { "12-18 10:41:59 to 12-18 12:05:00" };
    // Here the count at the wake covers the sleep: 12:00 less 78 minutes is 10:42 again. Both
    // kinds of desktop must lead to the same start.
    QTest::newRow("a sleep the count went on through")
        << nine << limit
        << Events { sleep(at(10, 42), 0), wake(at(12, 0), 78 * 60), reading(at(12, 5), 0) }
        << QStringList { "12-18 10:42:00 to 12-18 12:05:00" };
    // From 10:42 to the input at 10:51 are 9 minutes, so a sleep alone does not raise the
    // question.
    QTest::newRow("a sleep shorter than the limit")
        << nine << limit
        << Events { sleep(at(10, 42), 0), wake(at(10, 50), 0), reading(at(10, 51), 0) }
        << QStringList();
    // The last argument of at() moves the day on by one. The start is 18:10 less 30 s.
    QTest::newRow("a sleep over night")
        << nine << limit
        << Events { sleep(at(18, 10), 30), wake(at(8, 55, 0, 1), 1), reading(at(8, 56, 0, 1), 0) }
        << QStringList { "12-18 18:09:30 to 12-19 08:56:00" };
}

void TimeAwayTest::rule()
{
    QFETCH(QDateTime, taskStart);
    QFETCH(qint64, limitMs);
    QFETCH(Events, events);
    // The rows mark "no task" with an invalid date, while the rule takes an empty optional.
    const std::optional<QDateTime> start
        = taskStart.isValid() ? std::optional(taskStart) : std::nullopt;
    // One rule for the whole row, because it carries what it has seen from one event to the next.
    away::Rule rule;
    QStringList asked;
    for (const Event &event : events) {
        const qint64 idleMs = event.idleSeconds * 1000;
        switch (event.kind) {
        // A span can come out of a reading alone; a sleep and a wake just tell the rule what
        // happened, and the question follows at a later reading.
        case Event::Reading:
            if (const std::optional<away::Span> span
                = rule.reading(event.at, idleMs, start, limitMs))
                asked.append(describe(*span));
            break;
        case Event::Sleep:
            rule.sleeping(event.at, idleMs);
            break;
        case Event::Wake:
            rule.woke(event.at, idleMs);
            break;
        }
    }
    QTEST(asked, "asked");
}

void TimeAwayTest::question_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("the same day") << at(10, 42) << at(11, 30)
                                  << "You were away from 10:42 AM to 11:30 AM."
                                  << QStringList { "&Keep the time", "&Stop at 10:42 AM",
                                         "Stop at 10:42 AM and start &again now" };
    // The text needs dates once the two days differ, while the buttons keep to the time of day.
    QTest::newRow("over night") << at(18, 10) << at(8, 55, 0, 1)
                                << "You were away from 12/18/26 6:10 PM to 12/19/26 8:55 AM."
                                << QStringList { "&Keep the time", "&Stop at 6:10 PM",
                                       "Stop at 6:10 PM and start &again now" };
}

void TimeAwayTest::question()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QTEST(away::question({ from, to }), "text");
    QTEST(away::answerCaptions({ from, to }), "answers");
}

void TimeAwayTest::answers_data()
{
    QTest::addColumn<away::Answer>("answer");
    QTest::addColumn<QStringList>("ends"); // of the saved rows
    QTest::addColumn<bool>("running");
    // No row is expected, because the task goes on and a row is saved when it stops.
    QTest::newRow("keep the time") << away::Answer::KeepTime << QStringList() << true;
    QTest::newRow("stop") << away::Answer::Stop << QStringList { "2026-12-18 10:42:00" } << false;
    QTest::newRow("stop and start again")
        << away::Answer::StopAndStartAgain << QStringList { "2026-12-18 10:42:00" } << true;
}

void TimeAwayTest::answers()
{
    QFETCH(away::Answer, answer);
    QFETCH(QStringList, ends);
    QFETCH(bool, running);
    AwayFixture t;
    AlarmMessageForm *notice = t.awayAndBack();
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->message(), QStringLiteral("You were away from 10:42 AM to 11:30 AM."));
    QCOMPARE(t.answerCaptions(),
        (QStringList {
            "&Keep the time", "&Stop at 10:42 AM", "Stop at 10:42 AM and start &again now" }));
    QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(t.f.rows().isEmpty()); // nothing saved without an answer

    // A minute after the return, so that a new start at the answer (11:31) can be told from one at
    // the return (11:30).
    t.f.env.clock.set(at(11, 31));
    t.answer(answer);
    QVERIFY(!t.form.timeAwayWatch().notice());
    QStringList saved;
    for (const StoredRow &row : t.f.rows())
        saved.append(row.end);
    QCOMPARE(saved, ends);
    QCOMPARE(t.form.isRunning(), running);
    // 9:00 to 10:42 are 102 minutes, or 1.7 hours.
    if (!ends.isEmpty())
        QCOMPARE(t.f.rows().first().hours, QStringLiteral("1.7"));
    if (answer == away::Answer::StopAndStartAgain) {
        // The same task, from the answer on.
        QCOMPARE(ui(t.form).startTime->text(), QStringLiteral("11:31 AM"));
        // The restarted task has to be stopped too before its row can be read.
        t.f.clickStartStopAt(at(12, 1));
        const StoredRow again = t.f.rows().last();
        QCOMPARE(again.start, QStringLiteral("2026-12-18 11:31:00"));
        QCOMPARE(QStringList({ again.employeeId, again.client, again.project, again.task }),
            QStringList({ t.f.rows().first().employeeId, "Acme", "Audit", "Ledgers" }));
    }
}

void TimeAwayTest::noAnswerKeepsTheTime()
{
    AwayFixture t;
    t.awayAndBack();
    // The question is left open and the task is stopped by hand, so the row runs to 12:00 with the
    // absence included.
    t.f.clickStartStopAt(at(12, 0));
    QCOMPARE(t.f.rows().size(), 1);
    QCOMPARE(t.f.rows().first().end, QStringLiteral("2026-12-18 12:00:00"));
    // Stopping answered the question.
    QVERIFY(!t.form.timeAwayWatch().notice());
}

void TimeAwayTest::aSleep()
{
    AwayFixture t;
    t.readAt(at(10, 41), 60);
    t.f.env.clock.set(at(10, 42));
    // 10:42:00 less 2 s gives 10:41:58, the end expected below. Clock and count are set before
    // sleep() tells the watch.
    t.desktop.idle = 2000;
    t.desktop.sleep();
    t.f.env.clock.set(at(12, 0));
    t.desktop.idle = 2500; // the desktop's count stood still
    t.desktop.wake();
    // 3 s at 12:00:01 point to 11:59:58, which looks like input during the sleep but is the old
    // count going on.
    QVERIFY(!t.readAt(at(12, 0, 1), 3)); // no input yet
    AlarmMessageForm *notice = t.readAt(at(12, 5), 0);
    QVERIFY(notice);
    QCOMPARE(notice->message(), QStringLiteral("You were away from 10:41 AM to 12:05 PM."));
    t.answer(away::Answer::Stop);
    QCOMPARE(t.f.rows().size(), 1);
    QCOMPARE(t.f.rows().first().end, QStringLiteral("2026-12-18 10:41:58"));
}

void TimeAwayTest::stoppedMeanwhile()
{
    AwayFixture t;
    t.readAt(at(10, 57), 15 * 60);
    t.f.clickStartStopAt(at(11, 0)); // stopped from elsewhere while away
    // No task runs at the return, so there is nothing to ask; the one row is from the stop at
    // 11:00.
    QVERIFY(!t.readAt(at(11, 30), 0));
    QCOMPARE(t.f.rows().size(), 1);
}

void TimeAwayTest::stoppedByTheTimer()
{
    AwayFixture t;
    QVERIFY(t.awayAndBack());
    // Stops and starts through the session instead of the button, with the notice still open, so
    // the watch has to hear of the stop on this path as well.
    t.form.actOnTimer([](TimingSession &session) { session.stopAt(at(11, 31)); });
    t.form.actOnTimer([](TimingSession &session) { session.start(at(11, 32)); });
    // Its answer would stop the next task at 10:42 AM, before that task began.
    QVERIFY(!t.form.timeAwayWatch().notice());
    QCOMPARE(t.f.rows().size(), 1);
}

void TimeAwayTest::limitZero()
{
    AwayFixture t;
    // Written after the form has opened and the task has started, so the watch must read the limit
    // anew when it checks.
    t.f.env.settings.write(away::kSetting, QStringLiteral("0"));
    QVERIFY(!t.awayAndBack());
}

void TimeAwayTest::aboutNote_data()
{
    QTest::addColumn<bool>("desktopTells");
    // No value stands for a source that is there but cannot tell the idle time.
    QTest::addColumn<std::optional<qint64>>("idleMs");
    QTest::addColumn<QString>("note");
    const QString notWatched
        = QStringLiteral("Time away is not watched: the desktop does not tell its idle time.");
    // Offscreen, without a session bus, a source of About's own would find none.
    QTest::newRow("desktop tells") << true << std::optional<qint64>(0) << QString();
    QTest::newRow("source that cannot read") << true << std::optional<qint64>() << notWatched;
    QTest::newRow("no source") << false << std::optional<qint64>() << notWatched;
}

void TimeAwayTest::aboutNote()
{
    QFETCH(bool, desktopTells);
    QFETCH(std::optional<qint64>, idleMs);
    QFETCH(QString, note);
    AwayFixture t(desktopTells);
    t.desktop.idle = idleMs;
    if (!desktopTells)
        QVERIFY(!t.awayAndBack()); // nothing is asked
    QString shown;
    // showAbout() blocks in the dialog's own event loop, so the look at the label is queued
    // beforehand and runs inside that loop.
    QTimer::singleShot(0, this, [&] {
        if (auto *about = qobject_cast<AboutForm *>(QApplication::activeModalWidget())) {
            // Without such a label, shown stays empty, as the first row expects.
            if (auto *label = about->findChild<QLabel *>(QStringLiteral("Note")))
                shown = label->text();
            // Ends the modal loop; otherwise showAbout() would not return.
            about->accept();
        }
    });
    showAbout(&t.form, t.f.context);
    QCOMPARE(shown, note);
}

QTEST_MAIN(TimeAwayTest)
#include "tst_timeaway.moc"
