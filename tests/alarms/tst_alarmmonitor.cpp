/*
 * Follows an alarm from the moment it falls due: the check that opens its notice, what the notice
 * shows and plays, what becomes of the alarm afterwards, and the menus that switch monitoring. The
 * usual order is to add alarms, switch on, set the clock with setNow() and call checkAlarms(); the
 * notice then ends by pressOk(), by its timer or by switching off. Timers are fired by hand, so
 * hardly any real time passes. Tests of the main window itself use TimerFixture, the others
 * AlarmsFixture. Windows that delete themselves are held in a QPointer, and short waits let the
 * event loop finish such deletions.
 */
#include "alarms/ui/AlarmPopup.h"
#include "platform/ProgramFiles.h"
#include "platform/ui/PanelStatusBar.h"
#include "support/AlarmsFixture.h"
#include "timing/TimingFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace tempolog;
using namespace testing;

namespace {

// The due time that many of the tests share, 15:05; notices show it as 3:05 PM.
const QTime k305(15, 5);

// The click goes to the viewport because visualItemRect() is in its coordinates. It is a choice by
// mouse, so the editor's own handling of a new current row takes part in the test.
void chooseRow(AlarmForm &editor, int row)
{
    auto *list = editor.findChild<QListWidget *>(QStringLiteral("DBList1"));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Texts from top to bottom, so that comparing the result checks the order as well as the content.
QStringList listEntries(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

} // namespace

// Each test makes its fixture or windows as locals, so the alarms, the clock and the monitoring
// state of one do not reach the next.
class AlarmMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noticeOfADueAlarm();
    void noticeWindow();
    void desktopNotification();
    void checksOnlyWhileOnAndWithAlarms();
    void storedTimeForms_data();
    void storedTimeForms();
    void switchTimerDrivesTheCheck();
    void alarmsOfOneMinute_data();
    void alarmsOfOneMinute();
    void changesWhileOnRingAsSet_data();
    void changesWhileOnRingAsSet();
    void justTodayRemovedAfterItsNotice_data();
    void justTodayRemovedAfterItsNotice();
    void waitingNeverBlocks();
    void deletedRowWhileNoticeOpen();
    void typingKeptWhenTheCheckRefreshes();
    void noticeRepeatsAndClosesItself();
    void switchingOffClosesTheNotice();
    void anotherEmployeeSwitchesOff();
    void fromPopup_data();
    void fromPopup();
    void popupFollowsTheState();
    void popupEntryOutlivesItsHost();
    void panelMenuByKeyboard_data();
    void panelMenuByKeyboard();
    void panelMenuInTheMainWindowsMenu();
    void endOfProgram();
};

// 15:05:59 still belongs to the minute of 15:05, so the alarm is due up to the last second of it.
void AlarmMonitorTest::noticeOfADueAlarm()
{
    AlarmsFixture f;
    f.addAlarm(
        { QStringLiteral("Call Smith"), k305, 1, 0, 0, QStringLiteral("/home/ann/bell.wav") });
    f.switchOn();
    f.setNow(15, 5, 59);
    f.alarms.checkAlarms();
    // This text parts its lines with \r; the notice's label and the desktop notification have \n
    // in the same places.
    QCOMPARE(f.noticeText(), QStringLiteral("It's 3:05 PM...\rtime for\rCall Smith"));
    QCOMPARE(f.context.state.alarmSoundFile, QStringLiteral("/home/ann/bell.wav"));
    // The sound may start after checkAlarms() has returned, so it is waited for and not read at
    // once.
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    QCOMPARE(f.env.sound.played.first(), QStringLiteral("/home/ann/bell.wav"));
}

// Checks the notice as a window: in the top left corner, above the others, and with none of the
// title bar's buttons, so that it ends by OK, by its timer or with monitoring.
void AlarmMonitorTest::noticeWindow()
{
    AlarmsFixture f;
    // A description that holds markup is shown as typed.
    f.addAlarm(
        { QStringLiteral("Call <b>Smith</b>"), k305, 1, 0, 0, QStringLiteral("BeepBeep.wav") });
    f.switchOn();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    AlarmMessageForm *notice = f.alarms.notice();
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->windowTitle(), QStringLiteral("Alarm Message"));
    QCOMPARE(notice->pos(), QPoint(0, 0));
    QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(notice->windowFlags()
        & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
    const auto *panel = notice->findChild<QLabel *>(QStringLiteral("SSPanel1"));
    QCOMPARE(panel->text(), QStringLiteral("It's 3:05 PM...\ntime for\nCall <b>Smith</b>"));
    // A QLabel left to guess the format would take the <b> for markup and show bold text without
    // the tags.
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QCOMPARE(notice->findChild<QPushButton *>(QStringLiteral("Command1"))->text(),
        QStringLiteral("&OK"));
    // The delivered sound is found beside the program.
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    // A bare file name is looked up in the program's sounds directory, whereas a full path, as in
    // noticeOfADueAlarm(), is played as it is.
    QCOMPARE(f.env.sound.played.first(),
        platform::ProgramFiles::path(QStringLiteral("sounds/BeepBeep.wav")));
    QVERIFY(QFileInfo(f.env.sound.played.first()).isFile());
    // Its close box does nothing.
    notice->close();
    QVERIFY(notice->isVisible());
}

// The notification goes out once for each ringing: a second check ten seconds later, with the
// notice already closed, adds nothing, and the same minute of the next day adds one.
void AlarmMonitorTest::desktopNotification()
{
    AlarmsFixture f;
    FakeNotifications desktop;
    f.context.services.notifications = &desktop;
    f.addAlarm({ QStringLiteral("daily"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5, 0);
    f.alarms.checkAlarms();
    f.pressOk();
    f.setNow(15, 5, 10);
    f.alarms.checkAlarms(); // rung once in its minute, told once
    // The fake keeps title and text as one string with a bar between them.
    QCOMPARE(desktop.sent,
        QStringList { QStringLiteral("Alarm Message|It's 3:05 PM...\ntime for\ndaily") });
    f.setNow(15, 5, 0, QDate(2026, 12, 19));
    f.alarms.checkAlarms();
    QCOMPARE(desktop.sent.size(), 2); // the next day it rings anew
}

// What counts is the hour and minute of 24-hour text: 15:05:30 rings at 15:05:20 although the
// seconds differ, while "3:05 PM" is not read as 15:05.
void AlarmMonitorTest::storedTimeForms_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("rings");
    QTest::newRow("HH:MM") << "15:05" << true;
    QTest::newRow("with seconds") << "15:05:30" << true;
    QTest::newRow("another minute") << "15:06" << false;
    QTest::newRow("twelve-hour text") << "3:05 PM" << false;
    QTest::newRow("no time") << "" << false;
}

void AlarmMonitorTest::storedTimeForms()
{
    // Other programs may write the file: what the rule cannot read never rings.
    QFETCH(QString, stored);
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("a"), k305, 1 });
    // The fixture takes a QTime, so other forms have to be written to the column directly. That
    // comes before switching on, so that monitoring starts with the odd text in place.
    f.db.write(QStringLiteral("UPDATE ALARMS SET AlarmTime = ? WHERE AlarmID = ?"), { stored, id });
    f.switchOn();
    f.setNow(15, 5, 20);
    f.alarms.checkAlarms();
    QTEST(f.alarms.notice() != nullptr, "rings");
}

