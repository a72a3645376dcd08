/*
 * Drives the alarm editor through its own widgets, found by object name, and compares what the
 * user sees with what the database holds. Each test makes its own AlarmsFixture, adds alarm rows,
 * sets the clock or monitoring where they matter, and then works on the editor that openEditor()
 * returns. Answers to text, file and message boxes are queued before the click or key that opens
 * the box, so no test waits for a person. Results are read from the widgets, from stored()
 * columns, from the main window's link and from the recorded dialog calls.
 */
#include "platform/ui/PanelStatusBar.h"
#include "reference/ClientsFixture.h"
#include "support/AlarmsFixture.h"
#include "support/MessageChecks.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace tempolog;
using namespace testing;
using platform::Answer;

namespace {

// Settings key used by both tests of adding an alarm: a refused description must leave it without
// a value, an accepted one must leave the sound that the new alarm got.
const QString kDefaultSound = QStringLiteral("Default Sound");

// Searches the whole tree of children. The result is null both for an unknown name and for a
// widget that is not a T; the default QWidget is enough for checks of visibility and enablement,
// which need no exact class.
template <typename T = QWidget> T *control(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    // Helpers such as click() use the pointer at once, so this log entry is what tells which name
    // was not found.
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Sends a press and a release to the middle of the button, so its enabled state and its event
// handling count as they do for a user. Option buttons come through here too, since a QRadioButton
// is a QAbstractButton.
void click(const QWidget &window, const char *name)
{
    QTest::mouseClick(control<QAbstractButton>(window, name), Qt::LeftButton);
}

// The up or down arrow of a spin button.
void spin(const QWidget &window, const char *name, bool up)
{
    // The arrows are tool buttons named "Up" and "Down" inside the named widget, so the click has
    // to go to the child and not to the widget itself.
    QWidget *spinButton = control(window, name);
    QTest::mouseClick(spinButton->findChild<QToolButton *>(up ? "Up" : "Down"), Qt::LeftButton);
}

// Shown text of a line edit. In these tests "Text2_0" holds the time, "Text2_2" the day of the
// month and "Text1_3" the sound's name.
QString text(const QWidget &window, const char *name)
{
    return control<QLineEdit>(window, name)->text();
}

// Reads one option of two groups. Option2_0, Option2_1 and Option2_2 go with the stored Recurrence
// 0, 1 and 2, while Option1_0 and Option1_3 set a time reckoned from the present one.
bool isChecked(const QWidget &window, const char *name)
{
    return control<QRadioButton>(window, name)->isChecked();
}

// Clicks where the view draws the row. An item view gets its mouse events on the viewport, and
// visualItemRect() is in the viewport's coordinates; the editor thus sees a choice by the user and
// not a row set from code.
void chooseRow(AlarmForm &editor, int row)
{
    auto *list = control<QListWidget>(editor, "DBList1");
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// The list has the focus first, as it has when a user presses Delete there. No row is passed: the
// key concerns whichever alarm is current at that moment.
void pressDelete(AlarmForm &editor)
{
    auto *list = control<QListWidget>(editor, "DBList1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
}

// The texts are AlarmForm's own constants, so rewording them needs no change here; the icon, the
// buttons and the closing Answer::No are spelled out as expected values.
const platform::MessageRequest kDeleteBox { AlarmForm::kDeleteQuestion, AlarmForm::kDeleteTitle,
    platform::Icon::Question, platform::Buttons::YesNo, Answer::No };

} // namespace

// There are no fields and no init slots, so one test hands no fixture to the next. QtTest runs the
// private slots, and a function that supplies rows must bear the test's name with _data added.
class AlarmFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsTheEmployeesAlarmsInAddedOrder();
    void emptyDescriptionAddsNothing_data();
    void emptyDescriptionAddsNothing();
    void newAlarm_data();
    void newAlarm();
    void atTheHour_data();
    void atTheHour();
    void timeSpinners_data();
    void timeSpinners();
    void monthDaySpinner_data();
    void monthDaySpinner();
    void monthDayShownWithItsSuffix_data();
    void monthDayShownWithItsSuffix();
    void weeklyAndMonthlyControls();
    void showingAWeeklyRowChangesNothing();
    void editsThatSwitchMonitoringOff_data();
    void editsThatSwitchMonitoringOff();
    void deleteAsksFirst();
    void deletingTheLastSwitchesMonitoringOff();
    void lightButtonWithNoAlarm();
    void lightButtonSwitches();
    void soundNameTakesNoTyping();
    void selectSound_data();
    void selectSound();
    void closing_data();
    void closing();
    void menuItems_data();
    void menuItems();
    void hints();
    void helpPage();
};

// Kim's alarm is stored between Ann's two, so the list has to filter by employee. "Zebra" ahead of
// "Apple" shows that the rows are not sorted by name.
void AlarmFormTest::loadsTheEmployeesAlarmsInAddedOrder()
{
    AlarmsFixture f;
    const qint64 other = addEmployee(f.db, QStringLiteral("Moss"), QStringLiteral("Kim"));
    f.addAlarm({ QStringLiteral("Zebra"), QTime(10, 0), 1 });
    f.addAlarm({ QStringLiteral("Kim's"), QTime(10, 0), 1 }, other);
    f.addAlarm({ QStringLiteral("Apple"), QTime(14, 30), 0 });
    AlarmForm &editor = f.openEditor();

    QCOMPARE(editor.windowTitle(), QStringLiteral("Alarms"));
    QCOMPARE(listEntries(control<QListWidget>(editor, "DBList1")),
        (QStringList { QStringLiteral("Zebra"), QStringLiteral("Apple") }));
    // Activation hides the main window and selects the current (first) row.
    QVERIFY(!f.link.shown);
    QCOMPARE(control<QListWidget>(editor, "DBList1")->currentRow(), 0);
    QCOMPARE(text(editor, "Text2_0"), QStringLiteral("10:00 AM"));
    // The alarm was added without a sound, so it has the fixture's /sounds/ring.wav; the box shows
    // the file name without the directory.
    QCOMPARE(text(editor, "Text1_3"), QStringLiteral("ring.wav"));
    QVERIFY(isChecked(editor, "Option2_1"));
    QVERIFY(control(editor, "Frame1")->isEnabled());
    // Checked before the cast, which would hand a null straight on to panelText(). Panel 2 of this
    // bar holds the employee; hints() reads panel 1.
    QVERIFY(control(editor, "StatusBar1"));
    QCOMPARE(static_cast<platform::PanelStatusBar *>(control(editor, "StatusBar1"))->panelText(2),
        QStringLiteral("Lee, Ann"));

    // Another row replaces the values of the first: 14:30 becomes "2:30 PM", and Recurrence 0
    // checks Option2_0 in place of Option2_1.
    chooseRow(editor, 1);
    QCOMPARE(text(editor, "Text2_0"), QStringLiteral("2:30 PM"));
    QVERIFY(isChecked(editor, "Option2_0"));
}

// Two ways of giving no description: a box accepted with empty text, and a cancelled box, which
// yields no value at all.
void AlarmFormTest::emptyDescriptionAddsNothing_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("cancelled") << std::optional<QString>();
}

// The box must be asked just once and start out empty. The last check shows that the default sound
// is written when an alarm is really added and not when the button is pressed.
void AlarmFormTest::emptyDescriptionAddsNothing()
{
    QFETCH(std::optional<QString>, answer);
    AlarmsFixture f;
    AlarmForm &editor = f.openEditor();
    f.env.dialogs.answerText(answer);
    click(editor, "SSCommand1_0");
    QCOMPARE(f.env.dialogs.calls().size(), 1);
    // A recorded call has a part for its kind of box: input for a text box here, file for the
    // sound box in selectSound().
    const platform::InputRequest asked = f.env.dialogs.calls().first().input;
    QCOMPARE(asked.prompt, QStringLiteral("Enter alarm description."));
    QCOMPARE(asked.title, QStringLiteral("New Alarm"));
    QCOMPARE(asked.defaultText, QString());
    QVERIFY(f.descriptions().isEmpty());
    QVERIFY(!f.env.settings.read(kDefaultSound).hasValue());
}

// Without a setting the new alarm gets the bare name BeepBeep.wav; a path in the setting is taken
// as it stands.
void AlarmFormTest::newAlarm_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("sound");
    QTest::newRow("empty setting") << QString() << QStringLiteral("BeepBeep.wav");
    QTest::newRow("setting") << QStringLiteral("/home/ann/chime.wav")
                             << QStringLiteral("/home/ann/chime.wav");
}

