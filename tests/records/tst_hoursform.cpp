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

const QDate kDay(1996, 1, 9);

// The hours list over January 1996, every client, billable or not, everybody.
TimesSelection january()
{
    return { QString(), false, std::nullopt, QDateTime(QDate(1996, 1, 1), QTime(0, 0)),
        QDateTime(QDate(1996, 1, 31), QTime(23, 59, 59)) };
}

const platform::MessageRequest kEntryGoneBox { HoursForm::kEntryGone, QStringLiteral("Tempolog"),
    Icon::Information, Buttons::Ok, Answer::Ok };

class HoursFixture {
public:
    using Seed = std::function<void(const Database &)>;

    explicit HoursFixture(const Seed &seed = {}, const TimesSelection &selection = january())
    {
        env.clock.set(QDateTime(QDate(1996, 1, 31), QTime(17, 0)));
        context = &env.context();
        testing::addEmployee(db(), QStringLiteral("Adams"), QStringLiteral("Anne"));
        if (seed)
            seed(db());
        form = std::make_unique<HoursForm>(
            *context, selection, [this](QWidget *owner) { reportOwners.append(owner); });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        list = form->findChild<QListView *>(QStringLiteral("TimeList"));
    }

    const Database &db() const { return context->db(); }
    QStringList lines() const { return viewLines(list); }
    qint64 entries() const
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toLongLong();
    }
    QPushButton *button(int i) const
    {
        return form->findChild<QPushButton *>(QStringLiteral("SSCommand1_%1").arg(i));
    }
    void trigger(const char *item) const
    {
        form->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    }
    QPoint lineCentre(int row) const
    {
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    void makeCurrent(int row) const
    {
        list->selectionModel()->setCurrentIndex(
            list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
        QTest::qWait(1); // the queued positioning
    }
    void select(const QList<int> &rows, int current) const
    {
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(
                list->model()->index(row, 0), QItemSelectionModel::Select);
        list->selectionModel()->setCurrentIndex(
            list->model()->index(current, 0), QItemSelectionModel::NoUpdate);
        QTest::qWait(1);
    }

    testing::TestEnvironment env;
    AppContext *context = nullptr;
    std::unique_ptr<HoursForm> form;
    QListView *list = nullptr;
    QList<QWidget *> reportOwners;
};

void seedThree(const Database &db)
{
    addDayEntry(db, kDay, 1.5, QStringLiteral("Acme"));
    addDayEntry(db, kDay.addDays(1), 0.92, QStringLiteral("Beta"));
    addDayEntry(db, kDay.addDays(2), 2, QStringLiteral("Acme"));
}

} // namespace

class TestHoursForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineLayout()
    {
        HoursFixture f([](const Database &db) {
            addDayEntry(db, kDay, 2, QStringLiteral("Acme"));
            addDayEntry(db, QDate(1996, 2, 1), 1, QStringLiteral("Acme")); // outside January
        });
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/09/96    2.00\t Acme") });
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Hours"));
    }

    // The lines and the details show dates in the one form of every window:
    // the system's own under C, the locale's short form elsewhere, every line
    // as wide as the next.
    void datesByLocale_data()
    {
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
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        HoursFixture f([](const Database &db) {
            addDayEntry(db, kDay, 2, QStringLiteral("Acme"));
            addDayEntry(db, QDate(1996, 1, 31), 1, QStringLiteral("Beta"));
        });
        QTEST(f.lines(), "lines");
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QVERIFY2(f.env.dialogs.lastMessage().text.contains("\rDate:\t   " + detailDate + "\r"),
            qPrintable(f.env.dialogs.lastMessage().text));
    }

    // The client names start under the "Client" heading.
    void clientsLineUpUnderTheirHeading()
    {
        HoursFixture f(seedThree);
        const auto *heading = f.form->findChild<QLabel *>(QStringLiteral("Label4"));
        const int clientLeft = f.list->mapTo(f.form.get(), QPoint(0, 0)).x() + f.list->frameWidth()
            + f.form->clientColumnPixels();
        const QRect headingRect(heading->mapTo(f.form.get(), QPoint(0, 0)), heading->size());
        QVERIFY(clientLeft >= headingRect.left() && clientLeft < headingRect.right());
    }

    void linesInRecordedOrder()
    {
        HoursFixture f([](const Database &db) {
            addDayEntry(db, kDay.addDays(5), 1, QStringLiteral("Late"));
            addDayEntry(db, kDay, 1, QStringLiteral("Early"));
        });
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/14/96    1.00\t Late"),
                QStringLiteral("01/09/96    1.00\t Early") }));
    }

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
        QCOMPARE(f.env.dialogs.lastMessage().owner, f.form.get());

        const platform::MessageRequest noTasks { QStringLiteral("No tasks to edit."),
            QStringLiteral("Tempolog"), Icon::Information, Buttons::Ok, Answer::Ok };
        f.env.dialogs.answer(Answer::Ok);
        f.trigger("TaskEditMenuItem");
        compareMessage(f.env.dialogs.lastMessage(), noTasks);
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(20, 20));
        compareMessage(f.env.dialogs.lastMessage(), noTasks);
        QCOMPARE(f.env.dialogs.messages().size(), 3);
    }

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
        f.list->selectionModel()->clearCurrentIndex();
        f.trigger("DeleteMenuItem");
        f.trigger("TaskEditMenuItem");
        QVERIFY(f.env.dialogs.calls().isEmpty());
        QCOMPARE(f.entries(), 3);
    }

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
        QString opened;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            opened = editor->findChild<QLineEdit *>(QStringLiteral("Text1_2"))->text();
            editor->close();
        });
        QTest::mouseClick(f.list->viewport(), Qt::MouseButton(button),
            Qt::KeyboardModifiers(modifiers), f.lineCentre(1));
        QTest::qWait(50);
        QCOMPARE(opened, edits ? QStringLiteral("1/10/96") : QString());
    }

    // The editor's close rewrites the line it was opened on, in the list's layout.
    void editedEntryRewritesItsLine()
    {
        HoursFixture f([](const Database &db) {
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
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("01/09/96    1.00\t Acme"),
                QStringLiteral("02/29/96    104.00\t Beta") }));
        QCOMPARE(f.list->currentIndex().row(), 1);
        QCOMPARE(f.db()
                     .scalar(QStringLiteral("SELECT DateToday FROM Times WHERE Client = 'Beta'"))
                     .toString(),
            QStringLiteral("1996-02-29"));
    }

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
            [&](const Database &db) {
                addDayEntry(db, kDay, 1, client);
                addDayEntry(db, kDay, 2, client + QStringLiteral(" Ltd"));
                addDayEntry(db, kDay, 3, QStringLiteral("Acme"));
            },
            selection);
        QCOMPARE(f.lines(), QStringList { QStringLiteral("01/09/96    1.00\t ") + client });
    }

    void todayIncludesEntriesDatedToday()
    {
        const QDateTime now(QDate(1996, 7, 4), QTime(14, 30));
        const ReportRange today = *rangeFor(RangeOption::Today, now);
        HoursFixture f(
            [&](const Database &db) {
                addDayEntry(db, now.date().addDays(-1), 1, QStringLiteral("Yesterday"));
                addDayEntry(db, now.date(), 2, QStringLiteral("Morning"));
                // Started after the range's end, and the day stored with a time after it.
                const qint64 late = testing::addEntry(db, QDateTime(now.date(), QTime(15, 0)),
                    QDateTime(now.date(), QTime(16, 0)), 1, QStringLiteral("Afternoon"));
                db.run(QStringLiteral(
                           "UPDATE Times SET DateToday = '1996-07-04 00:00:00' WHERE ID = ?"),
                    { late });
            },
            { QString(), false, std::nullopt, today.start, today.end });
        QCOMPARE(f.lines(),
            (QStringList { QStringLiteral("07/04/96    2.00\t Morning"),
                QStringLiteral("07/04/96    1.00\t Afternoon") }));
    }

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
        HoursFixture f([&](const Database &db) {
            const qint64 id = testing::addEntry(db, QDateTime(kDay, QTime(9, 5)),
                QDateTime(kDay, QTime(13, 40)), 4.58, QStringLiteral("Acme"));
            db.run(
                QStringLiteral("UPDATE Times SET Billable = %1 WHERE ID = ?").arg(billableStored),
                { id });
        });
        f.env.dialogs.answer(Answer::Ok);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QFETCH(QString, billableShown);
        compareMessage(f.env.dialogs.lastMessage(),
            { QStringLiteral("Employee:\t   Adams, Anne\rClient:\t   Acme\rProject:\t   Audit\r"
                             "Task:\t   Ledgers\rDate:\t   1/9/96\rStart:\t   9:05 AM\r"
                             "End:\t   1:40 PM\rHours:\t   4.58\rBillable:\t   ")
                    + billableShown,
                QStringLiteral("Detail"), Icon::None, Buttons::Ok, Answer::Ok });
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
        QTest::newRow("keypad Enter: the details")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Detail";
        QTest::newRow("Ctrl+K: the editor")
            << int(Qt::Key_K) << int(Qt::ControlModifier) << "Edit Form";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        HoursFixture f(seedThree);
        f.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        f.makeCurrent(1);
        f.list->setFocus();
        QString opened;
        testing::onModal<EditForm>(f.form.get(), [&](EditForm *editor) {
            opened = editor->windowTitle();
            editor->close();
        });
        f.env.dialogs.answer(Answer::Ok);
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::qWait(50);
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
            QVERIFY(note->fontMetrics().horizontalAdvance(note->text()) <= note->width());
        }
    }

    // A start written inside the hour the clocks skip (a clock not yet moved
    // on) shows in the details as written.
    void detailsOfAnEntryInTheSkippedHour()
    {
        HoursFixture f(
            [](const Database &db) {
                const qint64 id = testing::addEntry(db, QDateTime(QDate(2027, 3, 14), QTime(1, 0)),
                    QDateTime(QDate(2027, 3, 14), QTime(4, 0)), 0.5, QStringLiteral("Acme"));
                db.run(QStringLiteral(
                           "UPDATE Times SET [Start Time] = '2027-03-14 02:30:00' WHERE ID = ?"),
                    { id });
            },
            { QString(), false, std::nullopt, QDateTime(QDate(2027, 3, 1), QTime(0, 0)),
                QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)) });
        f.env.dialogs.answer(Answer::Ok);
        QCOMPARE(f.lines(), QStringList { QStringLiteral("03/14/27    0.50\t Acme") });
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, Qt::NoModifier, f.lineCentre(0));
        const QString text = f.env.dialogs.lastMessage().text;
        QVERIFY2(text.contains(
                     QStringLiteral("\rStart:\t   2:30 AM\rEnd:\t   4:00 AM\rHours:\t   0.50\r")),
            qPrintable(text));
    }

    // Names that hold markup are shown as typed in the box the program opens,
    // and its nine lines stay nine.
    void detailsShowMarkupAsTyped()
    {
        HoursFixture f([](const Database &db) {
            const qint64 bold = testing::addEmployee(
                db, QStringLiteral("<b>Bold</b>"), QStringLiteral("<i>Ann</i>"));
            testing::addEntry(db, QDateTime(kDay, QTime(9, 5)), QDateTime(kDay, QTime(13, 40)),
                4.58, QStringLiteral("<font color=red>Acme</font> &amp; Co"), bold);
        });
        platform::QtDialogs screen;
        QLabel shown; // the box's text label as it was
        f.env.dialogs.whileShown = [&](const platform::MessageRequest &request) {
            testing::onModal<QMessageBox>(f.form.get(), [&](QMessageBox *box) {
                const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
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
        const QStringList lines = shown.text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.mid(0, 2),
            (QStringList { QStringLiteral("Employee:\t   <b>Bold</b>, <i>Ann</i>"),
                QStringLiteral("Client:\t   <font color=red>Acme</font> &amp; Co") }));
    }

    // Another copy of the program deleted the entry after the list was filled.
    void entryGoneMeanwhile_data()
    {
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
        f.db().run(QStringLiteral("DELETE FROM Times WHERE Client = 'Beta'"));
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
        QVERIFY(f.env.dialogs.scriptUsedUp());
    }

    // Deleted by another copy while the editor had it open: nothing is written
    // in its place, and the list is shown afresh.
    void entryGoneWhileEdited()
    {
        HoursFixture f(seedThree);
        f.env.dialogs.answer(Answer::Ok);
        testing::onModal<EditForm>(f.form.get(), [&f](EditForm *editor) {
            f.db().run(QStringLiteral("DELETE FROM Times WHERE Client = 'Beta'"));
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
        QCOMPARE(f.entries(), 2);
    }

    void reportOpensOverTheList()
    {
        HoursFixture f(seedThree);
        f.select({ 0 }, 0);
        f.button(0)->click();
        f.trigger("ViewMenuItem_0");
        QCOMPARE(f.reportOwners, (QList<QWidget *> { f.form.get(), f.form.get() }));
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
        testing::menuItemColumns();
        auto row = [](const char *menu, const char *title, const char *item, const char *text,
                       QKeySequence key) {
            QTest::newRow(item) << menu << title << item << text << key;
        };
        row("FileMenu", "&File", "CloseMenuItem", "&Close", QKeySequence(Qt::CTRL | Qt::Key_F4));
        row("EditMenu", "&Edit", "DeleteMenuItem", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_D));
        row("EditMenu", "&Edit", "TaskEditMenuItem", "&Task", QKeySequence(Qt::CTRL | Qt::Key_K));
        row("ViewMenu", "&View", "ViewMenuItem_0", "&Report", QKeySequence(Qt::CTRL | Qt::Key_R));
        row("ViewMenu", "&View", "ViewMenuItem_1", "&Total", QKeySequence(Qt::CTRL | Qt::Key_T));
        row("HelpMenu", "&Help", "HelpMenuItem", "&Help", QKeySequence(Qt::Key_F1));
        row("HelpMenu", "&Help", "AboutMenuItem", "&About Tempolog...", QKeySequence());
    }
    void menuItems()
    {
        HoursFixture f;
        testing::compareMenuItem(*f.form);
    }

    void helpPage()
    {
        HoursFixture f;
        QCOMPARE(testing::helpPageShownBy(*f.form), QStringLiteral("hours.html"));
    }
};

QTEST_MAIN(TestHoursForm)
#include "tst_hoursform.moc"