// Two cases without a notice. At 15:05 the alarm is due but monitoring is off, even though the
// editor is loaded; at 15:06 monitoring is on, but the minute has passed and the alarm is not rung
// late.
void AlarmMonitorTest::checksOnlyWhileOnAndWithAlarms()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), k305, 1 });
    f.setNow(15, 5);
    f.alarms.showEditor(); // loaded, monitoring off
    f.alarms.checkAlarms();
    QVERIFY(!f.alarms.notice());
    f.switchOn();
    f.setNow(15, 6);
    f.alarms.checkAlarms();
    QVERIFY(!f.alarms.notice());
}

void AlarmMonitorTest::switchTimerDrivesTheCheck()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), k305, 1 });
    auto *timer = f.alarms.findChild<QTimer *>(QStringLiteral("CheckTimer"));
    // Ten seconds give about six checks in each minute. No minute is skipped, but the same alarm
    // is found due several times, which is why ringing once a minute has to be a rule of its own.
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(!timer->isActive());
    f.switchOn();
    AlarmForm *editor = f.alarms.editor();
    QVERIFY(editor && !editor->isVisible()); // loaded hidden by switching on
    QVERIFY(timer->isActive() && !timer->isSingleShot());
    f.setNow(15, 5);
    // Makes the timer time out at once, so the path from timer to check is tested without waiting
    // for its interval.
    fire(&f.alarms, "CheckTimer");
    QVERIFY(f.alarms.notice());
    f.alarms.toggleAlarms();
    QVERIFY(!timer->isActive());
}