// The clock is set so that the ten minutes cross midnight: 23:55:40 drops its seconds, 23:55 plus
// 10 minutes is 00:05, shown as "12:05 AM" and stored as "00:05".
void AlarmFormTest::newAlarm()
{
    QFETCH(QString, setting);
    QFETCH(QString, sound);
    AlarmsFixture f;
    // Monitoring needs an alarm before it can be switched on, and this one also shows that the new
    // alarm is listed after those already there.
    f.addAlarm({ QStringLiteral("Older"), QTime(8, 0), 1 });
    // In the first row nothing is written, so the key has no value at all, which is not the same
    // as an empty one.
    if (!setting.isEmpty())
        f.env.settings.write(kDefaultSound, setting);
    f.setNow(23, 55, 40);
    f.switchOn();
    AlarmForm &editor = f.openEditor();

    f.env.dialogs.answerText(QStringLiteral("Call Smith"));
    click(editor, "SSCommand1_0");

    QCOMPARE(
        f.descriptions(), (QStringList { QStringLiteral("Older"), QStringLiteral("Call Smith") }));
    // Adding also writes the sound back: in the first row the key had no value and now holds
    // BeepBeep.wav.
    QCOMPARE(f.env.settings.read(kDefaultSound).text(), sound);
    auto *list = control<QListWidget>(editor, "DBList1");
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Call Smith"));
    QVERIFY(isChecked(editor, "Option1_0"));
    QVERIFY(isChecked(editor, "Option2_0"));
    QCOMPARE(text(editor, "Text2_0"), QStringLiteral("12:05 AM"));
    QCOMPARE(text(editor, "Text1_3"), sound);
    // Its own "in 10 minutes" leaves monitoring on, and it is stored whole at once.
    QVERIFY(f.context.state.alarmsOn);
    // The list item carries the AlarmID as its user data, which gives the test access to a row
    // that it did not insert itself.
    const qint64 id = list->currentItem()->data(Qt::UserRole).toLongLong();
    QCOMPARE(f.stored(id, "AlarmTime").toString(), QStringLiteral("00:05"));
    QCOMPARE(f.stored(id, "AlarmSound").toString(), sound);
    // Name and path are equal here, even for /home/ann/chime.wav. That differs from the Sound
    // step, which stores bell.wav as the name of /home/ann/bell.wav.
    QCOMPARE(f.stored(id, "SoundName").toString(), sound);
    QCOMPARE(f.stored(id, "Recurrence").toInt(), 0);
    QCOMPARE(f.stored(id, "EmployeeID").toLongLong(), f.employee);
}

