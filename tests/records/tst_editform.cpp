/*
 * Checks the window that edits one stored entry by working its arrows, boxes, lists and keys, then
 * reading the boxes, the row in Times and the entries handed to the callback. EditFixture seeds
 * the database, lets a test change the row, and only then opens the form on it. Changes stay in
 * the form until it is closed, so tests compare the row with the boxes around that moment. Tests
 * that press keys activate the window first, and an expected message is given its answer before
 * the step that raises it.
 */
#include "common/Formats.h"
#include "data/HoursQuery.h"
#include "platform/ui/SpinButton.h"
#include "records/EntriesFixture.h"
#include "records/ui/EditForm.h"
#include "reference/ClientsFixture.h"
#include "shell/AppContext.h"
#include "support/MessageChecks.h"
#include "support/Seed.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::compareMessage;

namespace {

// Builds a local time, so the clock-change tests depend on the process running in New York's time
// zone.
QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// The message expected when a step would put the start after the end.
const platform::MessageRequest kRefusal { EditForm::kStartAfterEnd, QStringLiteral("Tempolog"),
    Icon::Critical, Buttons::Ok, Answer::Ok };

// The editor on one entry of Adams's for Acme, shown; what it hands back for
// the hours list's line is kept.
class EditFixture {
public:
    // `amend` changes the stored row before the editor opens on it.
    using Amend = std::function<void(Database &, qint64 id)>;

    // The order matters: the employees and clients come first, then the entry that names them,
    // then the change to the row, and last the form, which is to find the row as changed.
    EditFixture(const QDateTime &start, const QDateTime &end, const Amend &amend = {})
    {
        context = &env.context();
        adams = testing::addEmployee(db(), QStringLiteral("Adams"), QStringLiteral("Anne"));
        baker = testing::addEmployee(db(), QStringLiteral("Baker"), QStringLiteral("Bob"));
        testing::addClient(db(), QStringLiteral("Acme"));
        testing::addClient(db(), QStringLiteral("Beta"));
        // The hours are stored as the editor would show them, so a test that needs them to differ
        // changes them through `amend`.
        id = testing::addEntry(
            db(), start, end, formats::hoursAsShown(start, end), QStringLiteral("Acme"), adams);
        if (amend)
            amend(db(), id);
        // An empty optional is kept as a default HoursEntry, so the size of `lines` counts the
        // calls whatever they carried.
        form = std::make_unique<EditForm>(
            *context, id, [this](const std::optional<HoursEntry> &entry) {
                lines.append(entry.value_or(HoursEntry {}));
            });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    Database &db() const { return context->db(); }
    QString box(const char *name) const
    {
        return form->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    }
    // SpinButton<group>_<index>, up (+1) or down (-1).
    void spin(int group, int index, int direction) const
    {
        // spin(3, 1, -1), for example, clicks the down arrow of SpinButton3_1, the end's minute.
        // The click runs the form's handler before it returns, so results can be checked at once.
        auto *spin = form->findChild<platform::SpinButton *>(
            QStringLiteral("SpinButton%1_%2").arg(group).arg(index));
        (direction > 0 ? spin->upArrow() : spin->downArrow())->click();
    }
    void activate() const
    {
        // QApplication::focusWidget() is null while none of the program's windows is active, so
        // this has to come before press().
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit *lineEdit(const char *name) const
    {
        return form->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // A key to the box with the focus, as the keyboard sends it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // The target is looked up at each call, so after a Tab the next key goes to the box that
        // Tab moved to.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QVariant stored(const char *field) const
    {
        // A column name can't be bound as a parameter, so it is put into the text; one with a
        // space needs its brackets, as "[Start Time]". The ID is bound.
        return db().scalar(
            QStringLiteral("SELECT %1 FROM Times WHERE ID = ?").arg(QLatin1String(field)), { id });
    }

    // Declared before the form and therefore destroyed after it, so the context outlives the
    // window that uses it.
    testing::TestEnvironment env;
    AppContext *context = nullptr;
    qint64 adams = 0, baker = 0, id = 0;
    std::unique_ptr<EditForm> form;
    QList<HoursEntry> lines;
};

} // namespace

class TestEditForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheEntry()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Edit Form"));
        QCOMPARE(f.box("Text1_2"), QStringLiteral("9/18/96"));
        QCOMPARE(f.box("Text2_0"), QStringLiteral("9:00 AM"));
        QCOMPARE(f.box("Text2_1"), QStringLiteral("9/18/96"));
        QCOMPARE(f.box("Text2_2"), QStringLiteral("10:30 AM"));
        QCOMPARE(f.box("Hours"), QStringLiteral("1.50"));
        QCOMPARE(f.box("Text1_0"), QStringLiteral("Audit"));
        QCOMPARE(f.form->findChild<QComboBox *>(QStringLiteral("DBCombo1"))->currentText(),
            QStringLiteral("Adams, Anne"));
        QCOMPARE(f.form->findChild<QComboBox *>(QStringLiteral("DBCombo2"))->currentText(),
            QStringLiteral("Acme"));
    }