// A row lists one recurrence for each alarm in the order of adding: 0 is just today, 1 every day,
// 2 weekly. Just today comes both last and first, so its removal is tried with and without an
// alarm waiting behind it.
void AlarmMonitorTest::alarmsOfOneMinute_data()
{
    QTest::addColumn<QList<int>>("recurrences");
    QTest::newRow("one, every day") << QList<int> { 1 };
    QTest::newRow("every day, then just today") << QList<int> { 1, 0 };
    QTest::newRow("every day, then weekly today") << QList<int> { 1, 2 };
    QTest::newRow("just today, then every day") << QList<int> { 0, 1 };
}

void AlarmMonitorTest::alarmsOfOneMinute()
{
    // Each alarm due in a minute rings once, one notice after the other in
    // the order they were added, whatever the checks of that minute.
    QFETCH(QList<int>, recurrences);
    AlarmsFixture f;
    FakeNotifications desktop;
    f.context.services.notifications = &desktop;
    QStringList names;
    QStringList kept;
    // Fills names with all alarms and kept with those that outlast their notice. For { 1, 0 } that
    // is "alarm 1" and "alarm 2", with only "alarm 1" kept.
    for (int recurrence : recurrences) {
        names.append(QStringLiteral("alarm %1").arg(names.size() + 1));
        f.addAlarm({ names.last(), k305, recurrence, 5 }); // weekly on Fridays
        if (recurrence != 0)
            kept.append(names.last());
    }
    f.switchOn();
    // 18 December 2026 is a Friday and so is the day a week later, so the weekly alarm is due in
    // both rounds.
    for (int round = 0; round < 2; ++round) { // today, and a week later
        const QDate day = QDate(2026, 12, 18).addDays(7 * round);
        f.setNow(15, 5, 0, day);
        f.alarms.checkAlarms();
        for (const QString &name : std::as_const(names)) {
            // A just-today alarm was removed after its notice in the first round and has none in
            // the second.
            if (round == 1 && !kept.contains(name))
                continue;
            QVERIFY2(f.noticeText().endsWith(name), qPrintable(f.noticeText()));
            f.setNow(15, 5, 10, day);
            f.alarms.checkAlarms(); // the open notice stays as it is
            QVERIFY(f.noticeText().endsWith(name));
            // OK brings up the next alarm's notice by itself: the loop goes on to the next name
            // with no check in between.
            f.pressOk();
        }
        // Still the same minute, but every alarm in it has rung, so a further check must open
        // nothing.
        f.setNow(15, 5, 50, day);
        f.alarms.checkAlarms();
        QVERIFY(!f.alarms.notice());
        QCOMPARE(f.descriptions(), kept);
    }
    // The first round sends one for every alarm and the second one for each that is left: { 1, 0 }
    // gives 2 + 1 = 3.
    QCOMPARE(desktop.sent.size(), names.size() + kept.size());
    // Each row of the table has an alarm that stays, so monitoring has no reason to go off.
    QVERIFY(f.context.state.alarmsOn);
}

// Both kinds of change are tried with the editor closed and left open, as neither may be needed
// for the change to take effect.
void AlarmMonitorTest::changesWhileOnRingAsSet_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("closed");
    QTest::newRow("a new alarm, closed") << "new" << true;
    QTest::newRow("a new alarm, left open") << "new" << false;
    QTest::newRow("just today made every day, closed") << "every day" << true;
    QTest::newRow("just today made every day, left open") << "every day" << false;
}