// The time goes forward to the next full hour: 14:15 gives 15:00, and 23:40 wraps round to 00:00,
// shown as "12:00 AM".
void AlarmFormTest::atTheHour_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2:15 PM") << QTime(14, 15) << QStringLiteral("3:00 PM");
    QTest::newRow("11:40 PM") << QTime(23, 40) << QStringLiteral("12:00 AM");
}

// The alarm starts at 8:00, which is neither expected value, so the shown time can come from the
// click alone.
void AlarmFormTest::atTheHour()
{
    QFETCH(QTime, now);
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    f.setNow(now.hour(), now.minute());
    AlarmForm &editor = f.openEditor();
    click(editor, "Option1_3");
    QTEST(text(editor, "Text2_0"), "shown");
}

// Each step moves the whole time of day and wraps at midnight. The box shows twelve-hour text
// while the column holds HH:MM in 24 hours, so noon and midnight are where the two could part.
void AlarmFormTest::timeSpinners_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // The minute carries into the hour: 12:59 plus 1 is 13:00, which also turns the shown hour
    // from 12 to 1.
    QTest::newRow("minute up across noon") << QTime(12, 59) << "SpinButton2_1" << true << "1:00 PM"
                                           << "13:00";
    QTest::newRow("minute down across midnight")
        << QTime(0, 0) << "SpinButton2_1" << false << "11:59 PM"
        << "23:59";
    // The hour wraps from 0 to 23 and the 30 minutes stay.
    QTest::newRow("hour down across midnight")
        << QTime(0, 30) << "SpinButton2_0" << false << "11:30 PM"
        << "23:30";
    QTest::newRow("hour up across midnight")
        << QTime(23, 30) << "SpinButton2_0" << true << "12:30 AM"
        << "00:30";
    QTest::newRow("hour up across noon") << QTime(11, 45) << "SpinButton2_0" << true << "12:45 PM"
                                         << "12:45";
}