    void endMinuteDown()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        // 89 minutes are 1.483 hours, shown as 1.48.
        f.spin(3, 1, -1);
        QCOMPARE(f.box("Hours"), QStringLiteral("1.48"));
        QCOMPARE(f.box("Text2_2"), QStringLiteral("10:29 AM"));
    }

    // group/index: 0 start date (month, day), 1 start time (hour, minute),
    // 2 end date, 3 end time.
    void steps_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("hours");
        const QDateTime noon = at(1996, 9, 18, 12, 0);
        // The start would be 12:01 PM with the end at noon, so the step is refused and the hours
        // stay 0.00.
        QTest::newRow("equal: start minute up") << noon << noon << 1 << 1 << 1 << true << "0.00";
        QTest::newRow("equal: end minute down") << noon << noon << 3 << 1 << -1 << true << "0.00";
        // From 11:59 AM to noon is 1/60 of an hour, 0.0167, shown as 0.02.
        QTest::newRow("equal: start minute down")
            << noon << noon << 1 << 1 << -1 << false << "0.02";
        const QDateTime lateStart = at(1996, 9, 18, 23, 30), lateEnd = at(1996, 9, 19, 0, 15);
        // The start would be 11:30 PM on the 19th, after the end at 12:15 AM that day.
        QTest::newRow("over midnight: start day up")
            << lateStart << lateEnd << 0 << 1 << 1 << true << "0.75";
        // A whole day is added to the 45 minutes: 24 + 0.75.
        QTest::newRow("over midnight: end day up")
            << lateStart << lateEnd << 2 << 1 << 1 << false << "24.75";
        // The start may reach the end, 10:00 AM, but not pass it.
        QTest::newRow("start hour up to the end")
            << at(1996, 9, 18, 9, 0) << at(1996, 9, 18, 10, 0) << 1 << 0 << 1 << false << "0.00";
        // The end would be 9/1, before the start on 9/18. The hours shown remain those of the 13
        // days up to 10/1: 13 × 24 = 312.
        QTest::newRow("end month down before the start")
            << at(1996, 9, 18, 9, 0) << at(1996, 10, 1, 9, 0) << 2 << 0 << -1 << true << "312.00";
    }
    void steps()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, group);
        QFETCH(int, index);
        QFETCH(int, direction);
        QFETCH(bool, refused);
        EditFixture f(start, end);
        // The message comes up inside the click, so its answer has to be waiting by then.
        if (refused)
            f.env.dialogs.answer(Answer::Ok);
        f.spin(group, index, direction);
        // For a refused step the column holds the hours from before it, which shows that the step
        // was taken back.
        QTEST(f.box("Hours"), "hours");
        QCOMPARE(f.env.dialogs.messages().size(), refused ? 1 : 0);
        if (refused)
            compareMessage(f.env.dialogs.lastMessage(), kRefusal);
    }

    void monthStepCutToTheMonthsLastDay()
    {
        EditFixture f(at(1996, 1, 31, 9, 0), at(1996, 3, 4, 17, 0));
        // 1/31 plus a month would be 2/31. As 1996 is a leap year, February ends on the 29th, and
        // the time of day is untouched.
        f.spin(0, 0, 1);
        QCOMPARE(f.box("Text1_2"), QStringLiteral("2/29/96"));
        QCOMPARE(f.box("Text2_0"), QStringLiteral("9:00 AM"));
    }

    // Follows one change through to the file: the arrow moves the start, close() writes the row,
    // and the callback gets the same values for the list.
    void closeWritesThenRewritesTheLine()
    {
        EditFixture f(at(1996, 1, 31, 9, 0), at(1996, 3, 4, 17, 0));
        f.spin(0, 0, 1);
        f.form->close();
        QCOMPARE(f.lines.size(), 1);
        QCOMPARE(f.lines[0].date, std::optional<QDate>(QDate(1996, 2, 29)));
        // The entry's day is stored in a column of its own and has to follow the start when that
        // moves.
        QCOMPARE(f.stored("DateToday").toString(), QStringLiteral("1996-02-29"));
        QCOMPARE(f.stored("[Start Time]").toString(), QStringLiteral("1996-02-29 09:00:00"));
        // From 2/29 9:00 AM to 3/4 5:00 PM is 4 days and 8 hours, 104 hours; row, callback and box
        // must agree on it.
        QCOMPARE(f.stored("Hours").toDouble(), f.lines[0].hours.value());
        QCOMPARE(formats::hours(*f.lines[0].hours), f.box("Hours"));
    }

    void anotherEmployeeAndClientSaved()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        auto *employees = f.form->findChild<QComboBox *>(QStringLiteral("DBCombo1"));
        auto *clients = f.form->findChild<QComboBox *>(QStringLiteral("DBCombo2"));
        QVERIFY(!employees->isEditable() && !clients->isEditable());
        employees->setCurrentIndex(employees->findText(QStringLiteral("Baker, Bob")));
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the
        // user, so the test sends it itself.
        Q_EMIT employees->activated(employees->currentIndex());
        clients->setCurrentIndex(clients->findText(QStringLiteral("Beta")));
        Q_EMIT clients->activated(clients->currentIndex());
        f.form->findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
        f.form->close();
        QCOMPARE(f.stored("EmployeeID").toLongLong(), f.baker);
        QCOMPARE(f.stored("Client").toString(), QStringLiteral("Beta"));
        QCOMPARE(f.stored("Billable").toInt(), 1);
        QCOMPARE(f.lines.value(0).client, QStringLiteral("Beta"));
    }

    // A write the file refuses (another program, a read-only file) is
    // reported; the editor stays open with its values and the line as it was.
    void refusedWriteKeepsTheEditorOpen()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        // The trigger makes SQLite fail each UPDATE of Times while reading still works, so the
        // stored row can be checked after the failed write.
        f.db().write(QStringLiteral(
            "CREATE TRIGGER Refuse BEFORE UPDATE ON Times "
            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
        f.spin(3, 1, -1);
        f.env.dialogs.answer(Answer::Ok);
        f.form->close();
        QVERIFY(f.form->isVisible());
        // The callback must not run for a write that failed, or the list would show values the
        // file doesn't hold.
        QVERIFY(f.lines.isEmpty());
        const platform::MessageRequest report = f.env.dialogs.lastMessage();
        QCOMPARE(report.title, kStandardErrorTitle);
        QCOMPARE(report.icon, Icon::Critical);
        QCOMPARE(report.owner, f.form.get());
        // The box keeps the changed 1.48 while the row still has 1.5.
        QCOMPARE(f.box("Hours"), QStringLiteral("1.48"));
        QCOMPARE(f.stored("Hours").toDouble(), 1.5);

        // With the trigger gone the same close() succeeds without the step being made again, so
        // the failed attempt lost nothing.
        f.db().write(QStringLiteral("DROP TRIGGER Refuse"));
        f.form->close();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.stored("Hours").toDouble(), 1.48);
        QCOMPARE(f.lines.size(), 1);
    }

    void projectAndTaskSelectedOnFocus()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        for (const char *name : { "Text1_0", "Text1_1" }) {
            auto *box = f.form->findChild<QLineEdit *>(QString::fromLatin1(name));
            // Clears any selection left from opening the form, so that the one checked below comes
            // from the click.
            box->deselect();
            QTest::mouseClick(box, Qt::LeftButton);
            // A mouse click in a line edit places the cursor and drops the selection. The short
            // wait runs the events still queued, so a selection made after the click is seen.
            QTest::qWait(10);
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    void fileCloseAndHelp()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        QCOMPARE(testing::helpPageShownBy(*f.form), QStringLiteral("editor.html"));
        auto *close = f.form->findChild<QAction *>(QStringLiteral("FileClose"));
        QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        close->trigger();
        QVERIFY(!f.form->isVisible());
        // The menu's Close takes the same way as close(): the callback runs once, even with
        // nothing changed.
        QCOMPARE(f.lines.size(), 1);
    }

    // The start's and the end's boxes step by keys as their arrows do: Up and
    // Down as the right arrows (day, minute), PageUp and PageDown as the left
    // ones (month, hour). The entry runs from 1/10/96 9:00 AM to 2/12/96 10:30 AM.
    void keysStepTheFocusedBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hours");
        // The unchanged entry lasts 33 days and 1.5 hours, 793.50. A start one day later takes off
        // 24 hours: 769.50.
        QTest::newRow("start date, Up: a day later") << "Text1_2" << int(Qt::Key_Up) << "1/11/96"
                                                     << "769.50";
        // From 12/10/95 to 1/10/96 is 31 days, so 744 hours are added to 793.50.
        QTest::newRow("start date, PageDown: a month earlier")
            << "Text1_2" << int(Qt::Key_PageDown) << "12/10/95"
            << "1537.50";
        QTest::newRow("start time, Down: a minute earlier")
            << "Text2_0" << int(Qt::Key_Down) << "8:59 AM"
            << "793.52";
        QTest::newRow("start time, PageUp: an hour later")
            << "Text2_0" << int(Qt::Key_PageUp) << "10:00 AM"
            << "792.50";
        QTest::newRow("end date, Down: a day earlier")
            << "Text2_1" << int(Qt::Key_Down) << "2/11/96"
            << "769.50";
        // The step crosses February 29 of 1996, so it is 29 days long: 793.50 + 696 = 1489.50.
        QTest::newRow("end date, PageUp: a month later")
            << "Text2_1" << int(Qt::Key_PageUp) << "3/12/96"
            << "1489.50";
        // One minute is 0.0167 hours, which takes 793.50 to 793.52 after rounding.
        QTest::newRow("end time, Up: a minute later") << "Text2_2" << int(Qt::Key_Up) << "10:31 AM"
                                                      << "793.52";
        QTest::newRow("end time, PageDown: an hour earlier")
            << "Text2_2" << int(Qt::Key_PageDown) << "9:30 AM"
            << "792.50";
        // Left belongs to the cursor in the box and must not count as a step.
        QTest::newRow("start time, Left: nothing") << "Text2_0" << int(Qt::Key_Left) << "9:00 AM"
                                                   << "793.50";
    }
    void keysStepTheFocusedBox()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        EditFixture f(at(1996, 1, 10, 9, 0), at(1996, 2, 12, 10, 30));
        f.activate();
        f.form->findChild<QLineEdit *>(box)->setFocus();
        f.press(key);
        QTEST(f.form->findChild<QLineEdit *>(box)->text(), "shown");
        QTEST(f.box("Hours"), "hours");
        QVERIFY(f.env.dialogs.messages().isEmpty());
    }

    // Tab walks the start's and the end's boxes in reading order, after the
    // task; each is read by its caption and its value.
    void momentBoxesTakeTheFocusAndAreRead()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        f.activate();
        // Starts in the task's box, so that the first Tab should land on the first entry of the
        // table below.
        f.lineEdit("Text1_1")->setFocus();
        const struct {
            const char *name, *caption, *value;
        } boxes[]
            = { { "Text1_2", "Start Date", "9/18/96" }, { "Text2_0", "Start Time", "9:00 AM" },
                  { "Text2_1", "End Date", "9/18/96" }, { "Text2_2", "End Time", "10:30 AM" } };
        // The table's order is the expected tab order, since each round presses Tab once from
        // where the last one ended.
        for (const auto &expected : boxes) {
            f.press(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QCOMPARE(focused->objectName(), QLatin1String(expected.name));
            // Asks for what a screen reader would be given. The name has to be the caption,
            // because a line edit by itself has only its text to offer.
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(focused);
            QCOMPARE(read->text(QAccessible::Name), QLatin1String(expected.caption));
            QCOMPARE(read->text(QAccessible::Value), QLatin1String(expected.value));
        }
        f.press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Check1"));
    }

    // Esc closes without writing; with something changed it asks first.
    void escapeDiscards_data()
    {
        QTest::addColumn<QString>("change"); // none, step (the end a minute earlier), typing
        QTest::addColumn<int>("answer"); // to the question; -1: none asked
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing changed: closes, nothing asked") << "none" << -1 << true;
        QTest::newRow("a step, Yes: closes unsaved") << "step" << int(Answer::Yes) << true;
        QTest::newRow("typing, No: stays open") << "typing" << int(Answer::No) << false;
    }
    void escapeDiscards()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        // A stored 1.49 that Close would correct to the 1.50 shown.
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30), [](Database &db, qint64 id) {
            // Any write by Esc would replace the 1.49, so the check for it below notices one even
            // where nothing was typed or stepped.
            db.write(QStringLiteral("UPDATE Times SET Hours = 1.49 WHERE ID = ?"), { id });
        });
        f.activate();
        // The key goes to the project's box and not to the form itself, so Esc has to work from
        // inside a box.
        f.lineEdit("Text1_0")->setFocus();
        if (change == QLatin1String("step"))
            f.spin(3, 1, -1);
        else if (change == QLatin1String("typing")) {
            f.lineEdit("Text1_0")->selectAll();
            QTest::keyClicks(f.lineEdit("Text1_0"), QStringLiteral("Audit review"));
        }
        if (answer != -1)
            f.env.dialogs.answer(Answer(answer));
        f.press(Qt::Key_Escape);
        // One message if something was changed, none if not: the difference between the stored
        // 1.49 and the 1.50 shown doesn't count as a change.
        QCOMPARE(f.env.dialogs.messages().size(), answer == -1 ? 0 : 1);
        if (answer != -1)
            compareMessage(f.env.dialogs.lastMessage(),
                { EditForm::kDiscardQuestion, QStringLiteral("Tempolog"), Icon::Question,
                    Buttons::YesNo, Answer::No });
        QCOMPARE(!f.form->isVisible(), closed);
        QVERIFY(f.lines.isEmpty());
        // The step had moved the end to 10:29 AM in the form; the row must still have 10:30.
        QCOMPARE(f.stored("[End Time]").toString(), QStringLiteral("1996-09-18 10:30:00"));
        QCOMPARE(f.stored("Project").toString(), QStringLiteral("Audit"));
        QCOMPARE(f.stored("Hours").toDouble(), 1.49);
        if (!closed) { // the changes stay, and Close saves them
            f.form->close();
            QCOMPARE(f.stored("Project").toString(), QStringLiteral("Audit review"));
        }
    }

    // What the hours box shows is saved: a stored 0.01 for 9:00:50 to
    // 9:01:10 is one minute boundary, 0.02.
    void shownHoursSaved()
    {
        EditFixture f(
            at(1996, 9, 18, 9, 0, 50), at(1996, 9, 18, 9, 1, 10), [](Database &db, qint64 id) {
                db.write(QStringLiteral("UPDATE Times SET Hours = 0.01 WHERE ID = ?"), { id });
            });
        // The 20 seconds themselves would round to 0.01. Counted from minute 9:00 to minute 9:01
        // they are 1/60 of an hour, 0.02.
        QCOMPARE(f.box("Hours"), QStringLiteral("0.02"));
        f.form->close();
        QCOMPARE(f.stored("Hours").toDouble(), 0.02);
        QCOMPARE(f.lines.value(0).hours, std::optional<double>(0.02));
    }

    // New York's clocks go forward on 3/14/27 at 2:00 AM to 3:00 AM and back
    // on 11/7/27 at 2:00 AM to 1:00 AM. Steps move the wall clock; a time the
    // clocks skip is moved past the gap in the step's direction; nothing is
    // written empty, and the hours saved are the hours shown.
    void clockChanges_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("shown"); // the moved moment's time box
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("stored"); // the moved moment
        // 1:30 plus an hour is 2:30, which doesn't exist that day, so the step goes on to 3:30.
        // Half an hour is left to 4:00.
        QTest::newRow("spring: start hour up into the gap")
            << at(2027, 3, 14, 1, 30) << at(2027, 3, 14, 4, 0) << 1 << 0 << 1 << "3:30 AM"
            << "0.50"
            << "2027-03-14 03:30:00";
        QTest::newRow("spring: start minute up onto the change")
            << at(2027, 3, 14, 1, 59) << at(2027, 3, 14, 4, 0) << 1 << 1 << 1 << "3:00 AM"
            << "1.00"
            << "2027-03-14 03:00:00";
        // The day before has a 2:30 AM but the 14th has none, so a step of the date changes the
        // time box too.
        QTest::newRow("spring: start day up into the gap")
            << at(2027, 3, 13, 2, 30) << at(2027, 3, 14, 5, 0) << 0 << 1 << 1 << "3:30 AM"
            << "1.50"
            << "2027-03-14 03:30:00";
        // Going down, 2:15 is passed in the other direction, to 1:15, a quarter of an hour after
        // the start.
        QTest::newRow("spring: end hour down into the gap")
            << at(2027, 3, 14, 1, 0) << at(2027, 3, 14, 3, 15) << 3 << 0 << -1 << "1:15 AM"
            << "0.25"
            << "2027-03-14 01:15:00";
        // Of the two 1:30s, the first, as a stored 1:30 reads.
        QTest::newRow("fall: start hour up into the repeated hour")
            << at(2027, 11, 7, 0, 30) << at(2027, 11, 7, 3, 0) << 1 << 0 << 1 << "1:30 AM"
            << "2.50"
            << "2027-11-07 01:30:00";
        // From midnight to the first 1:30 is 1.50 hours; the second 1:30 would give 2.50.
        QTest::newRow("fall: end hour down into the repeated hour")
            << at(2027, 11, 7, 0, 0) << at(2027, 11, 7, 2, 30) << 3 << 0 << -1 << "1:30 AM"
            << "1.50"
            << "2027-11-07 01:30:00";
    }
    // Checks each step four times: in the boxes, in the row after close(), in the entry given to
    // the callback, and in a new editor.
    void clockChanges()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, group);
        QFETCH(int, index);
        QFETCH(int, direction);
        QFETCH(QString, hours);
        EditFixture f(start, end);
        f.spin(group, index, direction);
        // Groups 0 and 1 step the start's date and time, 2 and 3 the end's.
        const bool movesStart = group < 2;
        QTEST(f.box(movesStart ? "Text2_0" : "Text2_2"), "shown");
        QCOMPARE(f.box("Hours"), hours);
        QVERIFY(f.env.dialogs.messages().isEmpty());
        f.form->close();
        QTEST(f.stored(movesStart ? "[Start Time]" : "[End Time]").toString(), "stored");
        QCOMPARE(formats::hours(f.stored("Hours").toDouble()), hours);
        // Missing hours turn into -1, which matches no expected value, so the comparison fails
        // instead of reading an empty optional.
        QCOMPARE(formats::hours(f.lines.value(0).hours.value_or(-1)), hours);
        // Read again, the moment and the hours are the ones saved.
        const EditForm again(*f.context, f.id, [](const std::optional<HoursEntry> &) {});
        // The second form is never shown; its boxes are filled on construction from the row just
        // written.
        QTEST(
            again.findChild<QLineEdit *>(QLatin1String(movesStart ? "Text2_0" : "Text2_2"))->text(),
            "shown");
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("Hours"))->text(), hours);
    }

    // Entries written at the clocks' changes show as written: one inside the
    // hour skipped (a clock not yet moved on) counts from the offset before
    // the change; a 1:30 of the night the clocks go back is the first 1:30.
    // Closing keeps them as written.
    void entriesAtTheClockChanges_data()
    {
        // The moments are texts, because a local QDateTime can't be relied on to keep a skipped
        // 2:30 as it is.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("startShown");
        QTest::addColumn<QString>("endShown");
        QTest::addColumn<QString>("hours");
        // 2:30 before the change is 3:30 after it.
        QTest::newRow("start in the skipped hour") << "2027-03-14 02:30:00"
                                                   << "2027-03-14 04:00:00"
                                                   << "2:30 AM"
                                                   << "4:00 AM"
                                                   << "0.50";
        // By the clock not yet moved on, 1:00 to 2:15 is simply 1.25 hours.
        QTest::newRow("end in the skipped hour") << "2027-03-14 01:00:00"
                                                 << "2027-03-14 02:15:00"
                                                 << "1:00 AM"
                                                 << "2:15 AM"
                                                 << "1.25";
        QTest::newRow("end in the repeated hour") << "2027-11-07 00:30:00"
                                                  << "2027-11-07 01:30:00"
                                                  << "12:30 AM"
                                                  << "1:30 AM"
                                                  << "1.00";
        // The clock shows two hours between 12:30 and 2:30, but the hour from 1:00 to 2:00 passes
        // twice, which makes three.
        QTest::newRow("over the repeated hour") << "2027-11-07 00:30:00"
                                                << "2027-11-07 02:30:00"
                                                << "12:30 AM"
                                                << "2:30 AM"
                                                << "3.00";
    }
    void entriesAtTheClockChanges()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        // The fixture starts from an ordinary January morning, and the row is then overwritten
        // with the exact texts. The day is changed with them so that it still matches the start.
        EditFixture f(at(2027, 1, 4, 9, 0), at(2027, 1, 4, 10, 0), [&](Database &db, qint64 id) {
            db.write(QStringLiteral("UPDATE Times SET [Start Time] = ?, [End Time] = ?, "
                                    "DateToday = ? WHERE ID = ?"),
                { start, end, start.left(10), id });
        });
        QTEST(f.box("Text2_0"), "startShown");
        QTEST(f.box("Text2_2"), "endShown");
        QTEST(f.box("Hours"), "hours");
        f.form->close();
        // Opening and closing must not turn the skipped 2:30 into 3:30: the texts come back as
        // they were, and only the hours are worked out anew.
        QCOMPARE(f.stored("[Start Time]").toString(), start);
        QCOMPARE(f.stored("[End Time]").toString(), end);
        QTEST(formats::hours(f.stored("Hours").toDouble()), "hours");
    }
};

QTEST_MAIN(TestEditForm)
#include "tst_editform.moc"