void AlarmMonitorTest::changesWhileOnRingAsSet()
{
    // With monitoring on, the editor's changes are the ones that ring,
    // whether it was closed (only hidden) or is still open.
    QFETCH(QString, change);
    QFETCH(bool, closed);
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("Older"), QTime(8, 0), 1 });
    const qint64 standup = f.addAlarm({ QStringLiteral("Standup"), QTime(10, 10), 0 });
    // At 10:00 a new alarm is set for ten minutes on, which is 10:10, the very minute of
    // "Standup". One check at 10:10:05 therefore serves both kinds of change.
    f.setNow(10, 0);
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    QString rings = QStringLiteral("Standup");
    if (change == QLatin1String("new")) {
        rings = QStringLiteral("Quick call");
        // "Standup" is due in the same minute and was added first, so it would ring ahead of the
        // new alarm. Deleting its row directly leaves the new one to be noticed.
        f.db.write(QStringLiteral("DELETE FROM ALARMS WHERE AlarmID = ?"), { standup });
        f.env.dialogs.answerText(rings);
        editor.findChild<QAction *>(QStringLiteral("FileNew"))->trigger();
    } else {
        chooseRow(editor, 1);
        // Option2_1 makes the alarm an every-day one; a change of recurrence like this leaves
        // monitoring on.
        QTest::mouseClick(editor.findChild<QWidget *>(QStringLiteral("Option2_1")), Qt::LeftButton);
    }
    QVERIFY(f.context.state.alarmsOn);
    if (closed) {
        editor.findChild<QAction *>(QStringLiteral("FileClose"))->trigger();
        QTest::qWait(10);
        QVERIFY(!editor.isVisible());
    }
    f.setNow(10, 10, 5);
    f.alarms.checkAlarms();
    QVERIFY2(f.noticeText().endsWith(rings), qPrintable(f.noticeText()));
    f.pressOk();
    // A new alarm is "Just Today" and goes; an every-day one stays and rings tomorrow.
    const bool everyDay = change == QLatin1String("every day");
    QCOMPARE(f.descriptions().contains(rings), everyDay);
    // The same time on the next day tells the two apart: the every-day alarm rings again, the new
    // one is gone.
    f.setNow(10, 10, 5, QDate(2026, 12, 19));
    f.alarms.checkAlarms();
    QCOMPARE(f.alarms.notice() != nullptr, everyDay);
}

void AlarmMonitorTest::justTodayRemovedAfterItsNotice_data()
{
    QTest::addColumn<bool>("last");
    QTest::newRow("the last alarm") << true;
    QTest::newRow("another remains") << false;
}

// A just-today alarm leaves the database when its notice ends and not when it opens. If it was the
// last, monitoring goes off with it; if another remains, monitoring stays on.
void AlarmMonitorTest::justTodayRemovedAfterItsNotice()
{
    QFETCH(bool, last);
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("once"), k305, 0 });
    if (!last)
        f.addAlarm({ QStringLiteral("daily"), QTime(9, 0), 1 });
    f.switchOn();
    AlarmForm &editor = f.openEditor(); // "once" is the current alarm
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    QVERIFY(f.descriptions().contains(QStringLiteral("once"))); // still there while shown
    f.pressOk();
    // Database and open editor must agree on what is left, so the list is compared with the same
    // value.
    const QStringList left = last ? QStringList() : QStringList { QStringLiteral("daily") };
    QCOMPARE(f.descriptions(), left);
    auto *list = editor.findChild<QListWidget *>(QStringLiteral("DBList1"));
    QCOMPARE(listEntries(list), left);
    // Its row gone, no alarm is current until one is chosen.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!editor.findChild<QWidget *>(QStringLiteral("Frame1"))->isEnabled());
    QCOMPARE(f.context.state.alarmsOn, !last);
    QCOMPARE(f.link.alarmPanel, last ? QStringLiteral("Alarm: Off") : QStringLiteral("Alarm: On"));
}

