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

const QTime k305(15, 5);

void chooseRow(AlarmForm &editor, int row)
{
    auto *list = editor.findChild<QListWidget *>(QStringLiteral("DBList1"));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList listEntries(const QListWidget *list)
{
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

} // namespace

class AlarmMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noticeOfADueAlarm();
    void noticeWindow();
    void desktopNotification();
    void checksOnlyWhileOnAndWithAlarms();
    void storedTimeForms_data();
    void storedTimeForms();
    void editorTimerDrivesTheCheck();
    void twoAlarmsInOneMinute();
    void justTodayRemovedAfterItsNotice();
    void waitingNeverBlocks();
    void deletedRowWhileNoticeOpen();
    void typingKeptWhenTheCheckRefreshes();
    void recurringShownAgainWithinItsMinute();
    void noticeRepeatsAndClosesItself();
    void switchingOffClosesTheNotice();
    void anotherEmployeeSwitchesOff();
    void fromPopup_data();
    void fromPopup();
    void popupFollowsTheState();
    void popupEntryOutlivesItsHost();
    void endOfProgram();
};

void AlarmMonitorTest::noticeOfADueAlarm()
{
    AlarmsFixture f;
    f.addAlarm(
        { QStringLiteral("Call Smith"), k305, 1, 0, 0, QStringLiteral("/home/ann/bell.wav") });
    f.switchOn();
    f.setNow(15, 5, 59);
    f.alarms.checkAlarms();
    QCOMPARE(f.noticeText(), QStringLiteral("It's 3:05 PM...\rtime for\rCall Smith"));
    QCOMPARE(f.context.state.alarmSoundFile, QStringLiteral("/home/ann/bell.wav"));
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    QCOMPARE(f.env.sound.played.first(), QStringLiteral("/home/ann/bell.wav"));
}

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
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QCOMPARE(notice->findChild<QPushButton *>(QStringLiteral("Command1"))->text(),
        QStringLiteral("&OK"));
    // The delivered sound is found beside the program.
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    QCOMPARE(f.env.sound.played.first(),
        platform::ProgramFiles::path(QStringLiteral("sounds/BeepBeep.wav")));
    QVERIFY(QFileInfo(f.env.sound.played.first()).isFile());
    // Its close box does nothing.
    notice->close();
    QVERIFY(notice->isVisible());
}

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
    f.alarms.checkAlarms(); // shown again, told once
    QCOMPARE(desktop.sent,
        QStringList { QStringLiteral("Alarm Message|It's 3:05 PM...\ntime for\ndaily") });
    f.setNow(15, 5, 0, QDate(2026, 12, 19));
    f.alarms.checkAlarms();
    QCOMPARE(desktop.sent.size(), 2); // the next day it rings anew
}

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
    f.db.run(QStringLiteral("UPDATE ALARMS SET AlarmTime = ? WHERE AlarmID = ?"), { stored, id });
    f.switchOn();
    f.setNow(15, 5, 20);
    f.alarms.checkAlarms();
    QTEST(f.alarms.notice() != nullptr, "rings");
}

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

void AlarmMonitorTest::editorTimerDrivesTheCheck()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), k305, 1 });
    f.switchOn();
    AlarmForm *editor = f.alarms.editor();
    QVERIFY(editor && !editor->isVisible()); // loaded hidden by switching on
    auto *timer = editor->findChild<QTimer *>(QStringLiteral("Timer1"));
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isActive() && !timer->isSingleShot());
    f.setNow(15, 5);
    fire(editor, "Timer1");
    QVERIFY(f.alarms.notice());
}

void AlarmMonitorTest::twoAlarmsInOneMinute()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("first"), k305, 0 });
    f.addAlarm({ QStringLiteral("second"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5, 0);
    f.alarms.checkAlarms();
    QVERIFY(f.noticeText().endsWith(QStringLiteral("first")));
    f.pressOk();
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("second") });
    f.setNow(15, 5, 10);
    f.alarms.checkAlarms();
    QVERIFY(f.noticeText().endsWith(QStringLiteral("second")));
}

void AlarmMonitorTest::justTodayRemovedAfterItsNotice()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("once") }); // still there while shown
    f.pressOk();
    QVERIFY(f.descriptions().isEmpty());
    QCOMPARE(editor.findChild<QListWidget *>(QStringLiteral("DBList1"))->count(), 0);
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: Off"));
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
    QTimer::singleShot(0, [&handled] { handled = true; });
    QVERIFY(QTest::qWaitFor([&handled] { return handled; }, 1000));
    // A tick during the wait is skipped: the daily alarm does not take over.
    f.setNow(15, 5, 10);
    f.alarms.checkAlarms();
    QVERIFY(f.noticeText().endsWith(QStringLiteral("once")));
    QCOMPARE(f.descriptions().size(), 2);
    f.pressOk();
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("daily") });
    QVERIFY(f.context.state.alarmsOn);
}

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
    QVERIFY(!f.stored(once, "AlarmID").isValid());
    f.env.dialogs.answerText(QStringLiteral("new"));
    editor.findChild<QAction *>(QStringLiteral("FileNew"))->trigger();
    f.pressOk();
    QCOMPARE(f.descriptions(), (QStringList { QStringLiteral("keep"), QStringLiteral("new") }));
}