// The column is read straight after the click, with no change of row and no closing of the editor
// in between.
void AlarmFormTest::timeSpinners()
{
    QFETCH(QTime, start);
    QFETCH(QString, spinner);
    QFETCH(bool, up);
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("a"), start, 1 });
    AlarmForm &editor = f.openEditor();
    spin(editor, qPrintable(spinner), up);
    QTEST(text(editor, "Text2_0"), "shown");
    QTEST(f.stored(id, "AlarmTime").toString(), "stored");
}

// The day wraps within the current month, whose length comes from the clock's date: in November 1
// goes down to 30 and 30 goes up to 1.
void AlarmFormTest::monthDaySpinner_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    const QDate november(2026, 11, 12);
    QTest::newRow("30-day month, down from 1") << november << 1 << false << "30th";
    QTest::newRow("30-day month, up from 30") << november << 30 << true << "1st";
    // A stored 31 is past the end of a 30-day month; one step up has to land on 1 and not on 32.
    QTest::newRow("30-day month, up from 31") << november << 31 << true << "1st";
    // 1996 is a leap year, so the step down from 1 reaches 29 and not 28.
    QTest::newRow("February 1996, down from 1") << QDate(1996, 2, 10) << 1 << false << "29th";
    // A stored 0 means that no day was set yet, and the first step up gives 1.
    QTest::newRow("no day yet, up") << november << 0 << true << "1st";
}

void AlarmFormTest::monthDaySpinner()
{
    QFETCH(QDate, today);
    QFETCH(int, stored);
    QFETCH(bool, up);
    AlarmsFixture f;
    f.setNow(9, 0, 0, today);
    // The values are description, time, recurrence, day of the week and day of the month.
    // Recurrence 3 is monthly, which is what makes the day's spin button visible for the click
    // below.
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 3, 0, stored });
    AlarmForm &editor = f.openEditor();
    QVERIFY(control(editor, "SpinButton1")->isVisible());
    spin(editor, "SpinButton1", up);
    QTEST(text(editor, "Text2_2"), "shown");
}

// Days ending in 1, 2 and 3 take their own suffixes except for 11, 12 and 13, so both groups are
// in the table.
void AlarmFormTest::monthDayShownWithItsSuffix_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("shown");
    // The text names the row, is the expected value and yields the number as well: "21st" without
    // its last two characters is "21".
    for (const char *day :
        { "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "22nd", "23rd", "31st" })
        QTest::newRow(day) << QString::fromLatin1(day).chopped(2).toInt()
                           << QString::fromLatin1(day);
}

void AlarmFormTest::monthDayShownWithItsSuffix()
{
    QFETCH(int, day);
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 3, 0, day });
    AlarmForm &editor = f.openEditor();
    QTEST(text(editor, "Text2_2"), "shown");
}

// Takes one alarm from weekly to monthly and back. The day list shows for weekly and the day of
// the month for monthly, and a first choice of Weekly takes today's day.
void AlarmFormTest::weeklyAndMonthlyControls()
{
    AlarmsFixture f;
    f.setNow(9, 0, 0, QDate(2026, 12, 16)); // a Wednesday
    const qint64 id = f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 0 });
    AlarmForm &editor = f.openEditor();
    auto *weekDays = control<QComboBox>(editor, "Combo1");
    QCOMPARE(weekDays->count(), 7);
    // The list starts with Monday at index 0 while the column counts from 1, so Wednesday is index
    // 2 here and is stored as 3.
    QCOMPARE(weekDays->itemText(0), QStringLiteral("Monday"));
    QCOMPARE(weekDays->itemText(6), QStringLiteral("Sunday"));
    QVERIFY(!weekDays->isVisible());

    click(editor, "Option2_2");
    QVERIFY(weekDays->isVisible());
    QCOMPARE(weekDays->currentText(), QStringLiteral("Wednesday"));
    QVERIFY(!control(editor, "SpinButton1")->isVisible());

    click(editor, "Option2_3");
    QVERIFY(!weekDays->isVisible());
    QVERIFY(control(editor, "SpinButton1")->isVisible());
    QVERIFY(control(editor, "Text2_2")->isVisible());

    // The round trip ends on Weekly, so the columns have to hold the last choice and not the
    // monthly one in between.
    click(editor, "Option2_2");
    QCOMPARE(f.stored(id, "Recurrence").toInt(), 2);
    QCOMPARE(f.stored(id, "WeekDay").toInt(), 3);
}