void AlarmMonitorTest::waitingNeverBlocks()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.addAlarm({ QStringLiteral("daily"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5);
    f.alarms.checkAlarms(); // returns while the notice waits
    QVERIFY(f.alarms.notice());
    bool handled = false;
    // A zero timer runs at the next turn of the event loop. That it does so within a second shows
    // that the open notice does not hold the program up.
    QTimer::singleShot(0, [&handled] { handled = true; });
    QVERIFY(QTest::qWaitFor([&handled] { return handled; }, 1000));
    // A tick during the wait leaves the notice be: the daily alarm waits its turn.
    f.setNow(15, 5, 10);
    f.alarms.checkAlarms();
    QVERIFY(f.noticeText().endsWith(QStringLiteral("once")));
    // Both alarms are still stored, since the first is removed when its notice is answered.
    QCOMPARE(f.descriptions().size(), 2);
    // One press does two things: it removes "once" and opens the notice of "daily", which was due
    // in the same minute. No further check is needed for it.
    f.pressOk();
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("daily") });
    QVERIFY(f.noticeText().endsWith(QStringLiteral("daily")));
    QVERIFY(f.context.state.alarmsOn);
}

// The alarm is deleted by the user before its notice is answered. OK then has nothing left to
// remove, and it must not take the alarm that was added in the meantime.
void AlarmMonitorTest::deletedRowWhileNoticeOpen()
{
    AlarmsFixture f;
    const qint64 once = f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.addAlarm({ QStringLiteral("keep"), QTime(9, 0), 1 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    // The user deletes the ringing alarm in the editor, then adds another.
    chooseRow(editor, 0);
    f.env.dialogs.answer(platform::Answer::Yes);
    editor.findChild<QAction *>(QStringLiteral("FileDelete"))->trigger();
    // stored() gives an invalid value when the row no longer exists, which tells a deleted alarm
    // from one with an empty column.
    QVERIFY(!f.stored(once, "AlarmID").isValid());
    f.env.dialogs.answerText(QStringLiteral("new"));
    editor.findChild<QAction *>(QStringLiteral("FileNew"))->trigger();
    f.pressOk();
    QCOMPARE(f.descriptions(), (QStringList { QStringLiteral("keep"), QStringLiteral("new") }));
}

void AlarmMonitorTest::typingKeptWhenTheCheckRefreshes()
{
    // The fired alarm's deletion reaches the editor's list; another alarm
    // being set meanwhile keeps its time and stays the current one.
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("once"), k305, 0 });
    const qint64 other = f.addAlarm({ QStringLiteral("other"), QTime(9, 0), 1 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    chooseRow(editor, 1);
    // The step switches monitoring off, which closes the notice while the
    // new time is still pending.
    QTest::mouseClick(editor.findChild<QWidget *>(QStringLiteral("SpinButton2_0"))
                          ->findChild<QWidget *>(QStringLiteral("Up")),
        Qt::LeftButton);
    // Lets what the click set off finish, so that the notice is gone and "once" is removed before
    // the columns are read.
    QTest::qWait(10);
    QVERIFY(!f.alarms.notice());
    // The step from 9:00 to 10:00 was stored although the list was refreshed in the same moment.
    QCOMPARE(f.stored(other, "AlarmTime").toString(), QStringLiteral("10:00"));
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("other") });
    auto *list = editor.findChild<QListWidget *>(QStringLiteral("DBList1"));
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("other"));
    // A second step shows that the editor still works on "other" after the refresh and goes on
    // from the new time: 10:00 becomes 11:00.
    QTest::mouseClick(editor.findChild<QWidget *>(QStringLiteral("SpinButton2_0"))
                          ->findChild<QWidget *>(QStringLiteral("Up")),
        Qt::LeftButton);
    QCOMPARE(f.stored(other, "AlarmTime").toString(), QStringLiteral("11:00"));
}

