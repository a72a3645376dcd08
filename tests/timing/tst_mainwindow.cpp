/*
 * Drives the main window from outside, with clicks, keys, mouse moves and menu actions, and
 * compares what it shows, stores and opens. MainWindowFixture seeds a database, writes the
 * settings, then loads and shows the window; the order matters because the load depends on both.
 * Child windows and message boxes hold up the click that opens them, so a test sets its watcher or
 * queues its answer first, records what it sees while the child is open, and compares after the
 * click returns. Many tests are tables, with the rows in the _data slot of the same name.
 */
#include "alarms/ui/AlarmForm.h"
#include "alarms/ui/AlarmPopup.h"
#include "alarms/ui/AlarmSwitch.h"
#include "data/Database.h"
#include "data/TimesTable.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Window.h"
#include "reference/ui/Client.h"
#include "shell/ui/AboutForm.h"
#include "support/LoadContext.h"
#include "support/MainWindowControls.h"
#include "support/ModalWindows.h"
#include "support/ObservingDialogs.h"
#include "support/Seed.h"
#include "timing/ui/TimerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::control;
using testing::TestEnvironment;
using testing::ui;

namespace {

const QString kOnTop = QStringLiteral("OnTop");
// The day before the one the test clock shows, so the seeded rows are yesterday's and a row on the
// next day is later than all of them.
const QDate kDay(2026, 12, 17);

using testing::addEmployee;

// Derives the task from the project, so "Launch" gives "Launch task", and the date from the start.
// The hours are taken as given and not worked out from the two times.
TimeEntry entry(std::optional<qint64> employee, const QString &client, const QString &project,
    const QDateTime &start, const QDateTime &end, std::optional<double> hours, bool billable)
{
    TimeEntry e;
    e.employeeId = employee;
    e.client = client;
    e.project = project;
    e.task = project + QStringLiteral(" task");
    e.dateToday = start.date();
    e.start = start;
    e.end = end;
    e.hours = hours;
    e.billable = billable;
    return e;
}

// Delivers the move straight to the widget, with no button held, wherever the real pointer is. The
// position is in the widget's own coordinates.
void sendMouseMove(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// An enter event carries its point three times, relative to the widget, to its window and to the
// screen, so the centre is mapped for each.
void sendEnter(QWidget *widget)
{
    const QPoint pos = widget->rect().center();
    QEnterEvent enter(pos, widget->mapTo(widget->window(), pos), widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &enter);
}

} // namespace

// The main window after its load on a database with three employees, three
// clients and their entries, shown and exposed.
class MainWindowFixture {
public:
    using Seed = std::function<void(Database &)>;

    explicit MainWindowFixture(
        const Seed &seed = seedStandard, const QString &onTop = QStringLiteral("False"))
        : dialogs(env.dialogs)
    {
        {
            // The inner block ends the life of this database object before the window loads its
            // data.
            const auto db = env.createDatabase();
            seed(*db);
        }
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        env.settings.write(QStringLiteral("DataDir"), env.dataDirectory());
        env.settings.write(kOnTop, onTop);
        // The context gets the observing dialogs, not the fake ones directly, so that a test can
        // look at the window through onMessage while a message is being asked.
        context = testing::contextBeforeLoad(env, dialogs);
        form = std::make_unique<TimerForm>(*context);
        form->load();
        form->show();
        // Only a warning, as a constructor cannot fail a test with QVERIFY. Tests that send
        // shortcuts wait for the active window themselves.
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not exposed");
    }

