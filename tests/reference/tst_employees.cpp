/*
 * Drives the employee window through real clicks, keys and focus changes, then checks what it
 * shows and what its database holds. A fixture builds a context with a fresh database, seeds five
 * known employees, creates the form and waits until its activation has run. Tests queue answers
 * for message and input boxes before the step that opens them, because the fake dialogs reply at
 * once. Since activation work runs from the event loop, helpers wait for the window to be active
 * again before a test looks at the record. Results are read back with SQL counts, so a check
 * covers what was stored as well as what is on screen.
 */
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Window.h"
#include "reference/Controls.h"
#include "reference/ui/EmployeeForm.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpViewer.h"
#include "shell/ui/MainWindowLink.h"
#include "support/FakeMainWindow.h"
#include "support/MessageChecks.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::compareMessage;

namespace {

// The activation step runs from the event loop once the window has settled.
void settle()
{
    // qWait keeps processing events for the 10 ms, so queued work gets its turn. A plain sleep
    // would block the event loop and leave that work undone.
    QTest::qWait(10);
}

// Waits until the window is the program's active one (QTest's own wait
// takes a window for active while its transient parent has the focus).
void waitUntilActive(const QWidget *window)
{
    // A failing QVERIFY2 in a helper marks the test as failed but returns only from this helper,
    // so the caller carries on. The message names the window's class to show which wait timed out.
    QVERIFY2(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }),
        qPrintable(QStringLiteral("%1 did not become active")
                       .arg(QLatin1String(window->metaObject()->className()))));
}

// Waits until the window is active again and has run whatever its
// activation brings.
void waitForActivation(const QWidget *window)
{
    // The order matters: activation work is queued when the window becomes active, so settling
    // first could use up the wait before there is anything to run.
    waitUntilActive(window);
    settle();
}

// Has a box answered as the platform shows one: the window loses the focus
// while the box is open and gets it back once it has closed.
template <typename Call> auto whileBoxTakesTheFocus(Call answer)
{
    // Must be read before the box opens, since afterwards the active window is the box. One of the
    // program's windows has to be active here, as the pointer is used below without a check.
    QWidget *window = QApplication::activeWindow();
    QDialog box(window);
    box.show();
    waitUntilActive(&box);
    // The answer is fetched while the box holds the focus, and returned after the focus has been
    // asked back. The form therefore handles the answer before the event loop delivers its own
    // reactivation, which is why tests call waitForActivation afterwards.
    auto answered = answer();
    box.close();
    window->activateWindow(); // what the window system does once the box has gone
    return answered;
}

// The fake's answers from boxes that take the focus.
class FocusTakingDialogs final : public platform::Dialogs {
public:
    // Keeps a reference and owns nothing: the wrapped dialogs must outlive this object. Answers
    // are still queued, and calls still recorded, on the wrapped ones.
    explicit FocusTakingDialogs(platform::Dialogs &answers)
        : m_answers(answers)
    {
    }

    Answer message(const platform::MessageRequest &request) override
    {
        return whileBoxTakesTheFocus([&] { return m_answers.message(request); });
    }
    std::optional<QString> input(const platform::InputRequest &request) override
    {
        return whileBoxTakesTheFocus([&] { return m_answers.input(request); });
    }
    // The window shows no file dialog.
    std::optional<QString> openFile(const platform::FileRequest &) override { return {}; }
    std::optional<QString> saveFile(const platform::FileRequest &) override { return {}; }
    std::optional<QString> chooseDirectory(const platform::FileRequest &) override { return {}; }
    bool choosePrinter(QPrinter &, const platform::PrintRequest &) override { return false; }

private:
    platform::Dialogs &m_answers;
};

// One row's column values as string literals. The find tests depend on the exact texts: the per
// cent sign, underscore, brackets and apostrophe test literal matching, and "spring" occurs in
// three cities so that the order of the search shows. Changing a value can change which employee a
// search stops at.
struct Employee {
    const char *last, *first, *city, *street, *phone, *notes;
};
// In the order added: EmployeeID 1 to 5.
const Employee kEmployees[5] = {
    { "Adams", "Anne", "Boston", "1 Main St", "(555) 100-2000", "Likes 100% cotton" },
    { "Baker", "Bob", "Springfield", "12_B Elm", "(555) 300-4000", "O'Brien's friend" },
    { "Clark", "Cara", "West Springs", "[Annex] 3", "(555) 500-6000", "" },
    { "Dunn", "Dave", "Portland", "4 Oak", "(555) 700-8000", "" },
    { "Evans", "Eve", "spring valley", "5 Pine", "(555) 900-1000", "" },
};

// The box expected both when a move and when a close is refused. Its text is taken from the form's
// own constant, so rewording the rule needs no change here.
const platform::MessageRequest kNameRuleBox { EmployeeForm::kNameRule, QStringLiteral("Tempolog"),
    Icon::Information, Buttons::Ok, Answer::Ok };

// The employee window over a database of five employees (or none), shown
// and active, its activation done.
class EmployeesFixture {
public:
    // Later builds the form but leaves it hidden, which lets a test connect to its signals before
    // the first activation.
    enum class Show { Now, Later };
    // Whether the window's boxes only answer, or also take the focus from it.
    enum class Boxes { AnswerOnly, TakeTheFocus };
    // The context is chosen in the initialiser list because it is a reference and can't be rebound
    // later. Both the seeding and the form then use that one context, and so the same database.
    explicit EmployeesFixture(
        bool withEmployees = true, Show when = Show::Now, Boxes boxes = Boxes::AnswerOnly)
        : context(boxes == Boxes::AnswerOnly ? env.context() : focusTakingContext())
    {
        // The rows go in before the form exists, so it opens over a filled table. Seeding after
        // the form was shown would leave its first activation looking at an empty one.
        if (withEmployees)
            seed();
        form.emplace(context, link);
        if (when == Show::Now)
            show();
    }