void AlarmMonitorTest::noticeRepeatsAndClosesItself()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("daily"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    // The notice deletes itself after closing; the QPointer turns null then, which the last check
    // relies on.
    QPointer<AlarmMessageForm> notice = f.alarms.notice();
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    // Counted after the first sound has been played, so the one more below can come only from the
    // fired repeat timer.
    const qsizetype played = f.env.sound.played.size();
    auto *repeat = notice->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *life = notice->findChild<QTimer *>(QStringLiteral("Timer2"));
    QCOMPARE(repeat->interval(), 10000);
    QVERIFY(repeat->isActive() && !repeat->isSingleShot());
    // The single-shot timer ends the notice after 60 seconds, and until then the other one repeats
    // the sound every 10.
    QCOMPARE(life->interval(), 60000);
    QVERIFY(life->isActive() && life->isSingleShot());
    fire(notice, "Timer1");
    QCOMPARE(f.env.sound.played.size(), played + 1);
    fire(notice, "Timer2");
    QVERIFY(!notice->isVisible());
    // The monitor lets go of the notice at once, while the window object is deleted a little
    // later, hence the wait after this.
    QVERIFY(!f.alarms.notice());
    QVERIFY(QTest::qWaitFor([&] { return notice.isNull(); }));
}

// Switching off ends an open notice as OK does, so the just-today alarm that rang is removed and
// the other one stays.
void AlarmMonitorTest::switchingOffClosesTheNotice()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.addAlarm({ QStringLiteral("other"), QTime(9, 0), 1 });
    f.switchOn();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    f.alarms.toggleAlarms();
    QVERIFY(!f.context.state.alarmsOn);
    QVERIFY(!f.alarms.notice());
    QVERIFY(!f.alarms.editor()); // it was hidden: unloaded
    // Gives the removal a turn of the event loop before the alarms are read.
    QTest::qWait(10);
    // The alarm rang: it goes all the same.
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("other") });
}

// One employee's alarms must not ring on while another is selected. Choosing Kim switches
// monitoring off and drops the hidden editor that was loaded for Ann, so the next one is filled
// with Kim's alarms alone.
void AlarmMonitorTest::anotherEmployeeSwitchesOff()
{
    TimerFixture f;
    const qint64 ann = f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const qint64 kim = f.addEmployee(QStringLiteral("Moss"), QStringLiteral("Kim"));
    // The rows are written with SQL, where the doubled quote in 'Ann''s' stands for one. Both
    // alarms have the same time, so only the employee tells them apart.
    f.context.db().write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, "
                                        "AlarmTime) VALUES (?, 'Ann''s', '15:05')"),
        { ann });
    f.context.db().write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, "
                                        "AlarmTime) VALUES (?, 'Kim''s', '15:05')"),
        { kim });
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    AlarmSwitch &alarms = form.alarmSwitch();
    alarms.toggleAlarms();
    // The editor is loaded but hidden here, which gives the change of employee something to
    // unload.
    QVERIFY(alarms.editor() && !alarms.editor()->isVisible());

    f.selectEmployee("Moss, Kim");
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(ui(form).statusBar->panelText(2), QStringLiteral("Alarm: Off"));
    QVERIFY(!alarms.editor());
    alarms.showEditor();
    QCOMPARE(listEntries(alarms.editor()->findChild<QListWidget *>(QStringLiteral("DBList1"))),
        QStringList { QStringLiteral("Kim's") });
}

void AlarmMonitorTest::fromPopup_data()
{
    QTest::addColumn<bool>("withAlarm");
    QTest::newRow("with an alarm") << true;
    QTest::newRow("with none") << false;
}

// The popup's entry switches as the light button does, except with no alarm: then the editor is
// shown to make one, and monitoring stays off.
void AlarmMonitorTest::fromPopup()
{
    QFETCH(bool, withAlarm);
    AlarmsFixture f;
    if (withAlarm)
        f.addAlarm({ QStringLiteral("a"), k305, 1 });
    f.alarms.alarmsFromPopup();
    QCOMPARE(f.context.state.alarmsOn, withAlarm);
    QVERIFY(f.alarms.editor());
    // With alarms the editor stays loaded and hidden; with none it is shown.
    QCOMPARE(f.alarms.editor()->isVisible(), !withAlarm);
    if (!withAlarm)
        return;
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: On"));
    // The second use switches off again, and the hidden editor is unloaded with it.
    f.alarms.alarmsFromPopup();
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: Off"));
    QVERIFY(!f.alarms.editor());
}

