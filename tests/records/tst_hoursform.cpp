/*
 * Drives the hours list window through real clicks, keys and menu actions against a seeded
 * database, and checks the list lines, the message boxes and the stored rows. Every case builds
 * its own HoursFixture, which fills the database first and opens the form afterwards, so nothing
 * carries over from one case to the next. Message boxes are answered from a script: a case queues
 * its answers before the action that raises the box and reads the request back afterwards. Modal
 * editors are handled the same way, by a handler handed to onModal before the click or command
 * that opens the window. Functions ending in _data supply the rows for the case of the same name.
 */
#include "platform/ui/QtDialogs.h"
#include "platform/ui/SpinButton.h"
#include "records/EntriesFixture.h"
#include "records/ui/EditForm.h"
#include "records/ui/HoursForm.h"
#include "reference/ClientsFixture.h"
#include "reports/ReportRange.h"
#include "shell/AppContext.h"
#include "support/MessageChecks.h"
#include "support/Seed.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::addDayEntry;
using testing::compareMessage;
using testing::viewLines;

namespace {

// A Tuesday well inside january(), with a one-digit month and day, so the padded 01/09/96 of the
// list can be told from the 1/9/96 of the details.
const QDate kDay(1996, 1, 9);

// The hours list over January 1996, every client, billable or not, everybody.
TimesSelection january()
{
    // The end is the last second of the 31st, so an entry dated on that day is still in the range
    // while one of 1 February is not.
    return { QString(), false, std::nullopt, QDateTime(QDate(1996, 1, 1), QTime(0, 0)),
        QDateTime(QDate(1996, 1, 31), QTime(23, 59, 59)) };
}

// Expected whenever a command meets a row that has been deleted behind the form's back; compared
// whole, so text, title, icon and buttons must all match.
const platform::MessageRequest kEntryGoneBox { HoursForm::kEntryGone, QStringLiteral("Tempolog"),
    Icon::Information, Buttons::Ok, Answer::Ok };

// One open hours window with its own environment and database. The helpers look widgets up by
// object name and assume that the name exists, so renaming a widget in the form means changing the
// string here too.
class HoursFixture {
public:
    using Seed = std::function<void(Database &)>;

    // Clock, employee and seed rows all have to be in place before the form is made, because the
    // cases expect the list to be filled as soon as the constructor returns.
    explicit HoursFixture(const Seed &seed = {}, const TimesSelection &selection = january())
    {
        // New entries take this moment as their start, which is why cases expect 1/31/96 in an
        // untouched editor.
        env.clock.set(QDateTime(QDate(1996, 1, 31), QTime(17, 0)));
        context = &env.context();
        // Added before the seed runs so that Adams gets ID 1, the number adamsAcmeBillable() and
        // the stored-row checks rely on. An employee added by a seed comes after her.
        testing::addEmployee(db(), QStringLiteral("Adams"), QStringLiteral("Anne"));
        // A default-made std::function is empty and throws when called, so cases without a seed
        // must skip the call.
        if (seed)
            seed(db());
        // The callback stands where a report would open and only notes the widget it was given as
        // owner, so no report window appears in these cases.
        form = std::make_unique<HoursForm>(
            *context, selection, [this](QWidget *owner) { reportOwners.append(owner); });
        form->show();
        // Clicks are aimed at line rectangles, which are only dependable once the window has been
        // laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        list = form->findChild<QListView *>(QStringLiteral("TimeList"));
    }