    // Returns once the activation step has had its turn, so callers can check the first record
    // straight away. With Show::Later the test has to call this itself.
    void show()
    {
        form->show();
        waitForActivation(&*form);
    }

    void seed() const
    {
        // Values are bound to the placeholders, so the apostrophe in "O'Brien's friend" needs no
        // escaping. The IDs used below rely on this insertion order: Adams gets 1 and Baker 2.
        for (const Employee &e : kEmployees)
            context.db().write(QStringLiteral("INSERT INTO Employees (LastName, FirstName, City, "
                                              "Street, Phone, Notes) VALUES (?, ?, ?, ?, ?, ?)"),
                { e.last, e.first, e.city, e.street, e.phone, e.notes });
        // Two tasks and an alarm for Baker, one task for Adams.
        context.db().write(QStringLiteral("INSERT INTO Times (EmployeeID, Client) VALUES "
                                          "(2, 'Acme'), (2, 'Acme'), (1, 'Acme')"));
        // Adams gets an alarm as well as Baker, so that the delete test can show that another
        // employee's alarm survives.
        context.db().write(
            QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription) VALUES "
                           "(2, 'Call'), (1, 'Lunch')"));
    }

    // The index is the number in the control's name, shared with its label: 4 is Text1_4, beside
    // the label City. Numbers 6, 7 and 9 are masked boxes and 11 is a multi-line box, so those are
    // fetched by other helpers.
    QLineEdit *box(int index) const { return testing::textBox(*form, index); }
    QString caption() const { return testing::navigator(*form)->caption(); }
    // Returns the query's single value as a number, with any values bound to its placeholders. It
    // is meant for COUNT(*) queries; toInt turns a value that is no number into 0.
    int rows(const QString &sql, const QVariantList &values = {}) const
    {
        return context.db().scalar(sql, values).toInt();
    }
    // Selecting everything first makes the typed keys replace the old text. With an empty text no
    // key is sent and the box keeps what it had, so this can't be used to clear a box.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Clicks the navigator's own button instead of calling the view, so the move takes the user's
    // path, including the write of pending edits and any refusal.
    void clickNext() const
    {
        QTest::mouseClick(testing::navigatorButton(*form, "MoveNext"), Qt::LeftButton);
    }
    void moveTo(int position) const
    {
        form->view().moveFirst();
        for (int i = 1; i < position; ++i)
            clickNext();
    }

    // A context like the environment's whose boxes take the focus.
    AppContext &focusTakingContext()
    {
        // Shares the environment's clock, sound, processes and settings, but gets its database
        // from createDatabase() and its boxes from the wrapper. The fixture keeps ownership; the
        // returned reference is good for as long as the fixture lives.
        focusTaking.reset(new AppContext {
            platform::Services { env.clock, focusTakingBoxes, env.sound, env.processes },
            env.settings, env.createDatabase(), {} });
        return *focusTaking;
    }

    // Declaration order matters here. Members are built from top to bottom, so env, the wrapper
    // and the empty pointer exist before focusTakingContext() fills the pointer to bind context.
    // Declared below context, the pointer would be used before it was constructed. Destruction
    // runs in reverse, so the form goes before the context and link it was given.
    testing::TestEnvironment env;
    FocusTakingDialogs focusTakingBoxes { env.dialogs };
    std::unique_ptr<AppContext> focusTaking; // made only for Boxes::TakeTheFocus
    AppContext &context;
    testing::FakeMainWindow link;
    // Optional so that it can be built in the constructor's body, after the seeding, instead of
    // with the other members.
    std::optional<EmployeeForm> form;
};

// Shows another window over the form, closes it and gives the focus back to
// the form, as the window system does.
void returnFrom(QWidget *other, QWidget *form)
{
    // The other window must really become active before it closes. Otherwise the form would not
    // lose the focus, and asking for it back would bring no activation to test. The caller keeps
    // ownership of both windows.
    other->show();
    waitUntilActive(other);
    other->close();
    form->activateWindow();
    waitForActivation(form);
}

} // namespace

// Qt Test calls the private slots in the order declared, and runs a test once for each row
// supplied by the slot of the same name ending in _data. Each test function builds its own
// EmployeesFixture, so one test's edits and queued answers don't reach the next. A new test has to
// be declared here to be run.
class TestEmployees : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void menus_data();
    void menus();
    void activationShowsTheFirstOfAll();
    void readingTheManualIsNoActivation();
    void valuesShowFromTheirStart();
    void tabLeavesTheNotes();
    void emptyTableOpensWithoutError();
    void emptyTableSaysHowToAddTheFirst();
    void deleteOnAnEmptyTableIsReported();
    void captionFollowsTheMoves();
    void newShowsOneMoreThanTheRows();
    void nameRule_data();
    void nameRule();
    void editsAreWrittenBackOnMove();
    void deleteAnswered_data();
    void deleteAnswered();
    void find_data();
    void find();
    void findCancelledOrEmptyDoesNothing_data();
    void findCancelledOrEmptyDoesNothing();
    void closeRefillsTheMainWindowsList_data();
    void closeRefillsTheMainWindowsList();
    void closeRefusedByTheNameRuleKeepsTheWindow();
    void birthDatesNeverAheadHireDatesAYearAtMost_data();
    void birthDatesNeverAheadHireDatesAYearAtMost();
    void refusedWriteIsReportedByTheView();
    void hints();
    void telephoneCaretStepsPastTheParenthesis();
};