void AlarmMonitorTest::typingKeptWhenTheCheckRefreshes()
{
    // The fired alarm's deletion re-reads the editor's rows; a time being
    // set on another alarm meanwhile is not lost.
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
    QTest::qWait(10);
    QVERIFY(!f.alarms.notice());
    QCOMPARE(f.stored(other, "AlarmTime").toString(), QStringLiteral("10:00"));
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("other") });
}

void AlarmMonitorTest::recurringShownAgainWithinItsMinute()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("daily"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5, 1);
    f.alarms.checkAlarms();
    f.pressOk();
    QVERIFY(!f.alarms.notice());
    f.setNow(15, 5, 11);
    f.alarms.checkAlarms();
    QVERIFY(f.alarms.notice() && f.alarms.notice()->isVisible());
    QCOMPARE(f.noticeText(), QStringLiteral("It's 3:05 PM...\rtime for\rdaily"));
    f.pressOk();
    f.setNow(15, 6, 1);
    f.alarms.checkAlarms();
    QVERIFY(!f.alarms.notice());
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("daily") });
}

void AlarmMonitorTest::noticeRepeatsAndClosesItself()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("daily"), k305, 1 });
    f.switchOn();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    QPointer<AlarmMessageForm> notice = f.alarms.notice();
    QVERIFY(QTest::qWaitFor([&] { return !f.env.sound.played.isEmpty(); }));
    const qsizetype played = f.env.sound.played.size();
    auto *repeat = notice->findChild<QTimer *>(QStringLiteral("Timer1"));
    auto *life = notice->findChild<QTimer *>(QStringLiteral("Timer2"));
    QCOMPARE(repeat->interval(), 10000);
    QVERIFY(repeat->isActive() && !repeat->isSingleShot());
    QCOMPARE(life->interval(), 60000);
    QVERIFY(life->isActive() && life->isSingleShot());
    fire(notice, "Timer1");
    QCOMPARE(f.env.sound.played.size(), played + 1);
    fire(notice, "Timer2");
    QVERIFY(!notice->isVisible());
    QVERIFY(!f.alarms.notice());
    QVERIFY(QTest::qWaitFor([&] { return notice.isNull(); }));
}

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
    QTest::qWait(10);
    // The alarm rang: it goes all the same.
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("other") });
}

void AlarmMonitorTest::anotherEmployeeSwitchesOff()
{
    TimerFixture f;
    const qint64 ann = f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    const qint64 kim = f.addEmployee(QStringLiteral("Moss"), QStringLiteral("Kim"));
    f.context.db().run(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, "
                                      "AlarmTime) VALUES (?, 'Ann''s', '15:05')"),
        { ann });
    f.context.db().run(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, "
                                      "AlarmTime) VALUES (?, 'Kim''s', '15:05')"),
        { kim });
    TimerForm &form = f.open();
    f.selectEmployee("Lee, Ann");
    AlarmSwitch &alarms = form.alarmSwitch();
    alarms.toggleAlarms();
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
    f.alarms.alarmsFromPopup();
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: Off"));
    QVERIFY(!f.alarms.editor());
}

void AlarmMonitorTest::popupFollowsTheState()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), k305, 1 });
    f.mainWindow.show();
    f.alarms.openPopup(QPoint(10, 10));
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
    fire(host, "Timer1");
    QVERIFY(QTest::qWaitFor([&] { return host.isNull(); }, 500)); // gone unchosen too
    QVERIFY(f.context.state.alarmsOn);

    f.alarms.openPopup(QPoint(10, 10));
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
    QPointer<AlarmPopup> host = new AlarmPopup(false, &owner, &runner,
        { [&] {
             QTest::qWait(AlarmPopup::kLifeMs + 300);
             finished = true;
         },
            [] {} });
    host->menu()->actions().at(0)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return finished; }, 5000));
    QVERIFY(host.isNull());
}

void AlarmMonitorTest::endOfProgram()
{
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("once"), k305, 0 });
    f.switchOn();
    f.openEditor();
    f.setNow(15, 5);
    f.alarms.checkAlarms();
    f.alarms.openPopup(QPoint(10, 10));
    f.alarms.closeAll();
    QVERIFY(!f.alarms.editor());
    QVERIFY(!f.alarms.notice());
    QVERIFY(!f.alarms.popup());
    QVERIFY(!f.stored(id, "AlarmID").isValid());
}

QTEST_MAIN(AlarmMonitorTest)
#include "tst_alarmmonitor.moc"