    // Anne Smith and Carl Adams have entries; the latest row is Bob Jones's.
    static void seedStandard(Database &db)
    {
        // The first employee in a new database, counted on as number 1 by
        // unusualLatestRowsAreShown, where 99 stands for an employee who does not exist.
        const qint64 anne = addEmployee(db, QStringLiteral("Smith"), QStringLiteral("Anne"));
        const qint64 bob = addEmployee(db, QStringLiteral("Jones"), QStringLiteral("Bob"));
        const qint64 carl = addEmployee(db, QStringLiteral("Adams"), QStringLiteral("Carl"));
        // Out of order and in mixed case on purpose: a plain comparison of characters would put
        // "acme" after "Zeta Corp", and listsAreInOrder expects it first.
        for (const char *client : { "Zeta Corp", "acme", "Beta" })
            db.write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)"),
                { QString::fromLatin1(client) });
        TimesTable::insert(db,
            entry(anne, QStringLiteral("acme"), QStringLiteral("Audit"),
                QDateTime(kDay, QTime(8, 0)), QDateTime(kDay, QTime(9, 0)), 1.0, false));
        TimesTable::insert(db,
            entry(bob, QStringLiteral("Zeta Corp"), QStringLiteral("Old"),
                QDateTime(kDay, QTime(9, 0)), QDateTime(kDay, QTime(10, 0)), 1.0, false));
        // The latest by its times, but not the last one inserted. Its 50 minutes are 0.8333 hours,
        // shown as 0.83.
        TimesTable::insert(db,
            entry(bob, QStringLiteral("Beta"), QStringLiteral("Launch"),
                QDateTime(kDay, QTime(16, 50)), QDateTime(kDay, QTime(17, 40)), 50.0 / 60.0, true));
        // Inserted after Bob's row but over by noon, so a load that went by the order of insertion
        // would show Carl and fail.
        TimesTable::insert(db,
            entry(carl, QStringLiteral("acme"), QStringLiteral("Review"),
                QDateTime(kDay, QTime(11, 0)), QDateTime(kDay, QTime(12, 0)), 1.0, false));
    }

    // Panel 1 of the status bar holds the hint; the tests use panel 2 for the alarm and panel 4
    // for the date.
    QString hint() const { return ui(*form).statusBar->panelText(1); }
    QWidget *surface() const { return form->findChild<QWidget *>(QStringLiteral("Surface")); }
    bool isTopmost() const { return form->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    QStringList items(const QComboBox *combo) const
    {
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result.append(combo->itemText(i));
        return result;
    }
    // Press and release are sent apart, each to the centre of its own panel, so that a test can
    // let go over another panel than the one pressed.
    void clickBar(Qt::MouseButton button, int pressPanel, int releasePanel)
    {
        QTest::mousePress(
            ui(*form).statusBar, button, {}, ui(*form).statusBar->panelRect(pressPanel).center());
        QTest::mouseRelease(
            ui(*form).statusBar, button, {}, ui(*form).statusBar->panelRect(releasePanel).center());
    }

    // The order of these four counts. The dialogs wrap those of env, the context is built from
    // both, and the window from the context; they are destroyed in reverse, the window first.
    TestEnvironment env;
    testing::ObservingDialogs dialogs;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<TimerForm> form;
};