void TestEmployees::windowAndControls()
{
    // Object names are checked along with texts because the other helpers and tests find controls
    // by name and index.
    EmployeesFixture f;
    EmployeeForm &form = *f.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Employees"));
    QVERIFY(form.isModal());
    QVERIFY(platform::isTopmost(&form));
    QCOMPARE(testing::navigator(form)->objectName(), QStringLiteral("Data1"));
    QCOMPARE(testing::statusBar(form)->panelCount(), 3);

    const QStringList labels = { "Last", "First", "Hire Date", "Street", "City", "State", "Zip",
        "Telephone", "Birthdate", "Soc. Sec. #", "Pay Rate", "Notes" };
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(testing::control<QLabel>(form, "Label1", i)->text(), labels[i]);
        QCOMPARE(testing::control<QLabel>(form, "Label1", i)->objectName(),
            QStringLiteral("Label1_%1").arg(i));
    }
    // Label numbers and text box numbers run in parallel, with gaps where another kind of control
    // stands: 6, 7 and 9 are masked boxes, and 11 is checked on its own as a multi-line box.
    for (int i : { 0, 1, 2, 3, 4, 5, 8, 10 })
        QVERIFY2(f.box(i) && f.box(i)->objectName() == QStringLiteral("Text1_%1").arg(i),
            qPrintable(QString::number(i)));
    QVERIFY(qobject_cast<QPlainTextEdit *>(testing::textBox<QWidget>(form, 11)));
    // Guards the gaps: no widget of any type may carry these three names.
    for (int i : { 6, 7, 9 })
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("Text1_%1").arg(i)));
    // Masked boxes have a numbering of their own: 0, 1 and 2 belong to the labels 6 (Zip), 7
    // (Telephone) and 9 (Soc. Sec. #). This is why the find test maps label 7 to masked box 1.
    const QStringList masks = { "#####-####", "(###) ###-####", "###-##-####" };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(testing::maskedBox(form, i)->objectName(), QStringLiteral("MaskEdBox1_%1").arg(i));
        QCOMPARE(testing::maskedBox(form, i)->inputFormat().pattern(), masks[i]);
    }
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(testing::button(form, i)->objectName(), QStringLiteral("SSCommand1_%1").arg(i));
        QVERIFY(!testing::button(form, i)->icon().isNull());
    }
}

void TestEmployees::menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("new") << "FileNew"
                         << "&New" << QKeySequence(Qt::CTRL | Qt::Key_N);
    QTest::newRow("close") << "FileClose"
                           << "&Close" << QKeySequence(Qt::CTRL | Qt::Key_F4);
    QTest::newRow("delete") << "EditDelete"
                            << "&Delete" << QKeySequence(Qt::CTRL | Qt::Key_D);
    QTest::newRow("find") << "EditFind"
                          << "&Find" << QKeySequence(Qt::CTRL | Qt::Key_F);
    QTest::newRow("help") << "HelpMenuItem"
                          << "&Help" << QKeySequence(Qt::Key_F1);
    // The empty key sequence states that this item has no shortcut, so giving it one would fail
    // the row.
    QTest::newRow("about") << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestEmployees::menus()
{
    QFETCH(QString, name);
    EmployeesFixture f;
    QCOMPARE(testing::control<QMenu>(*f.form, QStringLiteral("FileMenu"))->title(),
        QStringLiteral("&File"));
    QCOMPARE(testing::control<QMenu>(*f.form, QStringLiteral("EditMenu"))->title(),
        QStringLiteral("&Edit"));
    const auto *action = f.form->findChild<QAction *>(name);
    // Stops the test before the null pointer would be used below when no action has that name.
    QVERIFY(action);
    // QTEST compares with the named column of the current data row, so the expected text needs no
    // QFETCH.
    QTEST(action->text(), "text");
    QTEST(action->shortcut(), "shortcut");
}

void TestEmployees::activationShowsTheFirstOfAll()
{
    // Shown later so that the connection below is in place before the first activation, whose
    // moves would otherwise be missed.
    EmployeesFixture f(true, EmployeesFixture::Show::Later, EmployeesFixture::Boxes::TakeTheFocus);
    QVector<DataAction> moves;
    // The handler notes the action and leaves the event as it is, so the moves go ahead. Passing
    // the form as context object ends the connection when the form is destroyed.
    QObject::connect(&f.form->view(), &DataView::validating, &*f.form,
        [&](ValidateEvent &event) { moves.append(event.action); });
    f.show();
    // The whole list is compared, so a second run of the activation step while the window opens
    // would fail here, as would a change in the order of the two moves.
    QCOMPARE(moves, (QVector<DataAction> { DataAction::MoveLast, DataAction::MoveFirst }));
    QCOMPARE(f.caption(), QStringLiteral("1 of 5"));
    QCOMPARE(f.box(0)->text(), QStringLiteral("Adams"));
    QCOMPARE(testing::maskedBox(*f.form, 1)->displayText(), QStringLiteral("(555) 100-2000"));
    QCOMPARE(QApplication::focusWidget(), testing::textBox(*f.form, 0));

    // Coming back from one of the window's own boxes is no activation: the
    // Find stays; coming back from another of the program's windows is one.
    f.env.dialogs.answerText(QStringLiteral("Clark"));
    // The box takes the focus during this call and gives it back. Clark is record 3, so a caption
    // of "1 of 5" after the wait would mean that the return had been taken for an activation and
    // had undone the search.
    f.form->find();
    waitForActivation(&*f.form);
    QCOMPARE(f.caption(), QStringLiteral("3 of 5"));
    QDialog about(&*f.form);
    // The same return of the focus, but from a window the form did not open itself: now the
    // activation step has to run and go back from record 3 to record 1.
    returnFrom(&about, &*f.form);
    QCOMPARE(f.caption(), QStringLiteral("1 of 5"));
}