// Each opening makes a new popup, whose first entry names what it will do and not how things
// stand: "On" while monitoring is off. The rest follows the lifetime of the host, which has to
// outlast an open menu but not linger after a closed one.
void AlarmMonitorTest::popupFollowsTheState()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), k305, 1 });
    f.mainWindow.show();
    f.alarms.openPopup(QPoint(10, 10));
    // Held in a QPointer because the popup deletes itself; the test waits for the pointer to turn
    // null.
    QPointer<AlarmPopup> host = f.alarms.popup();
    QCOMPARE(host->objectName(), QStringLiteral("frmMenus"));
    QMenu *menu = host->menu();
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("On"));
    QVERIFY(menu->actions().at(1)->isSeparator());
    QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("Edit"));
    QCOMPARE(menu->actions().at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    menu->actions().at(0)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return host.isNull(); }, 500)); // gone once chosen
    QVERIFY(f.context.state.alarmsOn);

    f.alarms.openPopup(QPoint(10, 10));
    host = f.alarms.popup();
    QCOMPARE(host->menu()->actions().at(0)->text(), QStringLiteral("Off"));
    auto *life = host->findChild<QTimer *>(QStringLiteral("Timer1"));
    QCOMPARE(life->interval(), 2000);
    // Two seconds on, a menu still being read stays with its host; closed,
    // it takes the host with it. Unchosen, nothing changed.
    fire(host, "Timer1");
    QTest::qWait(20);
    QVERIFY(host && host->menu()->isVisible());
    host->menu()->close();
    QVERIFY(QTest::qWaitFor([&] { return host.isNull(); }, 500));
    QVERIFY(f.context.state.alarmsOn);
    f.alarms.openPopup(QPoint(10, 10));
    host = f.alarms.popup();
    // The other order: the menu closes first and the timer runs out afterwards. Here it is the
    // timer that takes the host away.
    host->menu()->close();
    fire(host, "Timer1"); // closed before its two seconds: gone after them
    QVERIFY(QTest::qWaitFor([&] { return host.isNull(); }, 500));

    f.alarms.openPopup(QPoint(10, 10));
    // The last entry is Edit. The editor may appear after trigger() has returned, so it is waited
    // for.
    f.alarms.popup()->menu()->actions().at(2)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return f.alarms.editor() && f.alarms.editor()->isVisible(); }));
}

void AlarmMonitorTest::popupEntryOutlivesItsHost()
{
    // An entry that opens something waiting longer than the host's two
    // seconds (a box, say) must not have the host deleted under it.
    QWidget owner;
    QObject runner;
    bool finished = false;
    // Made directly, without a monitor, so that its first entry can be a function that takes long.
    // The second one is not used and does nothing.
    QPointer<AlarmPopup> host = new AlarmPopup(false, &owner, &runner,
        { [&] {
             // qWait() keeps the event loop running inside the entry, so the host's own timer
             // really runs out meanwhile. The 300 ms are what the entry lasts beyond it.
             QTest::qWait(AlarmPopup::kLifeMs + 300);
             finished = true;
         },
            [] {} });
    host->menu()->actions().at(0)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return finished; }, 5000));
    // The host was kept for as long as the entry needed it and is then deleted, not left behind.
    QVERIFY(host.isNull());
}

// Shift+F10 and the Menu key are the keyboard's ways to a context menu. The last two rows open
// nothing: F10 without Shift is not such a key, and the Project box answers the Menu key itself.
void AlarmMonitorTest::panelMenuByKeyboard_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Shift+F10 on the employee list")
        << "EmployeeList" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("the Menu key on Billable") << "Billable" << int(Qt::Key_Menu) << 0 << true;
    QTest::newRow("F10 alone") << "Billable" << int(Qt::Key_F10) << 0 << false;
    QTest::newRow("the Menu key in Project: the box's own")
        << "Project" << int(Qt::Key_Menu) << 0 << false;
}