void AlarmFormTest::showingAWeeklyRowChangesNothing()
{
    // Showing a row is no choice of the user's: monitoring stays on and the
    // row's day is kept, whatever day it is today.
    AlarmsFixture f;
    f.setNow(9, 0, 0, QDate(2026, 12, 16)); // a Wednesday
    f.addAlarm({ QStringLiteral("every day"), QTime(8, 0), 1 });
    // Day 5 is Friday and the clock says Wednesday, day 3. If showing the row acted like a click
    // on Weekly, a 3 would be stored.
    const qint64 weekly = f.addAlarm({ QStringLiteral("Fridays"), QTime(8, 0), 2, 5 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    chooseRow(editor, 1);
    QCOMPARE(control<QComboBox>(editor, "Combo1")->currentText(), QStringLiteral("Friday"));
    QVERIFY(f.context.state.alarmsOn);
    // The weekly row is left before its column is read, so a change held back until then would
    // show too.
    chooseRow(editor, 0);
    QCOMPARE(f.stored(weekly, "WeekDay").toInt(), 5);
}

// An edit is a control's name, with a direction after it for a spin button. The table records
// which edits switch monitoring off: the time, another day of the week and the day of the month
// going down do, while the day going up, the other recurrences and the sound do not.
void AlarmFormTest::editsThatSwitchMonitoringOff_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("staysOn");
    QTest::newRow("a When option") << "Option1_1" << false;
    QTest::newRow("hour step") << "SpinButton2_0 up" << false;
    QTest::newRow("minute step") << "SpinButton2_1 down" << false;
    // The alarm is weekly already, but for day 5. Choosing Weekly on a Wednesday brings in another
    // day, and that is the change meant here.
    QTest::newRow("Weekly, another day") << "Option2_2" << false;
    QTest::newRow("month day down") << "SpinButton1 down" << false;
    QTest::newRow("month day up") << "SpinButton1 up" << true;
    QTest::newRow("Just Today") << "Option2_0" << true;
    QTest::newRow("Every Day") << "Option2_1" << true;
    QTest::newRow("Monthly") << "Option2_3" << true;
    QTest::newRow("a sound") << "SSCommand2_0" << true;
    QTest::newRow("testing the sound") << "SSCommand2_1" << true;
}

void AlarmFormTest::editsThatSwitchMonitoringOff()
{
    QFETCH(QString, edit);
    AlarmsFixture f;
    f.setNow(9, 0, 0, QDate(2026, 12, 16)); // a Wednesday; the row is for Fridays
    // SpinButton1 shows for monthly alarms, so its edits need recurrence 3; the others start from
    // a weekly alarm. Day 10 keeps both steps clear of the month's ends: they give 9 or 11.
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), edit.startsWith("SpinButton1") ? 3 : 2, 5, 10 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    // Two parts are a spin button and its direction, one part is a plain button.
    const QStringList parts = edit.split(QLatin1Char(' '));
    if (parts.size() == 2)
        spin(editor, qPrintable(parts[0]), parts[1] == QLatin1String("up"));
    else {
        // Of these edits the sound choice is the one given an answer, since it opens a file box.
        if (edit == QLatin1String("SSCommand2_0"))
            f.env.dialogs.answerText(QStringLiteral("/home/ann/bell.wav"));
        click(editor, qPrintable(edit));
    }
    QTEST(f.context.state.alarmsOn, "staysOn");
    // The main window's panel has to agree with the state in either outcome, not just when
    // monitoring goes off.
    QCOMPARE(f.link.alarmPanel,
        f.context.state.alarmsOn ? QStringLiteral("Alarm: On") : QStringLiteral("Alarm: Off"));
}