void TestEmployees::readingTheManualIsNoActivation()
{
    EmployeesFixture f;
    // Two clicks lead to record 3. On record 1 the test would prove nothing, since an activation
    // also ends there.
    f.clickNext();
    f.clickNext();
    // Typed but not yet written. A move started by the viewer's closing would write it or lose it,
    // and the checks below would notice either.
    EmployeesFixture::type(f.box(4), QStringLiteral("Salem"));
    testing::menuItem(*f.form, "HelpMenuItem")->trigger();
    auto *viewer = f.form->findChild<HelpViewer *>();
    QVERIFY(viewer && viewer->isVisible());
    // The viewer must have had the focus before it closes, or the form would have nothing to come
    // back from.
    waitUntilActive(viewer);
    viewer->close();
    f.form->activateWindow(); // what the window system does once the viewer has gone
    waitForActivation(&*f.form);

    // The record, the typed text and the file are as they were.
    QCOMPARE(f.caption(), QStringLiteral("3 of 5"));
    QCOMPARE(f.box(4)->text(), QStringLiteral("Salem"));
    QVERIFY(f.form->view().fieldsChanged());
    // Nothing may be stored yet: the text is still a pending edit of the record shown.
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE City = 'Salem'")), 0);
}

void TestEmployees::valuesShowFromTheirStart()
{
    EmployeesFixture f;
    // Every masked box is wide enough for a complete value at its font.
    for (int i = 0; i < 3; ++i) {
        MaskedEdit *box = testing::maskedBox(*f.form, i);
        // Fills every digit place of the mask with an 8 and leaves the punctuation, so "(###)
        // ###-####" becomes "(888) 888-8888", a complete value of full length.
        box->setText(
            QString(box->inputFormat().pattern()).replace(QLatin1Char('#'), QLatin1Char('8')));
        QVERIFY2(testing::showsWhole(box), qPrintable(box->objectName()));
    }
    // A value longer than its box shows its start after a move.
    const QString street = QStringLiteral("1234 North Longfellow Boulevard, Building C, Suite 500");
    // Written straight to the table while Adams is shown, so the move to Baker has to bring the
    // new street into the box.
    f.context.db().write(
        QStringLiteral("UPDATE Employees SET Street = ? WHERE LastName = 'Baker'"), { street });
    f.clickNext();
    QCOMPARE(f.box(3)->text(), street);
    // A caret at 0 keeps the start of the text in view. Left at the end, it would scroll a long
    // street so that the house number was hidden.
    QCOMPARE(f.box(3)->cursorPosition(), 0);
}

void TestEmployees::tabLeavesTheNotes()
{
    EmployeesFixture f;
    auto *notes = testing::textBox<QPlainTextEdit>(*f.form, 11);
    notes->setFocus();
    // Retries for a while because focus may arrive through the event loop. A Tab sent too early
    // would not test leaving the box.
    QTRY_VERIFY(notes->hasFocus());
    const QString before = notes->toPlainText();
    QTest::keyClick(notes, Qt::Key_Tab);
    // A multi-line box normally takes Tab as text. The three checks cover the ways that would
    // show: focus kept, a tab character added, or the record marked as changed.
    QVERIFY(!notes->hasFocus());
    QCOMPARE(notes->toPlainText(), before);
    QVERIFY(!f.form->view().fieldsChanged());
}

void TestEmployees::emptyTableOpensWithoutError()
{
    EmployeesFixture f(false);
    // Covers input boxes as well as messages: opening over no rows must ask nothing and report
    // nothing.
    QVERIFY(f.env.dialogs.calls().isEmpty());
    for (int i : { 0, 1, 2, 3, 4, 5, 8, 10 })
        QCOMPARE(f.box(i)->text(), QString());
    // An empty masked box shows an underscore for each digit place and keeps its fixed characters,
    // here the hyphen of "#####-####".
    QCOMPARE(testing::maskedBox(*f.form, 0)->displayText(), QStringLiteral("_____-____"));
    QCOMPARE(QApplication::focusWidget(), testing::textBox(*f.form, 0));
}