void AlarmMonitorTest::panelMenuByKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    TimerFixture f;
    TimerForm &form = f.open();
    form.show();
    // The focus and the keys need an active window, so the test goes on only once the form is one.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *control = form.findChild<QWidget *>(focus);
    control->setFocus();
    // The table holds key and modifiers as plain integers, so they are turned back into Qt's types
    // here.
    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form.alarmPopup() != nullptr, opens);
    if (!opens)
        return;
    QPointer<AlarmPopup> host = form.alarmPopup();
    QMenu *menu = host->menu();
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), menu->actions().constFirst()); // "On", ready for Enter
    // Under the alarm panel.
    const QRect panel = ui(form).statusBar->panelRect(2);
    // Only the left edge is compared: the menu starts where the alarm panel, number 2 in the main
    // window's bar, starts.
    QCOMPARE(menu->pos().x(), ui(form).statusBar->mapToGlobal(panel.bottomLeft()).x());
    // Read longer than the host's two seconds, "On" with no alarm opens the
    // editor to make one.
    fire(host, "Timer1");
    QTest::qWait(20);
    QVERIFY(host && menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return form.alarmSwitch().editor() && form.alarmSwitch().editor()->isVisible(); }));
    // No alarm exists in this fixture, so "On" led to the editor and monitoring was not switched
    // on.
    QVERIFY(!f.context.state.alarmsOn);
}

void AlarmMonitorTest::panelMenuInTheMainWindowsMenu()
{
    // View > Alarm holds the popup's entries, their caption following the
    // state; its Edit only shows Ctrl+A, which stays the Edit menu's.
    TimerFixture f;
    const qint64 ann = f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    f.context.db().write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, "
                                        "AlarmTime) VALUES (?, 'Ann''s', '15:05')"),
        { ann });
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    auto *alarmMenu = form.findChild<QMenu *>(QStringLiteral("AlarmPanelMenu"));
    // The submenu's own action has to be among the View menu's, which shows that it is really part
    // of that menu and not just a child of the window.
    QVERIFY(form.findChild<QMenu *>(QStringLiteral("ViewMenu"))
                ->actions()
                .contains(alarmMenu->menuAction()));
    QCOMPARE(alarmMenu->title(), QStringLiteral("Alar&m"));
    const QList<QAction *> entries = alarmMenu->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("On"));
    QVERIFY(entries[1]->isSeparator());
    QCOMPARE(entries[2]->text(), QStringLiteral("Edit"));
    QCOMPARE(entries[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    // With the widget's own context the key is displayed but does not act across the window, so it
    // cannot clash with the Edit menu's Ctrl+A.
    QCOMPARE(entries[2]->shortcutContext(), Qt::WidgetShortcut);

    entries[0]->trigger();
    // The entry's work may come after trigger() has returned, so the state is waited for, and the
    // panel and the caption are read afterwards.
    QVERIFY(QTest::qWaitFor([&] { return f.context.state.alarmsOn; }));
    QCOMPARE(ui(form).statusBar->panelText(2), QStringLiteral("Alarm: On"));
    QCOMPARE(entries[0]->text(), QStringLiteral("Off"));
    // Switching without the menu must change the caption as well; otherwise the entry would offer
    // "Off" while monitoring is off.
    form.alarmSwitch().toggleAlarms(); // from anywhere else, the caption follows
    QCOMPARE(entries[0]->text(), QStringLiteral("On"));
    entries[2]->trigger();
    QVERIFY(QTest::qWaitFor(
        [&] { return form.alarmSwitch().editor() && form.alarmSwitch().editor()->isVisible(); }));
}

// Has an editor, a ringing notice and a popup open at the same time, as they may be when the
// program ends.
void AlarmMonitorTest::endOfProgram()
{
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.switchOn();
    f.openEditor();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    f.alarms.openPopup(QPoint(10, 10));
    // Everything is checked straight after this call, with no turn of the event loop: at the end
    // of the program none may follow. The just-today alarm that rang has to be removed by then as
    // well, although its notice was not answered.
    f.alarms.closeAll();
    QVERIFY(!f.alarms.editor());
    QVERIFY(!f.alarms.notice());
    QVERIFY(!f.alarms.popup());
    QVERIFY(!f.stored(id, "AlarmID").isValid());
}

// Supplies main() with the QApplication that the windows need; the .moc include follows because
// this .cpp declares a Q_OBJECT class.
QTEST_MAIN(AlarmMonitorTest)
#include "tst_alarmmonitor.moc"