// Goes through No, then Yes, then the state with no current alarm, and ends by choosing the alarm
// that remains. The question is raised by the Delete key the first time and by the menu the
// second.
void AlarmFormTest::deleteAsksFirst()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("first"), QTime(8, 0), 1 });
    f.addAlarm({ QStringLiteral("second"), QTime(9, 0), 1 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();

    f.env.dialogs.answer(Answer::No);
    pressDelete(editor);
    compareMessage(f.env.dialogs.lastMessage(), kDeleteBox);
    QCOMPARE(f.descriptions().size(), 2);

    // Choosing a time switches monitoring off, hence the second switchOn(). It also leaves
    // Option1_1 checked, so the loop over these options further down shows that the deletion
    // clears it.
    click(editor, "Option1_1"); // a time just chosen, then monitoring on again
    f.switchOn();
    f.env.dialogs.answer(Answer::Yes);
    editor.findChild<QAction *>(QStringLiteral("FileDelete"))->trigger();
    QCOMPARE(f.descriptions(), QStringList { QStringLiteral("second") });
    QCOMPARE(listEntries(control<QListWidget>(editor, "DBList1")),
        QStringList { QStringLiteral("second") });
    QVERIFY(f.context.state.alarmsOn); // alarms remain
    // The editing controls wait for an alarm to be chosen.
    for (const char *name :
        { "Frame1", "Frame2", "SSCommand2_0", "SSCommand2_1", "SpinButton2_0", "SpinButton2_1" })
        QVERIFY2(!control(editor, name)->isEnabled(), name);
    QVERIFY(!editor.findChild<QMenu *>(QStringLiteral("EditMenu"))->isEnabled());
    // No alarm is current: nothing is selected, nothing shown, and neither
    // the focus arriving in the list nor the Sound shortcut picks one.
    auto *list = control<QListWidget>(editor, "DBList1");
    QVERIFY(list->selectedItems().isEmpty());
    for (const char *name : { "Option1_0", "Option1_1", "Option1_2", "Option1_3" })
        QVERIFY2(!isChecked(editor, name), name);
    QCOMPARE(text(editor, "Text2_0"), QString());
    QCOMPARE(text(editor, "Text1_3"), QString());
    // The focus has to leave first, as setFocus() on a widget that has it sends no event. Qt's
    // item views may make an item current when the focus arrives and none is, which must not count
    // as a choice here.
    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(!control(editor, "Frame1")->isEnabled());
    // The number of boxes is taken before the keys, so it shows whether Ctrl+S or Delete opened
    // one more with no alarm current.
    const qsizetype boxes = f.env.dialogs.calls().size();
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.env.dialogs.calls().size(), boxes);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.env.dialogs.calls().size(), boxes);

    // Choosing the remaining alarm brings the controls back with its own 9:00 and nothing of the
    // deleted one.
    chooseRow(editor, 0);
    QVERIFY(control(editor, "Frame2")->isEnabled());
    QCOMPARE(text(editor, "Text2_0"), QStringLiteral("9:00 AM"));
}

// With no alarm left there is nothing to watch, so the deletion itself has to switch monitoring
// off and tell the main window.
void AlarmFormTest::deletingTheLastSwitchesMonitoringOff()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("only"), QTime(8, 0), 1 });
    f.switchOn();
    AlarmForm &editor = f.openEditor();
    f.env.dialogs.answer(Answer::Yes);
    pressDelete(editor);
    QVERIFY(f.descriptions().isEmpty());
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: Off"));
    // With no row the Delete key asks nothing.
    pressDelete(editor);
    // The one message is the question from the first press.
    QCOMPARE(f.env.dialogs.messages().size(), 1);
}

// Switching on is refused with a message when the list is empty, and both the state and the panel
// stay off.
void AlarmFormTest::lightButtonWithNoAlarm()
{
    AlarmsFixture f;
    AlarmForm &editor = f.openEditor();
    f.env.dialogs.answer(Answer::Ok);
    click(editor, "SSCommand1_1");
    compareMessage(f.env.dialogs.lastMessage(),
        { QStringLiteral("There are no alarms to set."), QStringLiteral("Tempolog"),
            platform::Icon::Information, platform::Buttons::Ok, Answer::Ok });
    QVERIFY(!f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: Off"));
}

void AlarmFormTest::lightButtonSwitches()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    AlarmForm &editor = f.openEditor();
    click(editor, "SSCommand1_1");
    QVERIFY(f.context.state.alarmsOn);
    QCOMPARE(f.link.alarmPanel, QStringLiteral("Alarm: On"));
    // property() gives an invalid value for an unknown name, and that reads as false; so the check
    // for true while monitoring is on gives the later check for false its meaning.
    QVERIFY(control(editor, "SSCommand1_1")->property("lit").toBool());
    click(editor, "SSCommand1_1");
    QVERIFY(!f.context.state.alarmsOn);
    QVERIFY(!control(editor, "SSCommand1_1")->property("lit").toBool());
}