    Database &db() const { return context->db(); }
    QStringList lines() const { return viewLines(list); }
    // Counts the whole table, whatever the selection shows, so a row that merely dropped out of
    // the list is not mistaken for a deleted one.
    qint64 entries() const
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toLongLong();
    }
    // The cases use 0 for the report, 1 for the total and 2 for closing the window.
    QPushButton *button(int i) const
    {
        return form->findChild<QPushButton *>(QStringLiteral("SSCommand1_%1").arg(i));
    }
    // Fires the action itself, with neither a menu opened nor a key pressed; the shortcuts are
    // exercised separately in keys().
    void trigger(const char *item) const
    {
        form->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    }
    // The point is in viewport coordinates, so clicks using it have to go to list->viewport() and
    // not to the list.
    QPoint lineCentre(int row) const
    {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    // Makes the line both current and the only one selected, as a plain click would. The short
    // wait runs the event loop, since part of the form's reaction is queued and has not happened
    // when setCurrentIndex returns.
    void makeCurrent(int row) const
    {
        list->selectionModel()->setCurrentIndex(
            list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        QTest::qWait(1); // the queued positioning
    }
    void select(const QList<int> &rows, int current) const
    {
        // Select only adds to what is there, so lines selected earlier have to go first.
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(
                list->model()->index(row, 0), QItemSelectionModel::Select);
        // NoUpdate moves the current line without touching the selection just made; the
        // one-argument form of the call would not offer that choice.
        list->selectionModel()->setCurrentIndex(
            list->model()->index(current, 0), QItemSelectionModel::NoUpdate);
        QTest::qWait(1);
    }

    // Declared before the form because members are destroyed in reverse order: the form goes
    // first, while the database and dialogs it uses still exist.
    testing::TestEnvironment env;
    // Belongs to env; never deleted here.
    AppContext *context = nullptr;
    std::unique_ptr<HoursForm> form;
    // Owned by the form as its child, so it is valid only as long as the form is.
    QListView *list = nullptr;
    // Gets one element for each report asked for, in order.
    QList<QWidget *> reportOwners;
};

// The January list for Adams's Acme entries, billable ones only: what a new
// entry starts with.
TimesSelection adamsAcmeBillable()
{
    // Builds on january() so that the range stays the same and only the choices differ.
    TimesSelection selection = january();
    // The ID of Anne Adams, the first employee the fixture inserts.
    selection.employeeId = 1;
    selection.client = QStringLiteral("Acme");
    selection.billableOnly = true;
    return selection;
}

// Gives the editor's client box two names to choose from. It adds no entries, so the list stays
// empty until a case saves one.
void seedClients(Database &db)
{
    testing::addClient(db, QStringLiteral("Acme"));
    testing::addClient(db, QStringLiteral("Beta"));
}

// Whatever a case does in a new entry's editor, it ends closed: a check that
// fails returns early and must not leave the case waiting on the window.
auto hiddenAtTheEnd(EditForm *editor)
{
    // The caller must keep the guard in a named variable; dropped at once, it would hide the
    // editor before the case has begun. It hides instead of closing because closing a new entry
    // tries to save it and may raise another box.
    return qScopeGuard([editor] {
        if (editor->isVisible())
            editor->hide();
    });
}

// Types into one of the editor's boxes over what it shows, then Enter.
void typeInto(EditForm *editor, const char *box, const QString &text)
{
    // The text has to be selected first, or the keys would be inserted into what the box already
    // shows. Enter is what makes the editor take the value, and with it refuse a bad one.
    auto *edit = editor->findChild<QLineEdit *>(QString::fromLatin1(box));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// A new entry's start and end typed, a box at a time, start first.
void typeTimes(EditForm *editor, const QStringList &moments)
{
    // Start date, start time, end date, end time. A shorter list leaves the later boxes alone: two
    // moments set only the start. More than four would run past the array.
    const char *const boxes[4] = { "Text1_2", "Text2_0", "Text2_1", "Text2_2" };
    for (int i = 0; i < moments.size(); ++i)
        typeInto(editor, boxes[i], moments[i]);
}

// Reads one entry's columns in the order of the SELECT, so callers can compare by position;
// TaskKey is last, at index 8. An ID that is not in the table gives an empty list. The loop bound
// has to follow the number of columns named in the query.
QVariantList storedRow(const Database &db, qint64 id)
{
    // The brackets are needed because these column names contain a space.
    QSqlQuery q = db.read(QStringLiteral("SELECT EmployeeID, Client, Project, DateToday, "
                                         "[Start Time], [End Time], Hours, Billable, TaskKey "
                                         "FROM Times WHERE ID = ?"),
        { id });
    QVariantList values;
    if (db.nextRow(q))
        for (int i = 0; i < 9; ++i)
            values.append(q.value(i));
    return values;
}

void seedThree(Database &db)
{
    addDayEntry(db, kDay, 1.5, QStringLiteral("Acme"));
    addDayEntry(db, kDay.addDays(1), 0.92, QStringLiteral("Beta"));
    addDayEntry(db, kDay.addDays(2), 2, QStringLiteral("Acme"));
}

} // namespace

// The private slots are found and run by Qt Test through the meta-object, so a new case needs only
// to be declared here. A failing check returns from the function it stands in, which is why
// clean-up is left to destructors and scope guards.
class TestHoursForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineLayout()
    {
        HoursFixture f([](Database &db) {
            addDayEntry(db, kDay, 2, QStringLiteral("Acme"));
            addDayEntry(db, QDate(1996, 2, 1), 1, QStringLiteral("Acme")); // outside January
        });
        // Padded date, hours with two decimals, a tab, a space, then the client. Exact comparison
        // of the whole list also proves that the February entry was left out.
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/09/96    2.00\t Acme") });
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Hours"));
    }

    // The lines and the details show dates in the one form of every window:
    // the system's own under C, the locale's short form elsewhere, every line
    // as wide as the next.
    void datesByLocale_data()
    {
        // C and United States give the same text, month first, with the padding only in the list.
        // The United Kingdom puts the day first, so 9 January turns from 01/09/96 into 09/01/96,
        // and its details are padded as well.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("detailDate");
        QTest::newRow("C") << QLocale::c()
                           << QStringList { "01/09/96    2.00\t Acme", "01/31/96    1.00\t Beta" }
                           << "1/9/96";
        QTest::newRow("United States")
            << QLocale(QLocale::English, QLocale::UnitedStates)
            << QStringList { "01/09/96    2.00\t Acme", "01/31/96    1.00\t Beta" } << "1/9/96";
        QTest::newRow("United Kingdom")
            << QLocale(QLocale::English, QLocale::UnitedKingdom)
            << QStringList { "09/01/96    2.00\t Acme", "31/01/96    1.00\t Beta" } << "09/01/96";
    }
    void datesByLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, detailDate);
        // Set before the fixture is built, since the form writes its lines while it opens.
        QLocale::setDefault(locale);
        // The default locale belongs to the whole process. The guard puts C back even when a check
        // fails and returns early, so later cases still see the dates they expect.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        HoursFixture f([](Database &db) {
            addDayEntry(db, kDay, 2, QStringLiteral("Acme"));
            addDayEntry(db, QDate(1996, 1, 31), 1, QStringLiteral("Beta"));
        });
        // Compares with the column of that name in the current data row.
        QTEST(f.lines(), "lines");
        // Queued before the double click, which raises the details box and needs its answer at
        // that point.
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        // The returns on both sides pin the complete Date line, so a date with anything after it,
        // such as a longer year, would not pass.
        QVERIFY2(f.env.dialogs.lastMessage().text.contains("\rDate:\t   " + detailDate + "\r"),
            qPrintable(f.env.dialogs.lastMessage().text));
    }

    // The client names start under the "Client" heading.
    void clientsLineUpUnderTheirHeading()
    {
        HoursFixture f(seedThree);
        const auto *heading = f.form->findChild<QLabel *>(QStringLiteral("Label4"));
        // Brings the text's left edge into the form's coordinates: the list's position, plus its
        // frame, plus the column offset the form reports. The heading is mapped the same way, so
        // that the two can be compared.
        const int clientLeft = f.list->mapTo(f.form.get(), QPoint(0, 0)).x() + f.list->frameWidth()
            + f.form->clientColumnPixels();
        const QRect headingRect(heading->mapTo(f.form.get(), QPoint(0, 0)), heading->size());
        QVERIFY(clientLeft >= headingRect.left() && clientLeft < headingRect.right());
    }

    // The entry of 14 January is stored before that of 9 January and stays above it: the list
    // follows the order of recording, not the date.
    void linesInRecordedOrder()
    {
        HoursFixture f([](Database &db) {
            addDayEntry(db, kDay.addDays(5), 1, QStringLiteral("Late"));
            addDayEntry(db, kDay, 1, QStringLiteral("Early"));
        });
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/14/96    1.00\t Late"),
                QStringLiteral("01/09/96    1.00\t Early") }));
    }

    // With no lines at all, Total stays silent, whereas Delete and Task each say that there is
    // nothing to work on. Compare noCurrentLine(), where there are lines and the same two commands
    // say nothing.
    void emptyRange()
    {
        HoursFixture f;
        QVERIFY(f.lines().isEmpty());
        f.button(1)->click(); // Total: nothing at all
        QVERIFY(f.env.dialogs.calls().isEmpty());

        f.env.dialogs.answer(Answer::Ok);
        f.trigger("DeleteMenuItem");
        compareMessage(f.env.dialogs.lastMessage(),
            { QStringLiteral("No tasks to delete."), QStringLiteral("Tempolog"), Icon::Information,
                Buttons::Ok, Answer::Ok });
        // The box must belong to the hours window, so that it appears over it.
        QCOMPARE(f.env.dialogs.lastMessage().owner, f.form.get());

        const platform::MessageRequest noTasks { QStringLiteral("No tasks to edit."),
            QStringLiteral("Tempolog"), Icon::Information, Buttons::Ok, Answer::Ok };
        f.env.dialogs.answer(Answer::Ok);
        f.trigger("TaskEditMenuItem");
        compareMessage(f.env.dialogs.lastMessage(), noTasks);
        f.env.dialogs.answer(Answer::Ok);
        // A fixed point, because without lines there is no line centre to aim at. Alt-click on the
        // empty list has to answer just as the menu item does.
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(20, 20));
        compareMessage(f.env.dialogs.lastMessage(), noTasks);
        // One each for Delete, the Task menu item and the Alt-click; the silent Total added none.
        QCOMPARE(f.env.dialogs.messages().size(), 3);
    }

    // The sums keep the hundredths: 1.50 + 0.92 = 2.42, and with the third entry's 2.00 it is
    // 4.42.
    void total_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.50 and 0.92, not rounded") << QList<int> { 0, 1 } << "2.42";
        QTest::newRow("none selected") << QList<int> {} << "0.00";
        QTest::newRow("all three") << QList<int> { 0, 1, 2 } << "4.42";
    }
    void total()
    {
        QFETCH(QList<int>, selected);
        HoursFixture f(seedThree);
        f.select(selected, 0);
        if (selected.isEmpty())
            f.list->clearSelection();
        f.env.dialogs.answer(Answer::Ok);
        f.trigger("ViewMenuItem_1");
        QFETCH(QString, shown);
        compareMessage(f.env.dialogs.lastMessage(),
            { shown, QStringLiteral("Total Hours"), Icon::None, Buttons::Ok, Answer::Ok });
        // Asked for from the menu, the total still leaves the focus on the Total button.
        QCOMPARE(QApplication::focusWidget(), f.button(1));
    }

    void deleteRemovesOnlyTheFocusedLine()
    {
        HoursFixture f(seedThree);
        f.select({ 0, 1, 2 }, 1);
        f.env.dialogs.answer(Answer::Yes);
        f.trigger("DeleteMenuItem");
        compareMessage(f.env.dialogs.lastMessage(),
            { QStringLiteral("Are you sure you wish to delete this record?"),
                QStringLiteral("Tempolog"), Icon::Question, Buttons::YesNo, Answer::No });
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    1.50\t Acme"),
                QStringLiteral("01/11/96    2.00\t Acme") }));
        QCOMPARE(f.entries(), 2);
    }

    // Both the list and the table are counted, since either could change without the other.
    void deleteAnsweredNoKeepsTheEntry()
    {
        HoursFixture f(seedThree);
        f.makeCurrent(0);
        f.env.dialogs.answer(Answer::No);
        f.trigger("DeleteMenuItem");
        QCOMPARE(f.lines().size(), 3);
        QCOMPARE(f.entries(), 3);
    }

    // Lines but no current line: nothing is asked, nothing is deleted or opened.
    void noCurrentLine()
    {
        HoursFixture f(seedThree);
        // Leaves the three lines in place but none of them current. No answer is queued either, as
        // no box is expected.
        f.list->selectionModel()->clearCurrentIndex();
        f.trigger("DeleteMenuItem");
        f.trigger("TaskEditMenuItem");
        QVERIFY(f.env.dialogs.calls().isEmpty());
        QCOMPARE(f.entries(), 3);
    }

    // Buttons and modifiers travel through the table as plain ints and are cast back at the click.
    // Any extra modifier must stop Alt-click from editing, hence the rows with Shift and Ctrl
    // added.
    void onlyAltAloneWithTheLeftButtonEdits_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("edits");
        QTest::newRow("Alt+left") << int(Qt::LeftButton) << int(Qt::AltModifier) << true;
        QTest::newRow("Alt+Shift+left")
            << int(Qt::LeftButton) << int(Qt::AltModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+left")
            << int(Qt::LeftButton) << int(Qt::AltModifier | Qt::ControlModifier) << false;
        QTest::newRow("Alt+right") << int(Qt::RightButton) << int(Qt::AltModifier) << false;
        QTest::newRow("left alone") << int(Qt::LeftButton) << int(Qt::NoModifier) << false;
    }
    void onlyAltAloneWithTheLeftButtonEdits()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, edits);
        HoursFixture f(seedThree);
        // Stays empty when no editor opens, which is what the rows with edits == false expect.
        QString opened;
        // Set up before the click, because the handler has to be waiting when the modal editor
        // appears. It notes the start date and closes the editor, so the case can go on.
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            opened = editor->findChild<QLineEdit *>(QStringLiteral("Text1_2"))->text();
            editor->close();
        });
        QTest::mouseClick(f.list->viewport(), Qt::MouseButton(button),
            Qt::KeyboardModifiers(modifiers), f.lineCentre(1));
        // Gives an editor that opens late the time to show up, so that the rows expecting none do
        // not pass too early.
        QTest::qWait(50);
        QCOMPARE(opened, edits ? QStringLiteral("1/10/96") : QString());
    }

    // The editor's close rewrites the line it was opened on, in the list's layout.
    void editedEntryRewritesItsLine()
    {
        // The up arrow moves the start one month on, from 31 January to 29 February, the last day
        // of that month in leap year 1996. From 29 February 9:00 to 4 March 17:00 is 4 days and 8
        // hours, so the stored 800 hours become 104.
        HoursFixture f([](Database &db) {
            addDayEntry(db, kDay, 1, QStringLiteral("Acme"));
            testing::addEntry(db, QDateTime(QDate(1996, 1, 31), QTime(9, 0)),
                QDateTime(QDate(1996, 3, 4), QTime(17, 0)), 800, QStringLiteral("Beta"));
        });
        testing::onModal<EditForm>(f.form.get(), [](EditForm *editor) {
            editor->findChild<platform::SpinButton *>(QStringLiteral("SpinButton0_0"))
                ->upArrow()
                ->click();
            editor->close();
        });
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::AltModifier, f.lineCentre(1));
        QTest::qWait(50);
        // The new date lies outside January, yet the line stays: after an edit it is rewritten in
        // place, and the list is not filtered again.
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    1.00\t Acme"),
                QStringLiteral("02/29/96    104.00\t Beta") }));
        QCOMPARE(f.list->currentIndex().row(), 1);
        // The day column has to follow the changed start, or later range queries would go by the
        // old date.
        QCOMPARE(f.db()
                     .scalar(QStringLiteral("SELECT DateToday FROM Times WHERE Client = 'Beta'"))
                     .toString(),
            QStringLiteral("1996-02-29"));
    }

    // Edit > New Entry: the employee, client and Billable the options chose,
    // the times typed; Close saves one row with a task key of its own, and
    // the list, read again, shows its line as the current one.
    void newEntrySaved()
    {
        HoursFixture f(
            [](Database &db) {
                seedClients(db);
                // The final arguments make this Adams's billable entry; otherwise the
                // billable-only selection would hide it and the new line would not be at row 1.
                addDayEntry(db, kDay, 2, QStringLiteral("Acme"), 1, true);
            },
            adamsAcmeBillable());
        // Filled in by the handler and checked after it, because a failed check inside the lambda
        // returns from the lambda only.
        QString title;
        QString employee;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            const auto closed = hiddenAtTheEnd(editor);
            title = editor->windowTitle();
            employee = editor->findChild<QComboBox *>(QStringLiteral("DBCombo1"))->currentText();
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("Text1_2"))->text(),
                QStringLiteral("1/31/96")); // now, to the minute
            // The end is typed in looser forms on purpose: a date without a year and a time
            // without a space. The stored row below shows them taken as 1996-01-10 10:30.
            typeTimes(editor,
                { QStringLiteral("1/10/96"), QStringLiteral("9:00 AM"), QStringLiteral("1/10"),
                    QStringLiteral("10:30am") });
            typeInto(editor, "Text1_0", QStringLiteral("Review"));
            // From 9:00 to 10:30 is an hour and a half, worked out by the editor before anything
            // is saved.
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("Hours"))->text(),
                QStringLiteral("1.50"));
            editor->close();
        });
        f.trigger("NewEntryMenuItem");
        QTest::qWait(50);
        QCOMPARE(title, QStringLiteral("New Entry"));
        QCOMPARE(employee, QStringLiteral("Adams, Anne"));
        // A complete entry saves without any question.
        QVERIFY(f.env.dialogs.messages().isEmpty());
        QCOMPARE(f.entries(), 2);
        // The new row has the highest ID, since the seeded one was there before it.
        const qint64 id = f.db().scalar(QStringLiteral("SELECT MAX(ID) FROM Times")).toLongLong();
        const QVariantList row = storedRow(f.db(), id);
        // Leaves out the task key at index 8, whose value cannot be known beforehand; its length
        // is checked on its own.
        QCOMPARE(row.mid(0, 8),
            (QVariantList { 1, QStringLiteral("Acme"), QStringLiteral("Review"),
                QStringLiteral("1996-01-10"), QStringLiteral("1996-01-10 09:00:00"),
                QStringLiteral("1996-01-10 10:30:00"), 1.5, 1 }));
        // 32 hexadecimal digits and 4 hyphens.
        QCOMPARE(row.at(8).toString().size(), 36); // a UUID
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    2.00\t Acme"),
                QStringLiteral("01/10/96    1.50\t Acme") }));
        QCOMPARE(f.list->currentIndex().row(), 1);
    }

    // Esc, answered Yes, or a refused Close left by Esc: no row, whole or half.
    // Esc on an entry not touched yet asks nothing: what the window filled in
    // itself is no change of the user's.
    void newEntryDiscarded_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("refusedFirst"); // Close refused for want of a client first
        QTest::newRow("typed, then Esc") << true << false;
        QTest::newRow("Close refused, then Esc") << true << true;
        QTest::newRow("untouched, then Esc") << false << false;
    }
    void newEntryDiscarded()
    {
        QFETCH(bool, typed);
        QFETCH(bool, refusedFirst);
        TimesSelection selection = january();
        // The employee is chosen but no client, so the only thing that can make Close refuse is
        // the missing client.
        selection.employeeId = 1;
        HoursFixture f([](Database &db) { seedClients(db); }, selection);
        bool stayedOpen = false;
        bool closedByEsc = false;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            const auto closed = hiddenAtTheEnd(editor);
            // Only the start is typed; that is enough to count as a change and make Esc ask.
            if (typed)
                typeTimes(editor, { QStringLiteral("1/10/96"), QStringLiteral("9:00 AM") });
            // The answer is for the box that says why Close was refused. The editor must still be
            // visible afterwards, or there would be nothing left for Esc to discard.
            if (refusedFirst) {
                f.env.dialogs.answer(Answer::Ok);
                editor->close();
                stayedOpen = editor->isVisible();
            }
            // Queued after the refusal's Ok, because answers are used in order. The untouched row
            // queues none, as Esc must close without asking.
            if (typed)
                f.env.dialogs.answer(Answer::Yes);
            QTest::keyClick(editor, Qt::Key_Escape);
            closedByEsc = !editor->isVisible();
        });
        // Opens the editor from the button, where the other new-entry cases use the menu item.
        f.form->findChild<QPushButton *>(QStringLiteral("NewEntryButton"))->click();
        QTest::qWait(50);
        // Stays false in the rows that never try Close, so one comparison serves all three.
        QCOMPARE(stayedOpen, refusedFirst);
        QVERIFY(closedByEsc);
        if (typed)
            compareMessage(f.env.dialogs.lastMessage(),
                { EditForm::kDiscardQuestion, QStringLiteral("Tempolog"), Icon::Question,
                    Buttons::YesNo, Answer::No });
        else
            QVERIFY(f.env.dialogs.calls().isEmpty());
        QCOMPARE(f.entries(), 0);
        QVERIFY(f.lines().isEmpty());
    }

    // What the editor refuses: the box shows its moment as before, and
    // nothing is saved until the entry is whole.
    void newEntryRefusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shown"); // the box afterwards
        // Icons are carried as ints and turned back when the message is compared. Start and end in
        // the wrong order are shown as critical, text that cannot be read as an exclamation.
        const int critical = int(Icon::Critical);
        const int exclamation = int(Icon::Exclamation);
        // The case first types 1/10/96, 9:00 AM to 10:00 AM. 8:59 AM is one minute before that
        // start, and the box must go back to 10:00 AM.
        QTest::newRow("an end before the start")
            << "Text2_2"
            << "8:59 AM" << EditForm::kStartAfterEnd << critical << "10:00 AM";
        QTest::newRow("an end date before the start's")
            << "Text2_1"
            << "1/9/96" << EditForm::kStartAfterEnd << critical << "1/10/96";
        QTest::newRow("no time") << "Text2_0"
                                 << "soon" << EditForm::kNotATime.arg(QStringLiteral("soon"))
                                 << exclamation << "9:00 AM";
        // There is neither a month 13 nor a day 45, so the text is no date whichever part is read
        // first.
        QTest::newRow("no date") << "Text1_2"
                                 << "13/45/96"
                                 << EditForm::kNotADate.arg(QStringLiteral("13/45/96"))
                                 << exclamation << "1/10/96";
    }
    void newEntryRefusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, icon);
        HoursFixture f([](Database &db) { seedClients(db); }, adamsAcmeBillable());
        QString shown;
        QString hours;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            const auto closed = hiddenAtTheEnd(editor);
            // A valid entry first, so that each refusal has a known moment to fall back to.
            typeTimes(editor,
                { QStringLiteral("1/10/96"), QStringLiteral("9:00 AM"), QStringLiteral("1/10/96"),
                    QStringLiteral("10:00 AM") });
            // Answers the refusal; the Yes queued further down is for the discard question that
            // Esc raises.
            f.env.dialogs.answer(Answer::Ok);
            // The temporary byte array lives until the end of the full expression, so the pointer
            // is good for the whole call.
            typeInto(editor, box.toLatin1().constData(), typed);
            shown = editor->findChild<QLineEdit *>(box)->text();
            hours = editor->findChild<QLineEdit *>(QStringLiteral("Hours"))->text();
            f.env.dialogs.answer(Answer::Yes);
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        f.trigger("NewEntryMenuItem");
        QTest::qWait(50);
        // The first message is the refusal; the last would be the discard question. value(0) gives
        // a default request when there is none, so a missing box fails the comparison and does not
        // stop the run.
        compareMessage(f.env.dialogs.messages().value(0),
            { message, QStringLiteral("Tempolog"), Icon(icon), Buttons::Ok, Answer::Ok });
        QTEST(shown, "shown");
        // 9:00 to 10:00 as typed at the start: the refused value left no trace in the hours
        // either.
        QCOMPARE(hours, QStringLiteral("1.00"));
        QCOMPARE(f.entries(), 0);
    }

    // With no employee or client chosen in the options, Close asks for them
    // and stays open; once both are chosen it saves.
    void newEntryNeedsEmployeeAndClient()
    {
        HoursFixture f([](Database &db) { seedClients(db); });
        QStringList asked;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            const auto closed = hiddenAtTheEnd(editor);
            auto *employees = editor->findChild<QComboBox *>(QStringLiteral("DBCombo1"));
            auto *clients = editor->findChild<QComboBox *>(QStringLiteral("DBCombo2"));
            // The focus starts where something is missing, and each refused Close has to bring it
            // back to the first box still empty: the employee, then the client. The window's own
            // focusWidget() is used, which does not depend on the window being active.
            QCOMPARE(editor->focusWidget(), employees);
            QCOMPARE(employees->currentIndex(), -1);
            f.env.dialogs.answer(Answer::Ok);
            editor->close();
            asked.append(f.env.dialogs.lastMessage().text);
            QCOMPARE(editor->focusWidget(), employees);
            // From no choice at all, one Down picks the first name.
            QTest::keyClick(employees, Qt::Key_Down); // Adams, Anne
            f.env.dialogs.answer(Answer::Ok);
            editor->close();
            asked.append(f.env.dialogs.lastMessage().text);
            QCOMPARE(editor->focusWidget(), clients);
            QTest::keyClick(clients, Qt::Key_Down); // Acme
            QTest::keyClick(clients, Qt::Key_Down); // Beta
            // No answer is queued for this third Close, because with both chosen it must save
            // without asking.
            editor->close();
        });
        f.trigger("NewEntryMenuItem");
        QTest::qWait(50);
        QCOMPARE(asked, (QStringList { EditForm::kChooseEmployee, EditForm::kChooseClient }));
        QCOMPARE(f.env.dialogs.lastMessage().icon, Icon::Exclamation);
        QCOMPARE(f.entries(), 1);
        // No time was typed, so start and end are both the fixture's 31 January 17:00, and an
        // entry of 0.00 hours is accepted.
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/31/96    0.00\t Beta") });
    }

    // Until the end is typed it moves with the start, even past the time the
    // entry began with; then a start past it is refused. File > Close takes what a box still holds.
    void newEntryEndFollowsTheStartUntilTyped()
    {
        HoursFixture f([](Database &db) { seedClients(db); }, adamsAcmeBillable());
        // Moved back to 8:00 after the form is open, so the editor begins with 8:00 for both ends
        // and the 9:00 typed next is later in the day than now.
        f.env.clock.set(QDateTime(QDate(1996, 1, 31), QTime(8, 0)));
        QString endWhileFollowing;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            const auto closed = hiddenAtTheEnd(editor);
            // The day before, later in the day than now: the end's date, typed
            // next, would put it before the start had it kept its time.
            typeTimes(editor, { QStringLiteral("1/30/96"), QStringLiteral("9:00 AM") });
            // Read before an end has been typed. It must have moved along to 9:00 AM, the start
            // just entered.
            endWhileFollowing = editor->findChild<QLineEdit *>(QStringLiteral("Text2_2"))->text();
            typeTimes(editor,
                { QStringLiteral("1/30/96"), QStringLiteral("9:00 AM"), QStringLiteral("1/30/96"),
                    QStringLiteral("11:00 AM") });
            // For the one refusal here: 11:30 AM is past the typed end of 11:00 AM. From this
            // point the end no longer gives way.
            f.env.dialogs.answer(Answer::Ok);
            typeInto(editor, "Text2_0", QStringLiteral("11:30 AM"));
            auto *startTime = editor->findChild<QLineEdit *>(QStringLiteral("Text2_0"));
            startTime->selectAll();
            // The box still holds text the editor has not taken, and triggering the action does
            // not move the focus. Close must take it by itself: 10:15 to 11:00 is the 0.75 checked
            // below.
            QTest::keyClicks(startTime, QStringLiteral("10:15 AM")); // no Enter, no Tab
            editor->findChild<QAction *>(QStringLiteral("FileClose"))->trigger();
        });
        f.trigger("NewEntryMenuItem");
        QTest::qWait(50);
        QCOMPARE(endWhileFollowing, QStringLiteral("9:00 AM"));
        // Only the refused 11:30 raised a box; the text taken on closing was valid and raised
        // none.
        QCOMPARE(f.env.dialogs.messages().size(), 1);
        QCOMPARE(f.env.dialogs.lastMessage().text, EditForm::kStartAfterEnd);
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/30/96    0.75\t Acme") });
    }

    // Names with quotes or letters beyond ASCII, which would go wrong if they were pasted into the
    // query text or compared in another encoding.
    void clientChoiceMatchedExactly_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("apostrophe") << "O'Brien & Sons";
        QTest::newRow("double quote") << "The \"Best\" Co";
        QTest::newRow("non-ASCII letters") << "Müller Ærø 東京";
    }
    void clientChoiceMatchedExactly()
    {
        QFETCH(QString, client);
        TimesSelection selection = january();
        selection.client = client;
        HoursFixture f(
            [&](Database &db) {
                addDayEntry(db, kDay, 1, client);
                // Begins with the chosen name, so a match on the beginning would let it in; the
                // Acme entry would show up if the choice were ignored. The hours 1, 2 and 3 tell
                // which row came through.
                addDayEntry(db, kDay, 2, client + QStringLiteral(" Ltd"));
                addDayEntry(db, kDay, 3, QStringLiteral("Acme"));
            },
            selection);
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/09/96    1.00\t ") + client });
    }

    void todayIncludesEntriesDatedToday()
    {
        const QDateTime now(QDate(1996, 7, 4), QTime(14, 30));
        // Built from this case's own moment, not the fixture's clock, which stays in January. The
        // result is dereferenced at once, so Today has to yield a range.
        const ReportRange today = *rangeFor(RangeOption::Today, now);
        HoursFixture f(
            [&](Database &db) {
                addDayEntry(db, now.date().addDays(-1), 1, QStringLiteral("Yesterday"));
                addDayEntry(db, now.date(), 2, QStringLiteral("Morning"));
                // Started after the range's end, and the day stored with a time after it.
                const qint64 late = testing::addEntry(db, QDateTime(now.date(), QTime(15, 0)),
                    QDateTime(now.date(), QTime(16, 0)), 1, QStringLiteral("Afternoon"));
                db.write(QStringLiteral(
                             "UPDATE Times SET DateToday = '1996-07-04 00:00:00' WHERE ID = ?"),
                    { late });
            },
            { QString(), false, std::nullopt, today.start, today.end });
        // Yesterday is left out, while the afternoon entry stays although its start and its stored
        // day text both lie past the plain morning case: what counts is the calendar day.
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("07/04/96    2.00\t Morning"),
                QStringLiteral("07/04/96    1.00\t Afternoon") }));
    }

    // The first column is a literal placed in the SQL, so '' stores an empty text and not a
    // number. It must read as not billable.
    void details_data()
    {
        QTest::addColumn<QString>("billableStored");
        QTest::addColumn<QString>("billableShown");
        QTest::newRow("true") << "1"
                              << "Yes";
        QTest::newRow("false") << "0"
                               << "No";
        QTest::newRow("empty") << "''"
                               << "No";
    }
    void details()
    {
        QFETCH(QString, billableStored);
        HoursFixture f([&](Database &db) {
            // 9:05 to 13:40 is 4 hours 35 minutes, 4.58 hours to two decimals. The times also show
            // the details using the 12-hour clock, 1:40 PM.
            const qint64 id = testing::addEntry(db, QDateTime(kDay, QTime(9, 5)),
                QDateTime(kDay, QTime(13, 40)), 4.58, QStringLiteral("Acme"));
            // The value goes into the statement's text so that each literal keeps its own type;
            // the ID is bound as usual.
            db.write(
                QStringLiteral("UPDATE Times SET Billable = %1 WHERE ID = ?").arg(billableStored),
                { id });
        });
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QFETCH(QString, billableShown);
        // The whole text is compared, nine fields parted by carriage returns, so the order,
        // spacing and labels are all fixed here.
        compareMessage(f.env.dialogs.lastMessage(),
            { QStringLiteral("Employee:\t   Adams, Anne\rClient:\t   Acme\rProject:\t   Audit\r"
                             "Task:\t   Ledgers\rDate:\t   1/9/96\rStart:\t   9:05 AM\r"
                             "End:\t   1:40 PM\rHours:\t   4.58\rBillable:\t   ")
                    + billableShown,
                QStringLiteral("Detail"), Icon::None, Buttons::Ok, Answer::Ok });
        // The click and the double click together open the box once.
        QCOMPARE(f.env.dialogs.messages().size(), 1);
    }

    // The list's keys, sent to the list with the focus as the keyboard sends them.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opens"); // the title of the box or window it opens
        QTest::newRow("Enter: the details")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << "Detail";
        // The keypad's Enter is a different key code and comes with its own modifier, so it needs
        // a row of its own.
        QTest::newRow("keypad Enter: the details")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Detail";
        QTest::newRow("Ctrl+K: the editor")
            << int(Qt::Key_K) << int(Qt::ControlModifier) << "Edit Form";
        QTest::newRow("Ctrl+N: a new entry")
            << int(Qt::Key_N) << int(Qt::ControlModifier) << "New Entry";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        HoursFixture f(seedThree);
        // Shortcuts and the application's focus widget depend on an active window, so the case
        // waits for that before sending a key.
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        // Beta's line, so that the details below can be told from those of the first line.
        f.makeCurrent(1);
        f.list->setFocus();
        QString opened;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            opened = editor->windowTitle();
            editor->hide(); // only what opens counts here: nothing saved
        });
        // Used by the two Enter rows only; the other two open an editor and leave the answer in
        // the queue.
        f.env.dialogs.answer(Answer::Ok);
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(50);
        // A box and an editor report into the same variable: a message sets its own title,
        // otherwise the title noted by the handler stands.
        if (!f.env.dialogs.messages().isEmpty()) {
            opened = f.env.dialogs.lastMessage().title;
            QVERIFY(f.env.dialogs.lastMessage().text.startsWith(
                QStringLiteral("Employee:\t   Adams, Anne\rClient:\t   Beta\r")));
        }
        QTEST(opened, "opens");
    }

    // The notes under the list name the mouse and the key, and fit their place.
    void notesNameTheKeys()
    {
        HoursFixture f;
        const QString notes[2] = { QStringLiteral("Double Click on an entry to view its details."),
            QStringLiteral("Alt-Click or Ctrl+K on an entry to edit.") };
        for (int i = 0; i < 2; ++i) {
            const auto *note = f.form->findChild<QLabel *>(QStringLiteral("Label5_%1").arg(i));
            QCOMPARE(note->text(), notes[i]);
            // The text's width in the label's own font must not exceed the label, or the end of
            // the note would be cut off.
            QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->width());
        }
    }

    // A start written inside the hour the clocks skip (a clock not yet moved
    // on) shows in the details as written.
    void detailsOfAnEntryInTheSkippedHour()
    {
        HoursFixture f(
            [](Database &db) {
                // Stored first with ordinary times and then overwritten as text, because a
                // QDateTime made from a local time inside the gap may be moved to a valid one
                // before it reaches the table.
                const qint64 id = testing::addEntry(db, QDateTime(QDate(2027, 3, 14), QTime(1, 0)),
                    QDateTime(QDate(2027, 3, 14), QTime(4, 0)), 0.5, QStringLiteral("Acme"));
                db.write(QStringLiteral(
                             "UPDATE Times SET [Start Time] = '2027-03-14 02:30:00' WHERE ID = ?"),
                    { id });
            },
            { QString(), false, std::nullopt, QDateTime(QDate(2027, 3, 1), QTime(0, 0)),
                QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)) });
        f.env.dialogs.answer(Answer::Ok);
        // The half hour is kept as stored: on 14 March 2027 US clocks go from 2:00 to 3:00, so
        // 2:30 on a clock not moved on is really 3:30, half an hour before the end at 4:00. Taken
        // at face value, the two times would be 1.50 apart.
        QCOMPARE(f.lines(), QStringList { QStringLiteral("03/14/27    0.50\t Acme") });
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        const QString text = f.env.dialogs.lastMessage().text;
        // The start must appear as 2:30 AM, not moved to an hour that exists on that day.
        QVERIFY2(text.contains(
                     QStringLiteral("\rStart:\t   2:30 AM\rEnd:\t   4:00 AM\rHours:\t   0.50\r")),
            qPrintable(text));
    }

    // Names that hold markup are shown as typed in the box the program opens,
    // and its nine lines stay nine.
    void detailsShowMarkupAsTyped()
    {
        HoursFixture f([](Database &db) {
            // The ID is passed on to addEntry, so that the entry belongs to this employee and not
            // to Adams.
            const qint64 bold = testing::addEmployee(
                db, QStringLiteral("<b>Bold</b>"), QStringLiteral("<i>Ann</i>"));
            testing::addEntry(db, QDateTime(kDay, QTime(9, 5)), QDateTime(kDay, QTime(13, 40)),
                4.58, QStringLiteral("<font color=red>Acme</font> &amp; Co"), bold);
        });
        // The real message box, used here next to the scripted dialogs because only it can show
        // how the text is drawn.
        platform::QtDialogs screen;
        QLabel shown; // the box's text label as it was
        // Runs while the scripted request is up and passes the same request to the real box. The
        // handler has to be set before screen.message(), which does not return until the box is
        // closed.
        f.env.dialogs.whileShown = [&](const platform::MessageRequest &request) {
            testing::onModal<QMessageBox>(f.form.get(), [&](QMessageBox *box) {
                // The name Qt gives to the text label inside its message box.
                const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                // Copied into a label of the case's own, since the box and its children may be
                // gone by the time of the checks.
                shown.setTextFormat(label->textFormat());
                shown.setText(label->text());
                box->accept();
            });
            screen.message(request);
        };
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));

        QCOMPARE(shown.textFormat(), Qt::PlainText);
        // The request parts its fields with carriage returns, but the label has to hold line
        // feeds; nine parts show that no field was lost or split on the way.
        const QStringList lines = shown.text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.mid(0, 2),
            (QStringList { QStringLiteral("Employee:\t   <b>Bold</b>, <i>Ann</i>"),
                QStringLiteral("Client:\t   <font color=red>Acme</font> &amp; Co") }));
    }

    // Another copy of the program deleted the entry after the list was filled.
    void entryGoneMeanwhile_data()
    {
        // The four ways of touching a line whose row is gone. Each must give the same notice and
        // leave the same refreshed list.
        QTest::addColumn<QString>("command");
        QTest::newRow("click") << "click";
        QTest::newRow("details") << "details";
        QTest::newRow("delete") << "delete";
        QTest::newRow("edit") << "edit";
    }
    void entryGoneMeanwhile()
    {
        QFETCH(QString, command);
        HoursFixture f(seedThree);
        if (command != QLatin1String("click"))
            f.makeCurrent(1);
        f.db().write(QStringLiteral("DELETE FROM Times WHERE Client = 'Beta'"));
        // Delete asks its question before it finds the row missing, so its Yes has to be queued
        // ahead of the Ok for the notice.
        if (command == QLatin1String("delete"))
            f.env.dialogs.answer(Answer::Yes);
        f.env.dialogs.answer(Answer::Ok);
        if (command == QLatin1String("click"))
            f.makeCurrent(1);
        else if (command == QLatin1String("details")) {
            QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(1));
            QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(1));
        } else if (command == QLatin1String("delete"))
            f.trigger("DeleteMenuItem");
        else
            f.trigger("TaskEditMenuItem");
        compareMessage(f.env.dialogs.lastMessage(), kEntryGoneBox);
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    1.50\t Acme"),
                QStringLiteral("01/11/96    2.00\t Acme") }));
        QCOMPARE(f.entries(), 2);
        // No answer may be left over: a leftover would mean that the delete question or the notice
        // was never shown.
        QVERIFY(f.env.dialogs.scriptUsedUp());
    }

    // Deleted by another copy while the editor had it open: nothing is written
    // in its place, and the list is shown afresh.
    void entryGoneWhileEdited()
    {
        HoursFixture f(seedThree);
        f.env.dialogs.answer(Answer::Ok);
        testing::onModal<EditForm>(f.form.get(), [&f](EditForm *editor) {
            f.db().write(QStringLiteral("DELETE FROM Times WHERE Client = 'Beta'"));
            // Gives the editor a change to write when it closes, so that the save meets the
            // missing row.
            editor->findChild<platform::SpinButton *>(QStringLiteral("SpinButton3_1"))
                ->downArrow()
                ->click();
            editor->close();
        });
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::AltModifier, f.lineCentre(1));
        QTest::qWait(50);
        compareMessage(f.env.dialogs.lastMessage(), kEntryGoneBox);
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    1.50\t Acme"),
                QStringLiteral("01/11/96    2.00\t Acme") }));
        // The two Acme rows only: the save must not have put the deleted entry back.
        QCOMPARE(f.entries(), 2);
    }

    void reportOpensOverTheList()
    {
        HoursFixture f(seedThree);
        f.select({ 0 }, 0);
        // The button and the menu item are used one after the other and must each ask for one
        // report, owned by this window.
        f.button(0)->click();
        f.trigger("ViewMenuItem_0");
        QCOMPARE(f.reportOwners, (QList<QWidget *> { f.form.get(), f.form.get() }));
        // No busy cursor may remain once the report call has returned.
        QVERIFY(!QApplication::overrideCursor());
    }

    void closeWindows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("menu") << "menu";
    }
    void closeWindows()
    {
        QFETCH(QString, how);
        HoursFixture f(seedThree);
        if (how == QLatin1String("button"))
            f.button(2)->click();
        else
            f.trigger("CloseMenuItem");
        QVERIFY(!f.form->isVisible());
    }

    void menuItems_data()
    {
        // Sets up the shared columns menu, title, item, text and key; the lambda has to stream its
        // values in that same order and with those types.
        testing::menuItemColumns();
        auto row = [](const char *menu, const char *title, const char *item, const char *text,
                       QKeySequence key) {
            // The item's object name doubles as the row's name, so it has to differ from row to
            // row.
            QTest::newRow(item) << menu << title << item << text << key;
        };
        row("FileMenu", "&File", "CloseMenuItem", "&Close", QKeySequence(Qt::CTRL | Qt::Key_F4));
        row("EditMenu", "&Edit", "DeleteMenuItem", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_D));
        row("EditMenu", "&Edit", "TaskEditMenuItem", "&Task", QKeySequence(Qt::CTRL | Qt::Key_K));
        row("EditMenu", "&Edit", "NewEntryMenuItem", "&New Entry",
            QKeySequence(Qt::CTRL | Qt::Key_N));
        row("ViewMenu", "&View", "ViewMenuItem_0", "&Report", QKeySequence(Qt::CTRL | Qt::Key_R));
        row("ViewMenu", "&View", "ViewMenuItem_1", "&Total", QKeySequence(Qt::CTRL | Qt::Key_T));
        row("HelpMenu", "&Help", "HelpMenuItem", "&Help", QKeySequence(Qt::Key_F1));
        // An empty key sequence: About is expected to have no shortcut.
        row("HelpMenu", "&Help", "AboutMenuItem", "&About Tempolog...", QKeySequence());
    }
    void menuItems()
    {
        HoursFixture f;
        // Reads the current data row itself, so nothing is fetched here.
        testing::compareMenuItem(*f.form);
    }

    void helpPage()
    {
        HoursFixture f;
        QCOMPARE(testing::helpPageShownBy(*f.form), QStringLiteral("hours.html"));
    }
};

// Supplies main() with a QApplication, which widgets need. The generated moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHoursForm)
#include "tst_hoursform.moc"
