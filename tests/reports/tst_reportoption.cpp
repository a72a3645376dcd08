/*
 * Drives the report options window through its widgets and checks what follows: the hours list
 * that a range opens, the report opened from that list, and the messages, help page and closing
 * behaviour. Each test builds its own OptionsFixture, which seeds a database, fixes the clock and
 * shows the form, so no entries or choices pass from one test to the next. Answers to input boxes
 * and messages are scripted on the fake dialogs, and handlers for modal windows are registered,
 * before the click that needs them. The results are then read back from the handlers' captured
 * variables, the form and the recorded dialog calls.
 */
#include "records/EntriesFixture.h"
#include "records/ui/HoursForm.h"
#include "reference/ClientsFixture.h"
#include "reports/ui/ReportForm.h"
#include "reports/ui/ReportOption.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpViewer.h"
#include "support/MessageChecks.h"
#include "support/Seed.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <memory>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::addDayEntry;
using testing::compareMessage;

namespace {

// The report options on 18 September 1996 at 2:30 PM, over two employees,
// three clients and their entries.
class OptionsFixture {
public:
    OptionsFixture()
    {
        // The clock is set before the seeding and before the form is built, because the entries
        // are dated from it and the form's ranges and proposed end date are expected to agree with
        // it.
        env.clock.set(QDateTime(QDate(1996, 9, 18), QTime(14, 30)));
        context = &env.context();
        adams = testing::addEmployee(db(), QStringLiteral("Adams"), QStringLiteral("Anne"));
        baker = testing::addEmployee(db(), QStringLiteral("Baker"), QStringLiteral("Bob"));
        // The clients go in out of alphabetical order, so the sorted combo that
        // opensWithNoRangeAndEveryClient() expects cannot come from insertion order.
        for (const char *client : { "O'Brien", "Acme", "Zeta" })
            testing::addClient(db(), QString::fromUtf8(client));
        const QDate today = env.clock.today();
        // The hours run from 1 to 6 without a repeat, so the figure in a list line identifies its
        // entry. For example, 3.00 can only be Baker's Acme entry of 17 September.
        addDayEntry(db(), today, 1, QStringLiteral("Acme"), adams, true);
        addDayEntry(db(), today, 2, QStringLiteral("O'Brien"), baker, false);
        addDayEntry(db(), today.addDays(-1), 3, QStringLiteral("Acme"), baker, true);
        addDayEntry(db(), QDate(1996, 7, 4), 4, QStringLiteral("Zeta"), adams);
        addDayEntry(db(), QDate(1996, 7, 10), 5, QStringLiteral("Zeta"), adams);
        addDayEntry(db(), QDate(1996, 7, 11), 6, QStringLiteral("Zeta"), adams);
        form = std::make_unique<ReportOption>(*context, link, nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    Database &db() const { return context->db(); }
    // Finds a widget by type and object name together. Both must match the form, since findChild()
    // gives null otherwise.
    template <typename T> T *child(const QString &name) const { return form->findChild<T *>(name); }
    QRadioButton *option(int i) const
    {
        return child<QRadioButton>(QStringLiteral("Option1_%1").arg(i));
    }
    QString closeCaption() const { return child<QPushButton>(QStringLiteral("Command1"))->text(); }
    // Covers the seven range options, Option1_1 to Option1_7. The client choices, named Option2_,
    // are left out because one of those is checked from the start.
    bool someRangeSelected() const
    {
        for (int i = 1; i < 8; ++i)
            if (option(i)->isChecked())
                return true;
        return false;
    }
    // Clicks the option; the hours list it opens is read and closed.
    QStringList pick(int i)
    {
        QStringList lines;
        // The handler is registered before the click and fills a local by reference, so it has to
        // run before pick() returns. If no list opens, the result is empty, just as it is for a
        // list without entries; tests that must tell the two apart keep a flag of their own.
        testing::onModal<HoursForm>(form.get(), [&](HoursForm *hours) {
            lines = testing::viewLines(hours->findChild<QListView *>(QStringLiteral("TimeList")));
            // Read while the list is still open, because the form clears the option afterwards.
            selectedMeanwhile = option(i)->isChecked();
            hours->close();
        });
        option(i)->click();
        return lines;
    }
    void chooseEmployee(const QString &name) const
    {
        auto *combo = child<QComboBox>(QStringLiteral("DBCombo1"));
        // The text must match an item in full, as in "Baker, Bob". findText() gives -1 for an
        // unknown name, and that index leaves the combo with no choice.
        combo->setCurrentIndex(combo->findText(name));
    }

    // The order of these members matters: link is initialised from env, and form is built on the
    // context and link. Destruction runs in reverse, so the form goes before the objects it was
    // given.
    testing::TestEnvironment env;
    testing::FakeMainWindow link { env.context().db() };
    AppContext *context = nullptr;
    qint64 adams = 0, baker = 0;
    std::unique_ptr<ReportOption> form;
    bool selectedMeanwhile = false;
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending, and QFETCH and QTEST look the columns up by name.
class TestReportOption : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithNoRangeAndEveryClient()
    {
        OptionsFixture f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Report Option"));
        auto *clients = f.child<QComboBox>(QStringLiteral("Combo1"));
        QVERIFY(!clients->isEditable());
        QStringList entries;
        for (int i = 0; i < clients->count(); ++i)
            entries.append(clients->itemText(i));
        QCOMPARE(entries, (QStringList { "All", "Acme", "O'Brien", "Zeta" }));
        QCOMPARE(clients->currentText(), QStringLiteral("All"));
        QVERIFY(f.child<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
        QVERIFY(!f.child<QCheckBox>(QStringLiteral("Check1"))->isChecked());
        QVERIFY(!f.child<QComboBox>(QStringLiteral("DBCombo1"))->isVisible());
        // No range is preselected: clicking one is what opens the hours list, so a range is an
        // action here rather than a setting.
        QVERIFY(!f.someRangeSelected());
        QCOMPARE(f.closeCaption(), QStringLiteral("&Cancel"));
    }

    void rangeOpensTheHoursListOnce()
    {
        OptionsFixture f;
        QCOMPARE(
            f.pick(1), (QStringList { "09/18/96    1.00\t Acme", "09/18/96    2.00\t O'Brien" }));
        // The option is checked while the list is open and cleared once it closes, which leaves
        // the same range ready to be clicked again. The button's caption changes from Cancel to
        // Close after a list has been opened.
        QVERIFY(f.selectedMeanwhile);
        QVERIFY(!f.someRangeSelected());
        QCOMPARE(f.closeCaption(), QStringLiteral("&Close"));
        // The same range again.
        QCOMPARE(f.pick(1).size(), 2);
        QCOMPARE(f.pick(2), QStringList { "09/17/96    3.00\t Acme" });
    }

    void filtersKeptFromOneUseToTheNext()
    {
        OptionsFixture f;
        auto *clients = f.child<QComboBox>(QStringLiteral("Combo1"));
        clients->setCurrentIndex(clients->findText(QStringLiteral("Acme")));
        f.child<QRadioButton>(QStringLiteral("Option2_1"))->click();
        // Range 5 takes in both 17 and 18 September. With Acme alone, the 1.00 and 3.00 entries
        // remain and O'Brien's 2.00 drops out.
        QCOMPARE(f.pick(5), (QStringList { "09/18/96    1.00\t Acme", "09/17/96    3.00\t Acme" }));
        f.child<QCheckBox>(QStringLiteral("Check1"))->click();
        f.chooseEmployee(QStringLiteral("Baker, Bob"));
        QCOMPARE(f.pick(5), QStringList { "09/17/96    3.00\t Acme" });
        // The client and employee filters still apply together. Baker's only entry today is for
        // O'Brien, so nothing is left for Acme.
        QCOMPARE(f.pick(1), QStringList {});
    }

    void employeeComboFollowsTheTick()
    {
        OptionsFixture f;
        auto *check = f.child<QCheckBox>(QStringLiteral("Check1"));
        auto *combo = f.child<QComboBox>(QStringLiteral("DBCombo1"));
        check->click();
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->itemText(0), QStringLiteral("Adams, Anne"));
        f.chooseEmployee(QStringLiteral("Adams, Anne"));
        QCOMPARE(f.pick(1), QStringList { "09/18/96    1.00\t Acme" });
        check->click();
        QVERIFY(!combo->isVisible());
        // Adams is still the last employee chosen, but with the box unticked both of today's
        // entries come back, Baker's included.
        QCOMPARE(f.pick(1).size(), 2); // the filter is off, whoever was chosen
    }

    void employeeFilterWithoutEmployee()
    {
        OptionsFixture f;
        f.child<QCheckBox>(QStringLiteral("Check1"))->click();
        // The answer to the error message is queued first, because the message comes up during the
        // click below.
        f.env.dialogs.answer(Answer::Ok);
        bool opened = false;
        testing::onModal<HoursForm>(f.form.get(), [&](HoursForm *hours) {
            opened = true;
            hours->close();
        });
        f.option(1)->click();
        // Gives the event loop time to deliver a list that might open late, so that the flag being
        // false means something.
        QTest::qWait(30);
        QVERIFY(!opened);
        const platform::MessageRequest report = f.env.dialogs.lastMessage();
        QCOMPARE(report.title, kStandardErrorTitle);
        QCOMPARE(report.icon, Icon::Critical);
        QVERIFY(report.text.contains(ReportOption::kNoEmployeeChosen));
        QVERIFY(!f.someRangeSelected());
    }

    void other_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("lines");
        // Both end dates are included, since there are entries on 4 and 10 July themselves. The
        // 6.00 entry on 11 July lies one day past the end and must stay out.
        const QStringList july { "07/04/96    4.00\t Zeta", "07/10/96    5.00\t Zeta" };
        QTest::newRow("7/4 to 7/10") << "7/4"
                                     << "7/10" << july;
        // The times are dropped and whole days count. Had they been kept, an end at 8:00 AM or a
        // start at 11:00 PM could cut off entries of those days.
        QTest::newRow("with times of day") << "7/4/96 11:00 PM"
                                           << "7/10/96 8:00 AM" << july;
        // Dates given in reverse are swapped, so the result is the same list instead of an empty
        // one.
        QTest::newRow("the wrong way round") << "7/10"
                                             << "7/4" << july;
    }
    void other()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        OptionsFixture f;
        // The scripted texts are used in the order they are queued: the start date first, then the
        // end date.
        f.env.dialogs.answerText(first);
        f.env.dialogs.answerText(last);
        QTEST(f.pick(7), "lines");
        const auto calls = f.env.dialogs.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].input.prompt,
            QStringLiteral("Enter the starting date of the report. (e.g., 7/4)"));
        QCOMPARE(calls[0].input.title, QStringLiteral("Report Start Date"));
        QCOMPARE(calls[0].input.defaultText, QString());
        QCOMPARE(calls[1].input.prompt,
            QStringLiteral("Enter the ending date of the report. (e.g., 7/4)"));
        QCOMPARE(calls[1].input.title, QStringLiteral("Report Start Date"));
        // The first box starts empty, while the second proposes the fixture's today, 18 September
        // 1996.
        QCOMPARE(calls[1].input.defaultText, QStringLiteral("9/18/96"));
        QCOMPARE(calls[1].input.owner, f.form.get());
    }

    void otherCancelledOrNoDate_data()
    {
        // An answer of std::nullopt stands for a cancelled box, and a string for one that was
        // accepted. Empty text and a lone space both count as no date and end the request just as
        // a cancel does.
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::newRow("cancelled at the first box")
            << QList<std::optional<QString>> { std::nullopt };
        QTest::newRow("cancelled at the second box")
            << QList<std::optional<QString>> { QStringLiteral("7/4"), std::nullopt };
        QTest::newRow("nothing typed at the first box")
            << QList<std::optional<QString>> { QStringLiteral(" ") };
        QTest::newRow("nothing typed at the second box")
            << QList<std::optional<QString>> { QStringLiteral("7/4"), QString() };
    }
    void otherCancelledOrNoDate()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        OptionsFixture f;
        for (const auto &answer : answers)
            f.env.dialogs.answerText(answer);
        bool opened = false;
        testing::onModal<HoursForm>(f.form.get(), [&](HoursForm *hours) {
            opened = true;
            hours->close();
        });
        f.option(7)->click();
        QTest::qWait(30);
        QVERIFY(!opened);
        QVERIFY(!f.someRangeSelected());
        // The caption stays at Cancel because no list was opened.
        QCOMPARE(f.closeCaption(), QStringLiteral("&Cancel"));
        // There are as many calls as scripted answers, so giving up at the first box means that
        // the second is never shown.
        QCOMPARE(f.env.dialogs.calls().size(), answers.size());
        QVERIFY(f.env.dialogs.messages().isEmpty());
    }

    // A text that is no date is said so, and asked for again with what was typed.
    void otherNotADate_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("lines"); // the hours list, if it opened
        QTest::newRow("at the first box, then cancelled")
            << QList<std::optional<QString>> { QStringLiteral("soon"), std::nullopt } << "soon"
            << QStringList();
        // "2/30" has the shape of a date but names no real day, so it is refused like plain words.
        // The start date already given is kept, and only the second box is asked again.
        QTest::newRow("at the second box, then corrected") << QList<std::optional<QString>> {
            QStringLiteral("7/4"), QStringLiteral("2/30"), QStringLiteral("7/10")
        } << "2/30" << QStringList { "07/04/96    4.00\t Zeta", "07/10/96    5.00\t Zeta" };
    }
    void otherNotADate()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(QString, refused);
        QFETCH(QStringList, lines);
        OptionsFixture f;
        for (const auto &answer : answers) {
            f.env.dialogs.answerText(answer);
            // The message's Ok is queued straight after the text that provokes it. For the second
            // row the script reads 7/4, 2/30, Ok, 7/10.
            if (answer == refused)
                f.env.dialogs.answer(Answer::Ok);
        }
        // Stays empty if no list opens. The comparison below then falls back to an empty list,
        // which is what the cancelled row expects.
        std::optional<QStringList> listed;
        testing::onModal<HoursForm>(f.form.get(), [&](HoursForm *hours) {
            listed = testing::viewLines(hours->findChild<QListView *>(QStringLiteral("TimeList")));
            hours->close();
        });
        f.option(7)->click();
        QTest::qWait(30);
        QCOMPARE(listed.value_or(QStringList()), lines);
        QCOMPARE(f.env.dialogs.messages().size(), 1);
        compareMessage(f.env.dialogs.lastMessage(),
            { "\"" + refused
                    + "\" is not a date.\rType it as month/day (7/4), or with the year as "
                      "month/day/year (7/4/96).",
                "Tempolog", Icon::Exclamation, Buttons::Ok, Answer::Ok });
        QCOMPARE(f.env.dialogs.lastMessage().owner, f.form.get());
        // Asked again with the text to correct.
        const auto calls = f.env.dialogs.calls();
        // The call recorded right after the message is the repeated input box. The bounds check
        // comes before that call is read, in case nothing followed the message.
        const auto message = std::find_if(calls.begin(), calls.end(),
            [](const auto &call) { return call.kind == testing::FakeDialogs::Kind::Message; });
        QVERIFY(message + 1 < calls.end());
        QCOMPARE((message + 1)->input.defaultText, refused);
        QVERIFY(f.env.dialogs.scriptUsedUp());
    }

    // The Other boxes show and take dates in the one form of every window:
    // the system's own under C, the locale's short form elsewhere.
    void otherByLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("example"); // July 4 in the prompts
        QTest::addColumn<QString>("proposed"); // today, at the second box
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("C") << QLocale::c() << "7/4"
                           << "9/18/96"
                           << "7/10"
                           << QStringList { "07/10/96    5.00\t Zeta", "07/11/96    6.00\t Zeta" };
        QTest::newRow("United States")
            << QLocale(QLocale::English, QLocale::UnitedStates) << "7/4"
            << "9/18/96"
            << "7/10" << QStringList { "07/10/96    5.00\t Zeta", "07/11/96    6.00\t Zeta" };
        // Here the day comes first, in what is typed as well as in what is shown: "10/7" is 10
        // July, and the list prints it as 10/07/96.
        QTest::newRow("United Kingdom")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << "4/7"
            << "18/09/96"
            << "10/7" << QStringList { "10/07/96    5.00\t Zeta", "11/07/96    6.00\t Zeta" };
    }
    void otherByLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, example);
        QFETCH(QString, proposed);
        QFETCH(QString, first);
        QLocale::setDefault(locale);
        // A failed check returns from the test early, so the guard is what puts the C locale back
        // for the tests that follow. Being declared before the fixture, it also runs after the
        // form has been destroyed.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        OptionsFixture f;
        // The range runs from 10 July to today and so includes the September entries. Choosing
        // Zeta removes those and leaves the 5.00 and 6.00 lines.
        f.child<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Zeta"));
        f.env.dialogs.answerText(first);
        f.env.dialogs.answerText(proposed); // the proposed end, taken as shown
        QTEST(f.pick(7), "lines");
        const auto calls = f.env.dialogs.calls();
        QCOMPARE(calls[0].input.prompt,
            "Enter the starting date of the report. (e.g., " + example + ")");
        QCOMPARE(
            calls[1].input.prompt, "Enter the ending date of the report. (e.g., " + example + ")");
        QCOMPARE(calls[1].input.defaultText, proposed);
    }

    void reportFromTheHoursList()
    {
        OptionsFixture f;
        f.child<QCheckBox>(QStringLiteral("Check1"))->click();
        auto *employees = f.child<QComboBox>(QStringLiteral("DBCombo1"));
        employees->setCurrentIndex(employees->findText(QStringLiteral("Adams, Anne")));
        QWidget *hoursWindow = nullptr;
        QWidget *reportOwner = nullptr;
        QString reportText;
        // Starts as true so that the check below fails if the report handler never runs. The two
        // window pointers could not show that, as both start null and would compare equal.
        bool busyWhileReportOpen = true;
        testing::onModal<HoursForm>(f.form.get(), [&](HoursForm *hours) {
            hoursWindow = hours;
            // Registered from inside the outer handler, because the hours list that owns the
            // report exists only then, and before openReport(), which brings the report up.
            testing::onModal<ReportForm>(hours, [&](ReportForm *report) {
                reportOwner = report->parentWidget();
                const auto *cover = report->findChild<QTextEdit *>(QStringLiteral("RichTextBox2"));
                // RichTextBox2 covers the report until its text is ready, so the text is read only
                // after it is hidden. A timeout just warns and goes on, which means that the
                // report is still closed and the checks after the click decide the result.
                if (!QTest::qWaitFor([cover] { return !cover->isVisible(); }))
                    qWarning("the report was not styled");
                reportText
                    = report->findChild<QTextEdit *>(QStringLiteral("RichTextBox1"))->toPlainText();
                busyWhileReportOpen = QApplication::overrideCursor() != nullptr;
                report->closeReport();
            });
            hours->openReport();
            hours->close();
        });
        f.option(1)->click();
        // The pointers are compared only as addresses, since the windows have been closed by this
        // point.
        QCOMPARE(reportOwner, hoursWindow);
        QVERIFY(!busyWhileReportOpen); // the hourglass gone once the report is shown
        QVERIFY(!QApplication::overrideCursor());
        // The same choices: today only (one date in the heading), Adams's entries, her name.
        const QStringList lines = reportText.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(2), QStringLiteral("Task Hours: September 18"));
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines.at(6).startsWith(QStringLiteral("Acme ")));
        QCOMPARE(lines.at(9).simplified(), QStringLiteral("Adams, Anne Total: 1.00"));
        QVERIFY(f.env.dialogs.messages().isEmpty());
    }

    // Both start unticked, reach the report as they are ticked and stay so
    // from one range to the next.
    void amountsAndProjectSubtotalsReachTheReport()
    {
        OptionsFixture f;
        auto *amounts = f.child<QCheckBox>(QStringLiteral("AmountsCheck"));
        auto *byProject = f.child<QCheckBox>(QStringLiteral("ByProjectCheck"));
        QCOMPARE(amounts->text(), QStringLiteral("With &amounts"));
        QCOMPARE(byProject->text(), QStringLiteral("&Subtotal by project"));
        QVERIFY(!f.form->reportRequest().withAmounts);
        QVERIFY(!f.form->reportRequest().byProject);
        amounts->click();
        QVERIFY(f.form->reportRequest().withAmounts);
        QVERIFY(!f.form->reportRequest().byProject);
        byProject->click();
        // Opens and closes a list between ticking and checking, to show that using a range does
        // not reset the two boxes.
        f.pick(1);
        QVERIFY(f.form->reportRequest().withAmounts);
        QVERIFY(f.form->reportRequest().byProject);
    }

    // The window has no menu bar, so F1 alone opens its page of the manual.
    void f1OpensTheReportsPage()
    {
        OptionsFixture f;
        // The key press and the search for the active window below both depend on the form having
        // become the active window first.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        QTest::keyClick(f.form.get(), Qt::Key_F1);
        HelpViewer *viewer = nullptr;
        // Tries again until the active window is a HelpViewer. The cast gives null for the form or
        // for no window at all, and the assignment keeps the viewer for the checks that follow.
        QTRY_VERIFY((viewer = qobject_cast<HelpViewer *>(QApplication::activeWindow())));
        QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("reports.html"));
        viewer->close();
    }

    // However the window is closed, the main window takes back the On Top it gave up.
    void closeGivesOnTopBack_data()
    {
        // The text selects the branch in the test, where whatever is not matched falls through to
        // Esc. A new way of closing therefore needs a branch as well as a row.
        QTest::addColumn<QString>("ending");
        QTest::newRow("Close") << "Close";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
    }

    void closeGivesOnTopBack()
    {
        QFETCH(QString, ending);
        OptionsFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        if (ending == QLatin1String("Close"))
            f.child<QPushButton>(QStringLiteral("Command1"))->click();
        else if (ending == QLatin1String("close box"))
            QVERIFY(f.form->close());
        else
            QTest::keyClick(f.form->windowHandle(), Qt::Key_Escape); // to the focused control
        QVERIFY(!f.form->isVisible());
        // The whole list of calls is compared, so the main window must be told exactly once,
        // whichever way the form was closed.
        QCOMPARE(f.link.calls, QStringList { "restoreOnTop" });
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReportOption)
#include "tst_reportoption.moc"