// The boxes of an empty table take no typing: the status bar says how to start,
// until a record is started, and again once none is left.
void TestEmployees::emptyTableSaysHowToAddTheFirst()
{
    const QString hint = QStringLiteral("Press Ctrl+N to add an employee.");
    EmployeesFixture f(false);
    platform::PanelStatusBar *bar = testing::statusBar(*f.form);
    QCOMPARE(bar->panelText(1), hint);
    QVERIFY(testing::panelShowsWhole(*bar, 1));
    // Sent directly to widgets, so the test doesn't depend on where the real pointer is. One event
    // serves both targets, since its position only has to lie inside each.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(testing::button(*f.form, 0), &move);
    QCOMPARE(bar->panelText(1), QStringLiteral("Add new employee"));
    // Moving off a control puts the hint back instead of clearing the panel. With employees in the
    // table the same move leaves the panel empty, as hints() checks.
    QApplication::sendEvent(f.form->findChild<QWidget *>(QStringLiteral("Surface")), &move);
    QCOMPARE(bar->panelText(1), hint);

    // The key goes to the window and not to the menu item, so the shortcut itself is tested: the
    // hint promises Ctrl+N even though the boxes take no typing yet.
    QTest::keyClick(f.form->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(f.form->view().isNewRecord());
    QCOMPARE(bar->panelText(1), QString());
    QVERIFY(!f.box(0)->isReadOnly());
    QTest::keyClicks(f.box(0), QStringLiteral("Adams"));
    QTest::keyClicks(f.box(1), QStringLiteral("Anne"));
    // Both names are filled in, so the name rule lets the record be written. The table now has one
    // row, and the hint must stay away.
    QVERIFY(f.form->view().update());
    QCOMPARE(bar->panelText(1), QString());

    // Queued before the trigger, because the warning is answered from inside the delete.
    f.env.dialogs.answer(Answer::Yes);
    testing::menuItem(*f.form, "EditDelete")->trigger();
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees")), 0);
    QCOMPARE(bar->panelText(1), hint);
}

void TestEmployees::deleteOnAnEmptyTableIsReported()
{
    EmployeesFixture f(false);
    // Two boxes open one after the other, so two answers are queued in that order: Yes to the
    // warning, then Ok to the error that follows it.
    f.env.dialogs.answer(Answer::Yes);
    f.env.dialogs.answer(Answer::Ok);
    testing::menuItem(*f.form, "EditDelete")->trigger();
    QCOMPARE(f.env.dialogs.messages().size(), 2);
    compareMessage(f.env.dialogs.lastMessage(),
        { QStringLiteral("Error 3021 has occurred.  No current record.\rContact Arbelon "
                         "for assistance."),
            QStringLiteral("Arbelon"), Icon::Critical, Buttons::Ok, Answer::Ok });
    // The error is reported without closing the form.
    QVERIFY(f.form->isVisible());
}

void TestEmployees::captionFollowsTheMoves()
{
    EmployeesFixture f;
    f.clickNext();
    QCOMPARE(f.caption(), QStringLiteral("2 of 5"));
    QCOMPARE(f.box(0)->text(), QStringLiteral("Baker"));
    // From the last record a further Next has to stay put: the caption remains "5 of 5", and the
    // row count shows that no new record was added.
    QTest::mouseClick(testing::navigatorButton(*f.form, "MoveLast"), Qt::LeftButton);
    f.clickNext();
    QCOMPARE(f.caption(), QStringLiteral("5 of 5"));
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees")), 5);
}

void TestEmployees::newShowsOneMoreThanTheRows()
{
    EmployeesFixture f;
    f.clickNext();
    testing::menuItem(*f.form, "FileNew")->trigger();
    // A new record counts before it is stored: five rows plus this one give "6 of 6", although the
    // table still holds five.
    QCOMPARE(f.caption(), QStringLiteral("6 of 6"));
    for (int i : { 0, 1, 2, 3, 4, 5, 8, 10 })
        QCOMPARE(f.box(i)->text(), QString());
    QCOMPARE(testing::maskedBox(*f.form, 1)->displayText(), QStringLiteral("(___) ___-____"));
    QCOMPARE(QApplication::focusWidget(), testing::textBox(*f.form, 0));

    EmployeesFixture::type(f.box(0), QStringLiteral("Fox"));
    EmployeesFixture::type(f.box(1), QStringLiteral("Fay"));
    // Moving to the last record first stores the new one, which then is the last, so the caption
    // reads the same as before while the table has grown to six.
    QTest::mouseClick(testing::navigatorButton(*f.form, "MoveLast"), Qt::LeftButton);
    QCOMPARE(f.caption(), QStringLiteral("6 of 6"));
    // A telephone left untouched has to be stored as NULL, not as the mask's brackets, spaces and
    // hyphen.
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE LastName = 'Fox' AND "
                                   "FirstName = 'Fay' AND Phone IS NULL")),
        1);
}

// A record needs both names or neither. The rows column gives the table's size afterwards: 5 when
// the record is refused or left empty, 6 when it is stored.
void TestEmployees::nameRule_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("rows");
    QTest::newRow("only the last name") << "Smith"
                                        << "" << true << 5;
    QTest::newRow("only the first name") << ""
                                         << "Anne" << true << 5;
    // Three blanks count as an empty name, so this case is refused like the first.
    QTest::newRow("a blank is no name") << "Smith"
                                        << "   " << true << 5;
    QTest::newRow("both names") << "Smith"
                                << "Anne" << false << 6;
    // An untouched new record is dropped without a message when the user moves on, and the table
    // stays at five.
    QTest::newRow("neither name") << ""
                                  << "" << false << 5;
}

void TestEmployees::nameRule()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(bool, refused);
    EmployeesFixture f;
    QTest::mouseClick(testing::button(*f.form, 0), Qt::LeftButton);
    if (!last.isEmpty())
        EmployeesFixture::type(f.box(0), last);
    if (!first.isEmpty())
        EmployeesFixture::type(f.box(1), first);
    // Queued only when a box is expected. The count of messages below then shows that accepted
    // records open none.
    if (refused)
        f.env.dialogs.answer(Answer::Ok);

    f.clickNext();
    QCOMPARE(f.env.dialogs.messages().size(), refused ? 1 : 0);
    if (refused) {
        compareMessage(f.env.dialogs.lastMessage(), kNameRuleBox);
        // After a refusal the user has to be where they were, on the unsaved record with the typed
        // text intact, so that the missing name can be added.
        QCOMPARE(f.caption(), QStringLiteral("6 of 6"));
        QCOMPARE(f.box(0)->text(), last);
        QCOMPARE(f.box(1)->text(), first);
        QVERIFY(f.form->view().isNewRecord());
    }
    QTEST(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees")), "rows");
}

void TestEmployees::editsAreWrittenBackOnMove()
{
    EmployeesFixture f;
    f.clickNext();
    EmployeesFixture::type(f.box(4), QStringLiteral("Salem"));
    auto *phone = testing::maskedBox(*f.form, 1);
    phone->setFocus();
    // Position 1 lies just after the opening bracket, on the first digit place. The ten digits
    // then fill the places and skip the fixed characters: "6175550100" becomes "(617) 555-0100".
    phone->setCursorPosition(1);
    QTest::keyClicks(phone, QStringLiteral("6175550100"));
    auto *social = testing::maskedBox(*f.form, 2);
    social->setFocus();
    // This mask starts with a digit place, so typing begins at 0 and "123456789" becomes
    // "123-45-6789".
    social->setCursorPosition(0);
    QTest::keyClicks(social, QStringLiteral("123456789"));
    f.clickNext();
    // The values are stored with their punctuation. A single count over all three fields and the
    // ID shows that one move wrote all of them to Baker's row and to no other.
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeID = 2 AND "
                                   "City = 'Salem' AND Phone = '(617) 555-0100' AND "
                                   "[Social Security] = '123-45-6789'")),
        1);
    QCOMPARE(f.caption(), QStringLiteral("3 of 5"));
}