void AlarmFormTest::soundNameTakesNoTyping()
{
    // Only the Sound step sets it, and it sets the path with it.
    AlarmsFixture f;
    const qint64 first = f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    f.addAlarm({ QStringLiteral("b"), QTime(9, 0), 1 });
    AlarmForm &editor = f.openEditor();
    auto *box = control<QLineEdit>(editor, "Text1_3");
    // Types into the first alarm's box and goes to the second, then types there and comes back.
    // Leaving a row is when edited text might be stored, so the next pass would show it. The order
    // ends on row 0, the alarm that gets the sound below.
    for (int row : { 1, 0 }) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("xyz"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("ring.wav"));
        chooseRow(editor, row); // the view makes another row current
    }
    f.env.dialogs.answerText(QStringLiteral("/home/ann/bell.wav"));
    click(editor, "SSCommand2_0");
    // One choice fills two columns: the last part of the path as the name and the whole path as
    // the sound.
    QCOMPARE(f.stored(first, "SoundName").toString(), QStringLiteral("bell.wav"));
    QCOMPARE(f.stored(first, "AlarmSound").toString(), QStringLiteral("/home/ann/bell.wav"));
}

// A cancelled box yields no value, and the alarm then keeps the sound it had.
void AlarmFormTest::selectSound_data()
{
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::addColumn<QString>("name");
    QTest::newRow("chosen") << std::optional<QString>(QStringLiteral("/home/ann/sounds/bell.wav"))
                            << QStringLiteral("bell.wav");
    QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("ring.wav");
}

void AlarmFormTest::selectSound()
{
    QFETCH(std::optional<QString>, chosen);
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    AlarmForm &editor = f.openEditor();
    // The current directory is moved away on purpose; the check after the file box shows that the
    // editor sets it to the startup directory.
    QDir::setCurrent(QDir::tempPath());
    f.env.dialogs.answerText(chosen);
    editor.findChild<QAction *>(QStringLiteral("EditSound"))->trigger();

    const platform::FileRequest asked = f.env.dialogs.calls().last().file;
    QCOMPARE(asked.title, QStringLiteral("Alarm Sounds"));
    QCOMPARE(asked.filter, QStringLiteral("WAV files (*.wav)"));
    QCOMPARE(QDir::currentPath(), f.context.state.startupDirectory);
    // Chosen, it is saved at once.
    QTEST(f.stored(id, "SoundName").toString(), "name");
    QTEST(text(editor, "Text1_3"), "name");
    QCOMPARE(
        f.stored(id, "AlarmSound").toString(), chosen.value_or(QStringLiteral("/sounds/ring.wav")));

    // The test button plays the stored path, not the short name on display.
    click(editor, "SSCommand2_1");
    QCOMPARE(f.env.sound.played.last(), chosen.value_or(QStringLiteral("/sounds/ring.wav")));
}

void AlarmFormTest::closing_data()
{
    QTest::addColumn<bool>("monitoring");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("on, Close") << true << false;
    QTest::newRow("off, Close") << false << false;
    QTest::newRow("on, close box") << true << true;
    QTest::newRow("off, close box") << false << true;
}