class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void latestRowIsShown()
    {
        MainWindowFixture f;
        QVERIFY(f.env.dialogs.messages().isEmpty());
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Tempolog 96"));
        QCOMPARE(ui(*f.form).employeeList->currentText(), QStringLiteral("Jones, Bob"));
        QCOMPARE(ui(*f.form).clientList->currentText(), QStringLiteral("Beta"));
        QCOMPARE(ui(*f.form).project->text(), QStringLiteral("Launch"));
        QCOMPARE(ui(*f.form).task->text(), QStringLiteral("Launch task"));
        QCOMPARE(ui(*f.form).startTime->text(), QStringLiteral("4:50 PM"));
        QCOMPARE(ui(*f.form).endTime->text(), QStringLiteral("5:40 PM"));
        QCOMPARE(ui(*f.form).hours->text(), QStringLiteral("0.83"));
        QCOMPARE(ui(*f.form).dateToday->text(), QStringLiteral("12/17/26"));
        QVERIFY(ui(*f.form).billable->isChecked());
        // The latest row is only displayed: loading it does not start a task.
        QVERIFY(!f.form->isRunning());
        QCOMPARE(ui(*f.form).statusBar->panelText(2), QStringLiteral("Alarm: Off"));
        QCOMPARE(f.hint(), QString());
    }

    // One form of date in the main window's box and its status bar: the
    // system's own under C, the locale's short form elsewhere.
    void datesByLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("shown"); // DateToday (the 17th), the date panel (today)
        QTest::newRow("C") << QLocale::c() << QStringList { "12/17/26", "12/18/26" };
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates)
                                       << QStringList { "12/17/26", "12/18/26" };
        QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                        << QStringList { "17/12/26", "18/12/26" };
    }

    void datesByLocale()
    {
        QFETCH(QLocale, locale);
        // Set before the fixture is built, so that the window loads its date under this locale.
        QLocale::setDefault(locale);
        // QTEST leaves the function when it fails, so a guard puts the C locale back for the tests
        // that follow.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        MainWindowFixture f;
        ui(*f.form).statusBar->refreshClock();
        QTEST((QStringList { ui(*f.form).dateToday->text(), ui(*f.form).statusBar->panelText(4) }),
            "shown");
    }

    void unusualLatestRowsAreShown_data()
    {
        QTest::addColumn<bool>("employeeExists");
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QStringList>("shown"); // StartTime, EndTime, DateToday
        QTest::newRow("employee deleted") << false << true << QTime(9, 5) << QTime(11, 0)
                                          << QStringList { "9:05 AM", "11:00 AM", "12/18/26" };
        // Just after midnight and noon are where a 12-hour clock goes wrong: 0:05 is 12:05 AM, and
        // 12:00 is 12:00 PM.
        QTest::newRow("no date") << true << false << QTime(0, 5) << QTime(12, 0)
                                 << QStringList { "12:05 AM", "12:00 PM", "" };
        QTest::newRow("deleted and no date") << false << false << QTime(0, 0) << QTime(23, 59)
                                             << QStringList { "12:00 AM", "11:59 PM", "" };
    }

    void unusualLatestRowsAreShown()
    {
        QFETCH(bool, employeeExists);
        QFETCH(bool, hasDate);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QStringList, shown);
        MainWindowFixture f([&](Database &db) {
            MainWindowFixture::seedStandard(db);
            // Dated one day after the standard rows, so this row is the latest whatever its times
            // are, even 12:00 AM.
            TimeEntry e
                = entry(employeeExists ? 1 : 99, QStringLiteral("acme"), QStringLiteral("Late"),
                    QDateTime(kDay.addDays(1), start), QDateTime(kDay.addDays(1), end), 2.5, true);
            // Only the date column is emptied. Start and end keep their full date, so the row
            // stays the latest and its times are still shown.
            if (!hasDate)
                e.dateToday.reset();
            TimesTable::insert(db, e);
        });
        QVERIFY(f.env.dialogs.messages().isEmpty());
        QCOMPARE(ui(*f.form).employeeList->currentIndex() >= 0, employeeExists);
        if (!employeeExists) {
            // Without the employee there is nothing to choose in the list and the project stays
            // empty, although the row says "Late". The times, the hours and the tick are still
            // taken from the row.
            QCOMPARE(ui(*f.form).employeeList->currentText(), QString());
            QCOMPARE(ui(*f.form).project->text(), QString());
        }
        QCOMPARE((QStringList { ui(*f.form).startTime->text(), ui(*f.form).endTime->text(),
                     ui(*f.form).dateToday->text() }),
            shown);
        QCOMPARE(ui(*f.form).hours->text(), QStringLiteral("2.50"));
        QVERIFY(ui(*f.form).billable->isChecked());
    }

    void listsAreInOrder()
    {
        MainWindowFixture f;
        // By last name, which is not the order in which they were seeded.
        QCOMPARE(f.items(ui(*f.form).employeeList),
            (QStringList { "Adams, Carl", "Jones, Bob", "Smith, Anne" }));
        QCOMPARE(f.items(ui(*f.form).clientList), (QStringList { "acme", "Beta", "Zeta Corp" }));
    }

    void floatMenuItemToggles()
    {
        MainWindowFixture f;
        QVERIFY(!f.isTopmost());
        QVERIFY(!ui(*f.form).onTop->isChecked());

        ui(*f.form).onTop->trigger();
        QVERIFY(f.isTopmost());
        QVERIFY(ui(*f.form).onTop->isChecked());
        // Qt hides a widget when its window flags are set anew, so the window has to be shown
        // again after the switch; this is checked in both directions.
        QVERIFY(f.form->isVisible());
        // Nothing is stored until the window closes.
        QCOMPARE(f.env.settings.read(kOnTop).text(), QStringLiteral("False"));

        ui(*f.form).onTop->trigger();
        QVERIFY(!f.isTopmost());
        QVERIFY(!ui(*f.form).onTop->isChecked());
        QVERIFY(f.form->isVisible());
    }

    void onTopIsStoredOnCloseAndRestored_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QString>("stored");
        // Each row gives the stored value, how often the menu item is triggered, and the value
        // expected after the close. One trigger turns the start value round, none leaves it.
        QTest::newRow("switched on") << "False" << 1 << "True";
        QTest::newRow("left off") << "False" << 0 << "False";
        QTest::newRow("switched off") << "True" << 1 << "False";
        QTest::newRow("left on") << "True" << 0 << "True";
    }

    void onTopIsStoredOnCloseAndRestored()
    {
        QFETCH(QString, before);
        QFETCH(int, toggles);
        QFETCH(QString, stored);
        MainWindowFixture f(MainWindowFixture::seedStandard, before);
        QCOMPARE(f.isTopmost(), before == QLatin1String("True"));
        QCOMPARE(ui(*f.form).onTop->isChecked(), before == QLatin1String("True"));
        for (int i = 0; i < toggles; ++i)
            ui(*f.form).onTop->trigger();

        // Closing is what writes the setting; no task runs, so no question stands in the way.
        QVERIFY(f.form->close());
        QCOMPARE(f.env.settings.read(kOnTop).text(), stored);

        // A second window on the same settings stands for the next start of the program. It is
        // loaded but not shown, since the tick and the flag are there after the load.
        const auto context = testing::contextBeforeLoad(f.env);
        TimerForm next(*context);
        next.load();
        QCOMPARE(ui(next).onTop->isChecked(), stored == QLatin1String("True"));
        QCOMPARE(
            next.windowFlags().testFlag(Qt::WindowStaysOnTopHint), stored == QLatin1String("True"));
    }

    // How the child window ends: "Close" (the client list's or the report
    // options' Close command), "close box", "Esc".
    void onTopIsGivenUpForChildWindows_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("givenUp");
        QTest::addColumn<bool>("takenBack");
        // Every way of closing gives On Top back.
        QTest::newRow("Clients, Close") << 1 << true << "Close" << true << true;
        QTest::newRow("Clients, close box") << 1 << true << "close box" << true << true;
        QTest::newRow("Clients, Esc") << 1 << true << "Esc" << true << true;
        QTest::newRow("Hours, Close") << 2 << true << "Close" << true << true;
        QTest::newRow("Hours, close box") << 2 << true << "close box" << true << true;
        QTest::newRow("Hours, Esc") << 2 << true << "Esc" << true << true;
        // The employee window leaves On Top alone: nothing is given up, so nothing has to be taken
        // back.
        QTest::newRow("Employees") << 4 << true << "close box" << false << false;
        // With On Top off there is nothing to give up, and the pending mark must not be set, or
        // closing the child would switch On Top on.
        QTest::newRow("Clients, not on top") << 1 << false << "Close" << false << false;
        QTest::newRow("Hours, not on top") << 2 << false << "Close" << false << false;
    }

    void onTopIsGivenUpForChildWindows()
    {
        QFETCH(int, button);
        QFETCH(bool, onTop);
        QFETCH(QString, ending);
        QFETCH(bool, givenUp);
        QFETCH(bool, takenBack);
        MainWindowFixture f(MainWindowFixture::seedStandard, onTop ? "True" : "False");
        // Stays empty if no child window opens, so the QVERIFY after the click tells a missing
        // window apart from wrong values.
        std::optional<QList<bool>> meanwhile; // pending, ticked, topmost while the child is open
        auto look = [&] {
            meanwhile
                = { f.context->state.onTopPending, ui(*f.form).onTop->isChecked(), f.isTopmost() };
        };
        // Set up before the click, because the click returns only once the child is closed. The
        // look comes first inside, while the child is still open.
        testing::onModal<QWidget>(this, [&](QWidget *child) {
            look();
            if (ending == QLatin1String("Esc"))
                QTest::keyClick(child->windowHandle(), Qt::Key_Escape); // to the focused control
            else if (ending != QLatin1String("Close"))
                child->close();
            else if (auto *close = child->findChild<QPushButton *>(QStringLiteral("Command1")))
                close->click(); // the report options' Close
            else
                control<QPushButton>(*child, QStringLiteral("SSCommand1_3"))->click(); // Close
        });

        ui(*f.form).button(button)->click();

        QVERIFY(meanwhile);
        // For Clients with On Top set this is pending, not ticked, not topmost; for Employees it
        // is not pending, ticked and topmost.
        QCOMPARE(*meanwhile, (QList<bool> { givenUp, onTop && !givenUp, onTop && !givenUp }));
        const bool stillOnTop = onTop && (!givenUp || takenBack);
        // The mark has to be gone once On Top is back; left set, a later restoreOnTop() would
        // switch the window to the top again against the user's choice.
        QCOMPARE(f.context->state.onTopPending, givenUp && !takenBack);
        QCOMPARE(ui(*f.form).onTop->isChecked(), stillOnTop);
        QCOMPARE(f.isTopmost(), stillOnTop);
        QVERIFY(!QApplication::overrideCursor());
        if (button == 1) { // the client stays chosen: a running task's Stop saves it
            QCOMPARE(f.context->state.currentClientName, QStringLiteral("Beta"));
            QCOMPARE(ui(*f.form).clientList->currentText(), QStringLiteral("Beta"));
        }
        QVERIFY(f.env.dialogs.messages().isEmpty());
    }

    // How the click's window or box is closed: a modal window from its close
    // box, a message box with the answer that leaves the program running.
    void busyPointerIsOverTheMainWindowOnly_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("modalWindow");
        QTest::addColumn<bool>("busyMeanwhile"); // over the main window
        QTest::newRow("Clients") << 1 << true << true;
        QTest::newRow("Hours") << 2 << true << true;
        QTest::newRow("Exit while a task runs, answered No") << 3 << false << true;
        // The employee window comes up with the normal pointer back.
        QTest::newRow("Employees") << 4 << true << false;
    }

    void busyPointerIsOverTheMainWindowOnly()
    {
        QFETCH(int, button);
        QFETCH(bool, modalWindow);
        QFETCH(bool, busyMeanwhile);
        MainWindowFixture f;
        if (button == 3)
            f.form->startStop(); // a running task, so that Exit asks
        // Two separate readings: the window's own pointer, and the override that Qt applies to the
        // whole program. An override would show the busy pointer over the child window as well.
        std::optional<QList<bool>> meanwhile; // main window busy, every window busy
        auto look = [&] {
            meanwhile = { f.form->cursor().shape() == Qt::WaitCursor,
                QApplication::overrideCursor() != nullptr };
        };
        if (modalWindow) {
            testing::onModal<QWidget>(this, [&](QWidget *child) {
                look();
                child->close();
            });
        } else {
            // A message box is answered by the fake dialogs and never becomes a modal window, so
            // the look is taken from the observer instead of onModal.
            f.dialogs.onMessage = [&](const platform::MessageRequest &) { look(); };
            f.env.dialogs.answer(button == 3 ? Answer::No : Answer::Ok);
        }

        ui(*f.form).button(button)->click();

        QVERIFY(meanwhile);
        // The second value is false in each row: the busy pointer is set on the main window alone,
        // never for the whole program.
        QCOMPARE(*meanwhile, (QList<bool> { busyMeanwhile, false }));
        // Checked after the child or box is gone, No to Exit included: the program goes on, so the
        // normal pointer must be back.
        QCOMPARE(f.form->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!QApplication::overrideCursor());
    }

    void menuShortcutsWinOverTheBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens"); // the window's class
        // Two boxes with three keys each, six rows in all. In a text box these keys can have a
        // meaning of their own, such as Ctrl+C for copy and Ctrl+A for select all.
        for (const char *box : { "Project", "Task" }) {
            QTest::addRow("%s, Ctrl+C", box) << box << int(Qt::Key_C) << "tempolog::Client";
            QTest::addRow("%s, Ctrl+E", box) << box << int(Qt::Key_E) << "tempolog::EmployeeForm";
            QTest::addRow("%s, Ctrl+A", box) << box << int(Qt::Key_A) << "tempolog::AlarmForm";
        }
    }

    void menuShortcutsWinOverTheBoxes()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, opens);
        MainWindowFixture f;
        // Qt runs a window's shortcuts only while that window is active, so without this wait the
        // key could go to the box alone.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        auto *edit = control<QLineEdit>(*f.form, box);
        edit->setFocus();
        edit->selectAll();
        const QString typed = edit->text();
        QString opened;
        // Tied to the fixture's window: where no window opens (a note), the
        // watch must not outlive this row and its locals.
        testing::onModal<QWidget>(f.form.get(), [&](QWidget *child) {
            opened = QString::fromLatin1(child->metaObject()->className());
            child->close();
        });
        // A message in place of the window is recorded too, so a failing comparison prints its
        // text and not just an empty string.
        f.dialogs.onMessage = [&](const platform::MessageRequest &m) { opened = m.text; };
        f.env.dialogs.answer(Answer::Ok);

        QTest::keyClick(edit, Qt::Key(key), Qt::ControlModifier);
        // The alarm editor is not modal, so onModal does not see it; it is looked up after the key
        // instead, and only counts when visible.
        if (QWidget *editor = f.form->alarmSwitch().editor(); editor && editor->isVisible())
            opened = QString::fromLatin1(editor->metaObject()->className()); // modeless
        QTRY_COMPARE(opened, opens);
        QCOMPARE(edit->text(), typed); // not cut, moved or selected by the box
    }

    void restoreOnTopTakesBackWhatWasGivenUp()
    {
        MainWindowFixture f;
        f.form->restoreOnTop(); // nothing given up: nothing happens
        QVERIFY(!f.isTopmost());
        QVERIFY(!ui(*f.form).onTop->isChecked());

        // Set by hand, as if a child window had made the main window give up On Top, to try the
        // way back without opening one.
        f.context->state.onTopPending = true;
        f.form->restoreOnTop();
        QVERIFY(f.isTopmost());
        QVERIFY(ui(*f.form).onTop->isChecked());
        // Clearing the mark is part of taking On Top back, so that a further call finds nothing to
        // do, like the first one above.
        QVERIFY(!f.context->state.onTopPending);
        QVERIFY(f.form->isVisible());
    }

    void buttonHints_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("hint");
        // The place in the array is the button's number as used by button(i), so the order here
        // must follow the buttons.
        const char *hints[5]
            = { "Start/Stop Timer", "Edit Clients", "View Reports", "Exit", "Edit Employees" };
        // Each button gets its hint in two ways, by a move over it and by the pointer entering it,
        // which makes ten rows.
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("button %d, move", i) << i << false << hints[i];
            QTest::addRow("button %d, enter", i) << i << true << hints[i];
        }
    }

    void buttonHints()
    {
        QFETCH(int, button);
        QFETCH(bool, enter);
        QFETCH(QString, hint);
        MainWindowFixture f;
        QPushButton *target = ui(*f.form).button(button);
        if (enter)
            sendEnter(target);
        else
            sendMouseMove(target, target->rect().center());
        QCOMPARE(f.hint(), hint);
    }

    void backgroundEmptiesTheHint()
    {
        MainWindowFixture f;
        // Puts a hint in the panel first; otherwise an empty panel at the end would prove nothing.
        sendMouseMove(ui(*f.form).button(2), QPoint(3, 3));
        QCOMPARE(f.hint(), QStringLiteral("View Reports"));
        QWidget *surface = f.surface();
        QVERIFY(surface);
        // Makes sure that the point is bare background. If a control were moved there, the test
        // would fail here and not at the hint.
        QVERIFY(!surface->childAt(QPoint(2, 2)));
        sendMouseMove(surface, QPoint(2, 2));
        QCOMPARE(f.hint(), QString());
    }

    void listsAndBoxesKeepTheHint()
    {
        MainWindowFixture f;
        // This hint has to outlast all the moves below, unlike a move over bare background, which
        // empties it.
        sendEnter(ui(*f.form).button(0));
        const QList<QWidget *> others = { ui(*f.form).employeeList, ui(*f.form).clientList,
            ui(*f.form).project, ui(*f.form).task, ui(*f.form).startTime, ui(*f.form).endTime,
            ui(*f.form).hours, ui(*f.form).dateToday, ui(*f.form).billable,
            control<QLabel>(*f.form, "Label4"), control<QLabel>(*f.form, "ClientLabel") };
        for (QWidget *w : others) {
            // Sent twice for each control: first to the control itself, then to the surface at the
            // same place. The surface must tell by position that a control lies there and leave
            // the hint alone.
            sendMouseMove(w, w->rect().center());
            QCOMPARE(f.hint(), QStringLiteral("Start/Stop Timer"));
            // A disabled box passes the move to the surface below it.
            sendMouseMove(f.surface(), w->geometry().center());
            QCOMPARE(f.hint(), QStringLiteral("Start/Stop Timer"));
        }
    }

    void statusBarHint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("hint");
        const QString options = QStringLiteral("Right-click for options");
        // The area is 1920 to 2820 across and 0 to 240 down, in twips, with the edges included.
        // One twip outside, at 1919, 2821 or 241, the hint is empty.
        QTest::newRow("left edge") << 1920 << 0 << options;
        QTest::newRow("right edge") << 2820 << 240 << options;
        QTest::newRow("middle") << 2400 << 120 << options;
        QTest::newRow("left of it") << 1919 << 100 << "";
        QTest::newRow("right of it") << 2821 << 100 << "";
        QTest::newRow("below it") << 2400 << 241 << "";
        QTest::newRow("over panel 1") << 300 << 100 << "";
    }

    void statusBarHint()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, hint);
        MainWindowFixture f;
        // Starts from the hint "Exit", so the rows that expect an empty text show that it was
        // removed and not merely never set.
        sendEnter(ui(*f.form).button(3));
        // The signal is emitted directly, because steps of one twip are finer than a pixel and no
        // real mouse move could hit 1919 and 1920 apart.
        Q_EMIT ui(*f.form).statusBar->mouseMovedTwips(x, y);
        QCOMPARE(f.hint(), hint);
    }

    void statusBarHintFromTheMouse()
    {
        MainWindowFixture f;
        platform::PanelStatusBar *bar = ui(*f.form).statusBar;
        // The same check by way of a real event, with the conversion from pixels to twips
        // included. At 96 dpi, 15 twips to the pixel, this point is (160, 4).
        const QPoint over(platform::twipsToPixelsX(2400), platform::twipsToPixelsY(60));
        sendMouseMove(bar, over);
        QCOMPARE(f.hint(), QStringLiteral("Right-click for options"));
        // Panel 1 lies outside the area, so moving there takes the hint away again.
        sendMouseMove(bar, bar->panelRect(1).center());
        QCOMPARE(f.hint(), QString());
    }

    void rightClickOnPanel2OpensThePopup()
    {
        MainWindowFixture f;
        TimerForm &form = *f.form;
        const QPoint press = ui(form).statusBar->panelRect(2).center();

        f.clickBar(Qt::RightButton, 2, 2);

        // The button is numbered 1 for left, 2 for right and 4 for middle, and the position is
        // kept in twips relative to the bar.
        QCOMPARE(form.lastBarPress().button, 2);
        QCOMPARE(form.lastBarPress().x, platform::pixelsToTwipsX(press.x()));
        QCOMPARE(form.lastBarPress().y, platform::pixelsToTwipsY(press.y()));
        AlarmPopup *popup = form.alarmPopup();
        QVERIFY(popup);
        // The popup does not hold up the click: clickBar() has returned and the menu is still
        // open, so its place can be compared.
        QVERIFY(control<QMenu>(form, "MenuPopup")->isVisible());
        // The press, the window's outer corner and the bar's place in it, in twips;
        // then whole pixels with the remainder dropped, and the fixed offsets.
        const QRect bar = ui(form).statusBar->geometry();
        const int xTwips = form.lastBarPress().x
            + platform::pixelsToTwipsX(form.frameGeometry().x())
            + platform::pixelsToTwipsX(bar.x());
        const int yTwips = form.lastBarPress().y
            + platform::pixelsToTwipsY(form.frameGeometry().y()) + platform::pixelsToTwipsY(bar.y())
            + platform::pixelsToTwipsY(bar.height());
        // Whole-number division drops the rest before the offset is added. At 15 twips to the
        // pixel, 3010 twips give 200, and with the offset 205. Rounding instead could miss by a
        // pixel.
        const QPoint expected(
            xTwips / platform::twipsPerPixelX() + 5, yTwips / platform::twipsPerPixelY() + 25);
        // Compares the position worked out by the window and then the place where the menu really
        // is, so that a shift between the two shows up.
        QCOMPARE(form.alarmPopupPosition(), expected);
        QCOMPARE(control<QMenu>(form, "MenuPopup")->pos(), expected);
        // An open popup would stay the program's active one and could take input meant for a later
        // test.
        control<QMenu>(form, "MenuPopup")->close();
    }

    // The popup goes with the window; nothing of the gone window is called
    // (a sanitizer build reports a call into a window being destroyed).
    void windowClosedWhileItsAlarmPopupLives()
    {
        // Opens the popup and leaves it open, so that the window is destroyed while the popup is
        // still in use.
        MainWindowFixture f;
        f.clickBar(Qt::RightButton, 2, 2);
        // A QPointer turns null when its object is destroyed, which is how the test sees that the
        // popup went with the window.
        const QPointer<AlarmPopup> popup = f.form->alarmPopup();
        QVERIFY(popup);
        f.form.reset();
        QVERIFY(!popup);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void otherBarClicksDoNothing_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("pressPanel");
        QTest::addColumn<int>("releasePanel");
        QTest::addColumn<int>("lastButton");
        QTest::newRow("left-click on panel 2") << int(Qt::LeftButton) << 2 << 2 << 1;
        // The last column is the number kept in lastBarPress(), where the middle button is 4 and
        // not 3.
        QTest::newRow("middle-click on panel 2") << int(Qt::MiddleButton) << 2 << 2 << 4;
        QTest::newRow("right-click on panel 1") << int(Qt::RightButton) << 1 << 1 << 2;
        QTest::newRow("right-click on panel 3") << int(Qt::RightButton) << 3 << 3 << 2;
        QTest::newRow("right-click on panel 4") << int(Qt::RightButton) << 4 << 4 << 2;
        // The press on panel 2 is not enough: the popup opens only if the button is also let go
        // there.
        QTest::newRow("right press on 2, release on 3") << int(Qt::RightButton) << 2 << 3 << 2;
    }

    void otherBarClicksDoNothing()
    {
        QFETCH(int, button);
        QFETCH(int, pressPanel);
        QFETCH(int, releasePanel);
        QFETCH(int, lastButton);
        MainWindowFixture f;
        f.clickBar(Qt::MouseButton(button), pressPanel, releasePanel);
        // Shows that the press did arrive and was recorded, so the missing popup is the window's
        // decision and not a click that went astray.
        QCOMPARE(f.form->lastBarPress().button, lastButton);
        QVERIFY(!f.form->alarmPopup());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(f.env.dialogs.messages().isEmpty());
    }

    void helpMenuItems()
    {
        MainWindowFixture f;
        auto *help = f.form->findChild<QAction *>(QStringLiteral("HelpMenuItem"));
        auto *about = f.form->findChild<QAction *>(QStringLiteral("AboutTimer"));
        auto *menu = f.form->findChild<QMenu *>(QStringLiteral("HelpMenu"));
        QVERIFY(help && about && menu);
        QCOMPARE(menu->title(), QStringLiteral("&Help"));
        // Compares the whole list, so a third entry or a changed order fails as well.
        QCOMPARE(menu->actions(), (QList<QAction *> { help, about }));
        QCOMPARE(help->text(), QStringLiteral("&Help"));
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(about->text(), QStringLiteral("&About Tempolog..."));
        // The Help menu comes last in the menu bar; a menu added behind it would fail here.
        QCOMPARE(f.form->menuBar()->actions().last(), menu->menuAction());
    }

    // "&Edit" and "&Employees", "&Help" and "&Hours" share their letters: the
    // first press opens the menu, wherever the focus is, and presses no button.
    void menuTitleKeysOpenTheirMenus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Alt+E from Project") << "EditMenu" << int(Qt::Key_E) << "Project";
        // The hardest case: the focus is on the very button that shares the letter, and still the
        // menu has to win.
        QTest::newRow("Alt+E from the Employees button")
            << "EditMenu" << int(Qt::Key_E) << "SSCommand1_4";
        QTest::newRow("Alt+H from Task") << "HelpMenu" << int(Qt::Key_H) << "Task";
        QTest::newRow("Alt+H from the employee list")
            << "HelpMenu" << int(Qt::Key_H) << "EmployeeList";
    }

    void menuTitleKeysOpenTheirMenus()
    {
        QFETCH(QString, menu);
        QFETCH(int, key);
        QFETCH(QString, focus);
        MainWindowFixture f;
        f.form->activateWindow();
        // As with the other shortcuts, Alt and a letter work only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        auto *target = f.form->findChild<QWidget *>(focus);
        target->setFocus();

        QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);

        auto *opened = f.form->findChild<QMenu *>(menu);
        // Waits for the menu, as it need not be open when the key call returns.
        QTRY_VERIFY(opened->isVisible());
        QVERIFY(f.env.dialogs.messages().isEmpty()); // no button ran
        // The Employees and Hours buttons open modal windows, so one of them having been pressed
        // would show here.
        QVERIFY(!QApplication::activeModalWidget());
        // Closed by the test, so that no popup is left holding the input when the window goes.
        opened->close();
    }

    // On Top switched from the keyboard: the window stays the active one, and
    // the boxes that follow still name it as their owner.
    void boxesAfterAKeyboardOnTopNameTheWindow()
    {
        MainWindowFixture f;
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // Remembered to prove that switching On Top keeps the same native window. A new one in its
        // place could lose the activation and with it the owner of the next box.
        QWindow *native = f.form->windowHandle();
        auto *startStop = f.form->findChild<QPushButton *>(QStringLiteral("SSCommand1_0"));
        // Starts a task, since Exit asks its question only while one is running.
        startStop->click();

        // Ctrl+F is the shortcut of the On Top item. It is sent to a text box, as when the user is
        // typing there.
        QTest::keyClick(f.form->findChild<QWidget *>(QStringLiteral("Project")), Qt::Key_F,
            Qt::ControlModifier);
        QVERIFY(f.isTopmost());
        QCOMPARE(f.form->windowHandle(), native);
        // Compared at once, without waiting: the window must not lose its place as the active one
        // even for a moment that the next click could fall into.
        QCOMPARE(QApplication::activeWindow(), f.form.get());

        // Exit while the task runs asks first; No keeps it.
        f.env.dialogs.answer(Answer::No);
        f.form->findChild<QPushButton *>(QStringLiteral("SSCommand1_3"))->click();
        QCOMPARE(f.env.dialogs.messages().size(), 1);
        // The owner keeps a box in front of its window; with the window on top, a box without one
        // could open behind it.
        QCOMPARE(f.env.dialogs.lastMessage().owner, f.form.get());
        // A second box after the first still has its owner.
        f.env.dialogs.answer(Answer::No);
        f.form->findChild<QPushButton *>(QStringLiteral("SSCommand1_3"))->click();
        QCOMPARE(f.env.dialogs.messages().size(), 2);
        QCOMPARE(f.env.dialogs.lastMessage().owner, f.form.get());
        // Neither box made the window give up On Top, unlike the client list and the report
        // options.
        QVERIFY(f.isTopmost());
    }

    void aboutShowsTheAboutWindowModally()
    {
        MainWindowFixture f;
        QString caption;
        bool modal = false;
        // Set before the trigger, which returns only when the About window is closed. The timer
        // fires in that window's own event loop, and the locals it refers to are still alive then.
        QTimer::singleShot(0, this, [&] {
            auto *shown = qobject_cast<AboutForm *>(QApplication::activeModalWidget());
            // If no About window is open, the caption stays empty and the comparison below fails.
            if (!shown)
                return;
            caption = shown->windowTitle();
            modal = shown->isModal();
            // Without this click the trigger below would never return and the test would hang.
            control<QPushButton>(*shown, "Command1")->click(); // "&OK" closes it
        });
        f.form->findChild<QAction *>(QStringLiteral("AboutTimer"))->trigger();
        QCOMPARE(caption, QStringLiteral("About Tempolog 96"));
        QVERIFY(modal);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