void TestEmployees::deleteAnswered_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("no keeps the employee") << Answer::No;
    QTest::newRow("yes deletes the employee and the tasks") << Answer::Yes;
}

void TestEmployees::deleteAnswered()
{
    QFETCH(Answer, answer);
    EmployeesFixture f;
    f.clickNext(); // Baker, employee 2
    f.env.dialogs.answer(answer);
    testing::menuItem(*f.form, "EditDelete")->trigger();

    QCOMPARE(f.env.dialogs.messages().size(), 1);
    // The default answer is No, so pressing Enter at this warning keeps the employee.
    compareMessage(f.env.dialogs.lastMessage(),
        { QStringLiteral("Warning!  All tasks recorded for this employee will also be "
                         "deleted.\rDo you wish to continue?"),
            QStringLiteral("Tempolog"), Icon::Exclamation, Buttons::YesNo, Answer::No });
    const bool deleted = answer == Answer::Yes;
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeID = 2")),
        deleted ? 0 : 1);
    // Baker starts with two tasks and one alarm. Yes has to remove all three along with the
    // employee, and No has to leave them.
    QCOMPARE(
        f.rows(QStringLiteral("SELECT COUNT(*) FROM Times WHERE EmployeeID = 2")), deleted ? 0 : 2);
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM ALARMS WHERE EmployeeID = 2")),
        deleted ? 0 : 1);
    // The other employees keep theirs.
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Times WHERE EmployeeID = 1")), 1);
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM ALARMS WHERE EmployeeID = 1")), 1);
    // After a deletion the form goes to the first of the four that remain. After a No it stays on
    // Baker, still 2 of 5.
    QCOMPARE(f.caption(), deleted ? QStringLiteral("1 of 4") : QStringLiteral("2 of 5"));
    QCOMPARE(f.box(0)->text(), deleted ? QStringLiteral("Adams") : QStringLiteral("Baker"));
}

void TestEmployees::find_data()
{
    // The search ignores case, matches any part of the value and takes * for any run of
    // characters, ? for one character and # for a digit. Other signs stand for themselves. Each
    // row is chosen so that a different reading would end on another employee, or so that a sign
    // is seen to match itself.
    QTest::addColumn<int>("label"); // the focused box's label; -1 a button has the focus
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("found"); // the last name shown after; Evans when none matches
    // Baker, Clark and Evans all have "spring" in the city, and the search starts with Evans
    // shown. Ending on Baker proves that it begins at the first record and not at the current one.
    QTest::newRow("city spring") << 4 << "spring"
                                 << "Enter all or part of City."
                                 << "Baker";
    QTest::newRow("any case") << 4 << "SPRING"
                              << "Enter all or part of City."
                              << "Baker";
    // Needs two s's with anything between them. "Springfield" has one and is passed over; "West
    // Springs" is the first city to match.
    QTest::newRow("star") << 4 << "s*s"
                          << "Enter all or part of City."
                          << "Clark";
    QTest::newRow("question mark") << 0 << "D?nn"
                                   << "Enter all or part of Last."
                                   << "Dunn";
    // Each # takes one digit, so the text fits "(555) 100-20", the start of Adams's number. The
    // brackets and hyphen match as they are.
    QTest::newRow("hash is a digit") << 7 << "(555) #00-#0"
                                     << "Enter all or part of Telephone."
                                     << "Adams";
    QTest::newRow("hash is no letter") << 0 << "#"
                                       << "Enter all or part of Last."
                                       << "Evans";
    QTest::newRow("percent is itself") << 11 << "100%"
                                       << "Enter all or part of Notes."
                                       << "Adams";
    QTest::newRow("lone percent") << 11 << "%"
                                  << "Enter all or part of Notes."
                                  << "Adams";
    QTest::newRow("underscore is itself") << 3 << "2_B"
                                          << "Enter all or part of Street."
                                          << "Baker";
    // If the underscore stood for any character, this would match "1 Main St" and end on Adams.
    // Staying on Evans shows that it doesn't.
    QTest::newRow("underscore is no wildcard") << 3 << "1_Main"
                                               << "Enter all or part of Street."
                                               << "Evans";
    QTest::newRow("brackets are themselves") << 3 << "[Annex]"
                                             << "Enter all or part of Street."
                                             << "Clark";
    // Read as a set of letters this would match the a in "1 Main St". Read literally it occurs in
    // no street, so the record stays.
    QTest::newRow("brackets are no class") << 3 << "[ab]"
                                           << "Enter all or part of Street."
                                           << "Evans";
    QTest::newRow("apostrophe") << 11 << "O'Brien"
                                << "Enter all or part of Notes."
                                << "Baker";
    QTest::newRow("no match stays") << 4 << "Chicago"
                                    << "Enter all or part of City."
                                    << "Evans";
    QTest::newRow("no box focused: last name") << -1 << "clark"
                                               << "Enter all or part of Last."
                                               << "Clark";
}