// Closing depends on monitoring and not on the way it is done: the button and the close box must
// give the same result. An hour step just before, from 8:00 to 9:00, shows that a fresh change is
// not lost.
void AlarmFormTest::closing()
{
    QFETCH(bool, monitoring);
    QFETCH(bool, byCloseBox);
    AlarmsFixture f;
    const qint64 id = f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    if (monitoring)
        f.switchOn();
    AlarmForm &editor = f.openEditor();
    spin(editor, "SpinButton2_0", true);
    if (monitoring)
        f.switchOn(); // the step switched it off
    QVERIFY(!f.link.shown);

    if (byCloseBox)
        editor.close();
    else
        click(editor, "SSCommand1_2");
    // Lets the event loop run, so that an editor due for deletion is really gone before the
    // checks.
    QTest::qWait(10);

    QVERIFY(f.link.shown);
    // Hidden with monitoring on, the checks go on; unloaded with it off.
    QCOMPARE(f.alarms.editor() != nullptr, monitoring);
    QCOMPARE(f.alarms.findChild<QTimer *>(QStringLiteral("CheckTimer"))->isActive(), monitoring);
    // With monitoring off the editor has been unloaded and the reference no longer leads to an
    // object, so it may be used in this case alone.
    if (monitoring)
        QVERIFY(!editor.isVisible());
    // Either way the change is stored.
    QCOMPARE(f.stored(id, "AlarmTime").toString(), QStringLiteral("09:00"));
}

// Each row gives the menu's object name and title, then the item's object name, text and shortcut.
// About has an empty key sequence because it has no shortcut.
void AlarmFormTest::menuItems_data()
{
    menuItemColumns();
    QTest::newRow("New Alarm") << "FileMenu"
                               << "&File"
                               << "FileNew"
                               << "&New Alarm" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("Delete Alarm") << "FileMenu"
                                  << "&File"
                                  << "FileDelete"
                                  << "&Delete Alarm" << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("Close") << "FileMenu"
                           << "&File"
                           << "FileClose"
                           << "&Close" << QKeySequence(Qt::CTRL | Qt::Key_F4);
    QTest::newRow("Sound") << "EditMenu"
                           << "&Edit"
                           << "EditSound"
                           << "&Sound" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Help") << "HelpMenu"
                          << "&Help"
                          << "HelpMenuItem"
                          << "&Help" << QKeySequence(Qt::Key_F1);
    QTest::newRow("About") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void AlarmFormTest::menuItems()
{
    AlarmsFixture f;
    AlarmForm &editor = f.openEditor();
    compareMenuItem(editor);
}

void AlarmFormTest::hints()
{
    AlarmsFixture f;
    f.addAlarm({ QStringLiteral("a"), QTime(8, 0), 1 });
    AlarmForm &editor = f.openEditor();
    auto *bar = static_cast<platform::PanelStatusBar *>(control(editor, "StatusBar1"));
    // Moves the pointer to the middle of a control and reads panel 1, where hints appear. Each
    // call goes to a control that the pointer is not over yet, so that it counts as entering.
    const auto hintOver = [&](const char *name) {
        QTest::mouseMove(control(editor, name));
        return bar->panelText(1);
    };
    QCOMPARE(hintOver("SSCommand1_0"), QStringLiteral("Add new alarm"));
    QCOMPARE(hintOver("SSCommand1_1"), QStringLiteral("Set alarm"));
    QCOMPARE(hintOver("SSCommand1_2"), QStringLiteral("Close"));
    QCOMPARE(hintOver("SSCommand2_0"), QStringLiteral("Select sound"));
    QCOMPARE(hintOver("SSCommand2_1"), QStringLiteral("Test sound"));
    // The same button now has another hint, since it switches monitoring off once it is on.
    click(editor, "SSCommand1_1");
    QCOMPARE(hintOver("SSCommand1_1"), QStringLiteral("Turn off alarm"));

    QWidget *surface = control(editor, "Surface");
    // This point near the lower left corner is bare ground, where the hint of the last button has
    // to go.
    QTest::mouseMove(surface, QPoint(2, surface->height() - 2));
    QCOMPARE(bar->panelText(1), QString());
    // With no control under the pointer the hint comes from the focus. The move after it goes to
    // another bare point, so that it is a real move, and must leave that hint in place.
    control(editor, "DBList1")->setFocus();
    QCOMPARE(bar->panelText(1), QStringLiteral("Delete removes alarm"));
    QTest::mouseMove(surface, QPoint(3, surface->height() - 3));
    QCOMPARE(bar->panelText(1), QStringLiteral("Delete removes alarm"));
}

void AlarmFormTest::helpPage()
{
    AlarmsFixture f;
    AlarmForm &editor = f.openEditor();
    QCOMPARE(helpPageShownBy(editor), QStringLiteral("alarms.html"));
}

// Makes a main() with a QApplication, which widgets need. The .moc include after it belongs here
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(AlarmFormTest)
#include "tst_alarmform.moc"