void TestEmployees::find()
{
    QFETCH(int, label);
    QFETCH(QString, text);
    QFETCH(QString, prompt);
    EmployeesFixture f;
    // Starts on the last record so that a search without a match is visible: Evans stays. It also
    // makes each match a move backwards.
    QTest::mouseClick(testing::navigatorButton(*f.form, "MoveLast"), Qt::LeftButton); // Evans
    // Label 7 has no Text1 box, so it maps to the telephone's masked box. A negative label puts
    // the focus on a button, for the case where no box can name the field.
    QWidget *focus = label < 0 ? static_cast<QWidget *>(testing::button(*f.form, 0))
        : label == 7           ? testing::maskedBox(*f.form, 1)
                               : testing::textBox<QWidget>(*f.form, label);
    focus->setFocus();
    // The field to search, and so the prompt, follows from the focused box. Without this check a
    // lost focus would look like a wrong prompt.
    QCOMPARE(QApplication::focusWidget(), focus);
    f.env.dialogs.answerText(text);

    testing::menuItem(*f.form, "EditFind")->trigger();
    // One call in all: the input box and nothing else, so a search without a match stays silent
    // too.
    QCOMPARE(f.env.dialogs.calls().size(), 1);
    const auto &asked = f.env.dialogs.calls().first().input;
    QCOMPARE(asked.prompt, prompt);
    QCOMPARE(asked.title, QStringLiteral("Find"));
    QCOMPARE(asked.defaultText, QString());
    QTEST(f.box(0)->text(), "found");
}

void TestEmployees::findCancelledOrEmptyDoesNothing_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    // An empty optional means that the box was cancelled; the next row holds a value that is an
    // empty text. Both must have the same effect although they reach the form differently.
    QTest::newRow("cancelled") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>(QString());
}

void TestEmployees::findCancelledOrEmptyDoesNothing()
{
    QFETCH(std::optional<QString>, answer);
    EmployeesFixture f;
    f.clickNext();
    f.env.dialogs.answerText(answer);
    testing::menuItem(*f.form, "EditFind")->trigger();
    QCOMPARE(f.caption(), QStringLiteral("2 of 5"));
    QCOMPARE(f.env.dialogs.messages().size(), 0);
}

void TestEmployees::closeRefillsTheMainWindowsList_data()
{
    // The number picks a branch of the switch in the test. A new way to close needs a row here and
    // a case there.
    QTest::addColumn<int>("how");
    QTest::newRow("close button") << 0;
    QTest::newRow("file menu") << 1;
    QTest::newRow("window's close box") << 2;
    QTest::newRow("escape key") << 3;
}

void TestEmployees::closeRefillsTheMainWindowsList()
{
    QFETCH(int, how);
    EmployeesFixture f;
    // Leaves an edit pending, so that each way of closing also has to write the record.
    EmployeesFixture::type(f.box(1), QStringLiteral("Annabel"));
    switch (how) {
    case 0:
        QTest::mouseClick(testing::button(*f.form, 1), Qt::LeftButton);
        break;
    case 1:
        testing::menuItem(*f.form, "FileClose")->trigger();
        break;
    case 2:
        f.form->close();
        break;
    case 3:
        // Sent to the box with the pending edit, so Escape has to close the window and keep the
        // text, not discard it.
        QTest::keyClick(testing::textBox(*f.form, 1), Qt::Key_Escape);
        break;
    }
    QVERIFY(!f.form->isVisible());
    // Comparing the whole list shows that the main window was told exactly once, however the form
    // was closed.
    QCOMPARE(f.link.calls, QStringList { QStringLiteral("employees") });
    // Written back before the list is refilled from the table.
    QCOMPARE(
        f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE FirstName = 'Annabel'")), 1);
}

void TestEmployees::closeRefusedByTheNameRuleKeepsTheWindow()
{
    EmployeesFixture f;
    // A new record with only a last name breaks the name rule, so closing, which has to store it,
    // is refused.
    testing::menuItem(*f.form, "FileNew")->trigger();
    EmployeesFixture::type(f.box(0), QStringLiteral("Smith"));
    f.env.dialogs.answer(Answer::Ok);
    testing::menuItem(*f.form, "FileClose")->trigger();
    compareMessage(f.env.dialogs.lastMessage(), kNameRuleBox);
    QVERIFY(f.form->isVisible());
    QCOMPARE(f.box(0)->text(), QStringLiteral("Smith"));
    // A refused close must not tell the main window anything, since the form is still open and
    // nothing was stored.
    QVERIFY(f.link.calls.isEmpty());

    // Adding the missing name is enough for the same menu item to succeed, so the refusal leaves
    // nothing behind that blocks a later close.
    EmployeesFixture::type(f.box(1), QStringLiteral("Sam"));
    testing::menuItem(*f.form, "FileClose")->trigger();
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.link.calls, QStringList { QStringLiteral("employees") });
    QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE LastName = 'Smith' AND "
                                   "FirstName = 'Sam'")),
        1);
}

// Two-digit years get their century by the field's own rule: a birth date is put in the past,
// while a hire date may lie up to a year ahead. Dates are stored as year-month-day and shown as
// month/day/full year without leading zeros.
void TestEmployees::birthDatesNeverAheadHireDatesAYearAtMost_data()
{
    QTest::addColumn<QString>("hired");
    QTest::addColumn<QString>("born");
    QTest::addColumn<QString>("storedHired");
    QTest::addColumn<QString>("storedBorn");
    QTest::addColumn<QString>("shownHired");
    QTest::newRow("two-digit years") << "7/1/76"
                                     << "3/4/60"
                                     << "1976-07-01"
                                     << "1960-03-04"
                                     << "7/1/1976";
    // The birthday falls one day after the fixture's today, so year 26 becomes 1926. The hire
    // date, already past in that year, becomes 2026.
    QTest::newRow("this year, and one still to come") << "3/4/26"
                                                      << "12/19/26"
                                                      << "2026-03-04"
                                                      << "1926-12-19"
                                                      << "3/4/2026";
    // The same text goes into both boxes and gets two centuries: year 27 becomes 2027 for the hire
    // date, less than a year ahead, and 1927 for the birth date.
    QTest::newRow("hired next month") << "1/15/27"
                                      << "1/15/27"
                                      << "2027-01-15"
                                      << "1927-01-15"
                                      << "1/15/2027";
    // A four-digit year is taken as written, and a month may be given by name. Both end up in the
    // same stored form as the numeric entries.
    QTest::newRow("other forms") << "2020-01-15"
                                 << "Mar 4, 60"
                                 << "2020-01-15"
                                 << "1960-03-04"
                                 << "1/15/2020";
}

void TestEmployees::birthDatesNeverAheadHireDatesAYearAtMost()
{
    QFETCH(QString, hired);
    QFETCH(QString, born);
    EmployeesFixture f; // today is 12/18/26
    EmployeesFixture::type(f.box(2), hired);
    EmployeesFixture::type(f.box(8), born);
    // The move is what writes the two dates; until then they are just text in the boxes.
    f.clickNext();
    QVERIFY(f.env.dialogs.messages().isEmpty());
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM Employees WHERE LastName = 'Adams' "
                                          "AND HireDate = ? AND Birthdate = ?");
    QFETCH(QString, storedHired);
    QFETCH(QString, storedBorn);
    QCOMPARE(f.rows(stored, { storedHired, storedBorn }), 1);
    // Going back loads the record again, so the box shows the date in the form's own format and
    // not the text that was typed.
    QTest::mouseClick(testing::navigatorButton(*f.form, "MoveFirst"), Qt::LeftButton);
    QTEST(f.box(2)->text(), "shownHired");
}

void TestEmployees::refusedWriteIsReportedByTheView()
{
    EmployeesFixture f;
    // February has no day 30, so the text looks like a date but can't be stored as one.
    EmployeesFixture::type(f.box(2), QStringLiteral("2/30/26"));
    f.env.dialogs.answer(Answer::Ok);
    f.clickNext();
    compareMessage(f.env.dialogs.lastMessage(),
        { QStringLiteral("Error 3421 has occurred.  The value does not fit the field. "
                         "'2/30/26' is not a date.\rContact Arbelon for assistance."),
            QStringLiteral("Arbelon"), Icon::Critical, Buttons::Ok, Answer::Ok });
    // The move is cancelled and the typed text stays in the box, ready to be corrected, instead of
    // being replaced by the stored value.
    QCOMPARE(f.caption(), QStringLiteral("1 of 5"));
    QCOMPARE(f.box(2)->text(), QStringLiteral("2/30/26"));
}

void TestEmployees::hints()
{
    EmployeesFixture f;
    EmployeeForm &form = *f.form;
    // Sends the event straight to the widget, with the matching global position, so that no real
    // pointer is needed and the hint is set before the next line runs.
    auto moveOver = [](QWidget *widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    };
    const QPoint middle(5, 5);
    moveOver(testing::button(form, 0), middle);
    QCOMPARE(testing::statusBar(form)->panelText(1), QStringLiteral("Add new employee"));
    moveOver(testing::navigatorButton(form, "MoveNext"), middle);
    QCOMPARE(testing::statusBar(form)->panelText(1), QStringLiteral("Browse employee records"));
    moveOver(testing::button(form, 1), middle);
    QCOMPARE(testing::statusBar(form)->panelText(1), QStringLiteral("Close"));
    QWidget *surface = form.findChild<QWidget *>(QStringLiteral("Surface"));
    moveOver(surface, QPoint(1, 1));
    // The background clears the hint left by the Close button. Without that, a hint would outlast
    // the visit to its control.
    QCOMPARE(testing::statusBar(form)->panelText(1), QString());
    moveOver(testing::navigator(form), middle);
    // The navigator gives the same hint over its own area as over its button, so the text doesn't
    // change as the pointer crosses it.
    QCOMPARE(testing::statusBar(form)->panelText(1), QStringLiteral("Browse employee records"));
    moveOver(testing::statusBar(form), middle);
    QCOMPARE(testing::statusBar(form)->panelText(1), QString());
}

void TestEmployees::telephoneCaretStepsPastTheParenthesis()
{
    EmployeesFixture f(false);
    // Uses an empty table so that the masked boxes of the new record hold no digits, which is the
    // state in which the caret is moved.
    testing::menuItem(*f.form, "FileNew")->trigger(); // a record to type into
    for (int i = 0; i < 3; ++i) {
        MaskedEdit *box = testing::maskedBox(*f.form, i);
        testing::textBox(*f.form, 0)->setFocus();
        // The caret is set while the focus is elsewhere, so the position read afterwards is the
        // result of the box gaining the focus.
        box->setCursorPosition(0);
        box->setFocus();
        // Just the telephone mask starts with a fixed character, the opening bracket, so there the
        // caret goes from 0 to 1, the first place that takes a digit. The other two start with a
        // digit and stay at 0.
        QCOMPARE(box->cursorPosition(), i == 1 ? 1 : 0);
    }
    // A number already there keeps the caret where it was.
    testing::textBox(*f.form, 0)->setFocus();
    MaskedEdit *phone = testing::maskedBox(*f.form, 1);
    phone->setCursorPosition(1);
    QTest::keyClicks(phone, QStringLiteral("5"));
    // Caret back to 0 with one digit now in the box, the same position as in the loop. The one
    // difference is the content, so this shows that the step depends on the box being empty.
    phone->setCursorPosition(0);
    testing::textBox(*f.form, 0)->setFocus();
    phone->setFocus();
    QCOMPARE(phone->cursorPosition(), 0);
}

// Generates main() with an application object and runs the slots. The .moc file must be included
// below the class because Q_OBJECT is used in a source file, and its generated code needs the full
// class definition.
QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
