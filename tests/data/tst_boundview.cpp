/*
 * Drives a bound data view as a user would, with key presses and clicks on real widgets, and then
 * asks the database by SQL what was stored. A fixture sets up the environment, the view and one
 * last-name box; tests add rows, bind their widgets and call refresh(), which shows the first row.
 * Typed text stays pending until the record is left, by a move, update, close, new record or find.
 * The view then raises validating, where a handler may cancel or drop the changes, writes the row
 * and goes on. The tests follow that path through refusals, failed writes, new and deleted
 * records, renamed rows, masks, dates and list controls.
 */
#include "data/DataView.h"
#include "data/FindPattern.h"
#include "data/InputMask.h"
#include "data/ui/BoundDataView.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "shell/AppContext.h"
#include "support/MessageChecks.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::compareMessage;

namespace {

// In alphabetical order, so the order of adding and the order by name are the same. Added to an
// empty Employees table they get the ids 1 to 5, which is why tests look for Baker under
// EmployeeID 2.
const QStringList kFiveNames = { QStringLiteral("Adams"), QStringLiteral("Baker"),
    QStringLiteral("Clark"), QStringLiteral("Dunn"), QStringLiteral("Evans") };

// A bound view over Employees (in the order added) or Clients (in name order),
// and a last-name box that tests may bind.
struct ViewFixture {
    // Only names the source; rows are added afterwards and read by refresh(). Tests over Clients
    // pass their own query here.
    explicit ViewFixture(const QString &source = QStringLiteral("Employees"))
        : context(env.context())
        , view(context.db(), context.services)
    {
        view.setRecordSource(source);
    }

    void addEmployees(const QStringList &lastNames)
    {
        // The names go in as bound values, so a quote in one can't break the statement. They are
        // written straight to the database, past the view, which sees them at its next refresh().
        for (const QString &name : lastNames)
            db().write(
                QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES (?, 'x')"),
                { name });
    }
    // Five (or other) employees with the last-name box bound, on the first row.
    void openEmployees(const QStringList &lastNames)
    {
        // The order matters: the rows must be there and the box bound before refresh() reads the
        // first record into it.
        addEmployees(lastNames);
        view.bind(&last, QStringLiteral("LastName"));
        view.refresh();
    }
    void addClients(const QStringList &names)
    {
        for (const QString &name : names)
            db().write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES (?)"), { name });
    }
    // Hands out a writable database from a const fixture, so that the const helpers can query
    // through it.
    Database &db() const { return context.db(); }
    QVariant stored(const QString &sql, const QVariantList &values = {}) const
    {
        return db().scalar(sql, values);
    }
    QString caption() const
    {
        // absolutePosition() counts from 0 and is -1 without a current row, so the first of five
        // reads "1 of 5" and no current row "0 of 5".
        return QStringLiteral("%1 of %2").arg(view.absolutePosition() + 1).arg(view.count());
    }
    // Types as the user does: the box's own edit signals run.
    static void type(QLineEdit *box, const QString &text)
    {
        // With everything selected, the first key replaces the old text. Typing an empty string
        // sends no keys at all and would leave the old text standing, hence the Delete key for
        // that case. setText() would not do instead, since it doesn't emit textEdited.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }

    // The order of these members is the order of construction: context is a reference got from
    // env, and view is built from context. Destruction runs backwards, so the box goes while the
    // view still stands, and the view before its environment.
    testing::TestEnvironment env;
    AppContext &context;
    BoundDataView view;
    QLineEdit last;
};

platform::MessageRequest standardError(ErrorCode code, const QString &detail = {})
{
    // The whole request is built, with text, title, icon, buttons and default answer, so comparing
    // a shown message with it checks more than the wording.
    return { standardErrorText(AppError(code, detail)), kStandardErrorTitle, Icon::Critical,
        Buttons::Ok, Answer::Ok };
}

// Ways of leaving the current record. As values they can stand in a data table, so that one test
// body covers them all.
enum class Leave { MoveNext, MovePrevious, Update, Close, AddNew, Find };

// Passes on what the view returned: false means that the view stayed where it was.
bool leave(DataView &view, Leave how)
{
    switch (how) {
    case Leave::MoveNext:
        return view.moveNext();
    case Leave::MovePrevious:
        return view.movePrevious();
    case Leave::Update:
        return view.update();
    case Leave::Close:
        return view.close();
    case Leave::AddNew:
        return view.addNew();
    case Leave::Find:
        // The pattern "e" occurs in Baker and Evans among the five names, so a find that isn't
        // stopped has somewhere to go.
        return view.findFirst(QStringLiteral("LastName"), FindPattern(QStringLiteral("e")));
    }
    // Only a value outside the enumerators gets here. The switch has no default, which lets the
    // compiler warn when an enumerator is added without its case.
    return false;
}

} // namespace

// Lets Leave be a column type in the data tables. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Leave)

class TestBoundView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sourceKinds_data();
    void sourceKinds();
    void moves_data();
    void moves();
    void navigatorButtonsMoveAndTheCaptionFollows();
    void validateRefusesWithTextKept_data();
    void validateRefusesWithTextKept();
    void validateCanDropTheChanges();
    void writeBack_data();
    void writeBack();
    void refusedWriteIsReportedAndKeepsText_data();
    void refusedWriteIsReportedAndKeepsText();
    void newRecordBecomesARow();
    void newRecordNobodyTypedIntoAddsNothing();
    void typingWithNoCurrentRowAddsNothing_data();
    void typingWithNoCurrentRowAddsNothing();
    void deleteCurrent();
    void deleteWithoutCurrentRowIsReported();
    void findFirstInTheViewsOrder();
    void movesGoFromWhereTheRenamedRowStood_data();
    void movesGoFromWhereTheRenamedRowStood();
    void findAfterWriteBackSeesTheWrittenRow();
    void maskShown_data();
    void maskShown();
    void maskStored_data();
    void maskStored();
    void maskedBoxRoundTrip();
    void maskedBoxWithoutDigitsStoresNothing();
    void dateAndNumberFields_data();
    void dateAndNumberFields();
    void comboAndCheckBox();
    void clientListFindsTheNameInAnyCase();
    void listBox();
};

void TestBoundView::sourceKinds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    // A bare table name gives the rows as they were added, and Clark was added first.
    QTest::newRow("table name, order added") << "Employees" << QVariantList {} << 3 << "Clark";
    // The closing semicolon of a query is accepted.
    QTest::newRow("query with order")
        << "SELECT * FROM Employees ORDER BY LastName;" << QVariantList {} << 3 << "Adams";
    // Without Clark two rows remain, in descending order Baker and Adams. The question mark takes
    // its value from the list given with the source.
    QTest::newRow("query with a bound condition")
        << "SELECT * FROM Employees WHERE LastName <> ? ORDER BY LastName DESC"
        << QVariantList { QStringLiteral("Clark") } << 2 << "Baker";
    // WHERE 0 matches nothing: the count is 0, the field reads as empty text and the position is
    // -1. Reading a value without a row must not fail.
    QTest::newRow("chosen columns")
        << "SELECT EmployeeID, LastName FROM Employees WHERE 0" << QVariantList {} << 0 << "";
}

void TestBoundView::sourceKinds()
{
    QFETCH(QString, source);
    QFETCH(QVariantList, values);
    ViewFixture f;
    f.addEmployees({ QStringLiteral("Clark"), QStringLiteral("Adams"), QStringLiteral("Baker") });
    // Replaces the source the fixture started with; the new one takes effect with the refresh()
    // that follows.
    f.view.setRecordSource(source, values);
    f.view.refresh();
    QTEST(f.view.count(), "count");
    QTEST(f.view.value(QStringLiteral("LastName")).toString(), "first");
    QCOMPARE(f.view.absolutePosition(), f.view.count() > 0 ? 0 : -1);
}

void TestBoundView::moves_data()
{
    QTest::addColumn<QString>("moves"); // F first, P previous, N next, L last
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("caption");
    QTest::newRow("opens on the first") << ""
                                        << "Adams"
                                        << "1 of 5";
    QTest::newRow("next") << "N"
                          << "Baker"
                          << "2 of 5";
    // Going before the first row is no failure: both moves return true, and the view stays on
    // Adams.
    QTest::newRow("before the first stays first") << "PP"
                                                  << "Adams"
                                                  << "1 of 5";
    QTest::newRow("last") << "L"
                          << "Evans"
                          << "5 of 5";
    // L reaches Evans and each N after it succeeds without moving.
    QTest::newRow("past the last stays last") << "LNN"
                                              << "Evans"
                                              << "5 of 5";
    QTest::newRow("there and back") << "NNNP"
                                    << "Clark"
                                    << "3 of 5";
    QTest::newRow("last and first") << "LF"
                                    << "Adams"
                                    << "1 of 5";
}

void TestBoundView::moves()
{
    QFETCH(QString, moves);
    ViewFixture f;
    f.openEmployees(kFiveNames);
    // Each step must report success, also the ones at either end that have nowhere to go.
    for (const QChar move : moves) {
        switch (move.toLatin1()) {
        case 'F':
            QVERIFY(f.view.moveFirst());
            break;
        case 'P':
            QVERIFY(f.view.movePrevious());
            break;
        case 'N':
            QVERIFY(f.view.moveNext());
            break;
        case 'L':
            QVERIFY(f.view.moveLast());
            break;
        }
    }
    QTEST(f.last.text(), "shown");
    QTEST(f.caption(), "caption");
    // Moving on from the last row must not start a new record, so the table still has its five
    // rows.
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(), 5);
}

void TestBoundView::navigatorButtonsMoveAndTheCaptionFollows()
{
    ViewFixture f;
    f.addEmployees(kFiveNames);
    DataNavigator navigator(f.view);
    QCOMPARE(navigator.objectName(), QStringLiteral("Data1"));
    // The caption changes only through this signal. It is connected before refresh(), so the first
    // positioning is caught too and gives "1 of 5".
    QObject::connect(
        &f.view, &DataView::repositioned, &navigator, [&] { navigator.setCaption(f.caption()); });
    QVector<DataAction> actions;
    // Records what the view says it is about to do. The navigator is the context object, so the
    // connection ends with it.
    QObject::connect(&f.view, &DataView::validating, &navigator,
        [&](ValidateEvent &event) { actions.append(event.action); });
    // The buttons are found by object name, which makes those names part of what the navigator
    // promises.
    const auto moveButton = [&navigator](const char *name) {
        return navigator.findChild<QToolButton *>(QString::fromLatin1(name));
    };
    f.view.refresh();
    QCOMPARE(navigator.caption(), QStringLiteral("1 of 5"));

    QTest::mouseClick(moveButton("MoveNext"), Qt::LeftButton);
    QCOMPARE(navigator.caption(), QStringLiteral("2 of 5"));
    QTest::mouseClick(moveButton("MoveLast"), Qt::LeftButton);
    // Next is pressed on the last row on purpose: the caption stays at "5 of 5", but the view
    // still announces the move.
    QTest::mouseClick(moveButton("MoveNext"), Qt::LeftButton);
    QCOMPARE(navigator.caption(), QStringLiteral("5 of 5"));
    QTest::mouseClick(moveButton("MovePrevious"), Qt::LeftButton);
    QTest::mouseClick(moveButton("MoveFirst"), Qt::LeftButton);
    QCOMPARE(navigator.caption(), QStringLiteral("1 of 5"));
    // The exact list shows two things besides the order: refresh() raised no validating, and the
    // move that went nowhere did.
    QCOMPARE(actions,
        (QVector<DataAction> { DataAction::MoveNext, DataAction::MoveLast, DataAction::MoveNext,
            DataAction::MovePrevious, DataAction::MoveFirst }));
    QCOMPARE(f.view.count(), 5); // the navigator never adds rows
    // A button that took the focus would pull it out of the box being typed in; with NoFocus the
    // cursor stays in the field.
    QCOMPARE(moveButton("MoveFirst")->focusPolicy(), Qt::NoFocus);
}

void TestBoundView::validateRefusesWithTextKept_data()
{
    QTest::addColumn<Leave>("how");
    // The action that the validating event must name for that way of leaving.
    QTest::addColumn<DataAction>("action");
    QTest::newRow("next") << Leave::MoveNext << DataAction::MoveNext;
    QTest::newRow("previous") << Leave::MovePrevious << DataAction::MovePrevious;
    QTest::newRow("update") << Leave::Update << DataAction::Update;
    QTest::newRow("close") << Leave::Close << DataAction::Close;
    QTest::newRow("new record") << Leave::AddNew << DataAction::AddNew;
    QTest::newRow("find") << Leave::Find << DataAction::Find;
}

void TestBoundView::validateRefusesWithTextKept()
{
    QFETCH(Leave, how);
    QFETCH(DataAction, action);
    ViewFixture f;
    f.openEmployees(kFiveNames);
    // Starting from Baker leaves a row on either side, so both next and previous would really move
    // if nothing stopped them.
    QVERIFY(f.view.moveNext());
    QVector<ValidateEvent> events;
    QObject::connect(&f.view, &DataView::validating, &f.last, [&](ValidateEvent &event) {
        // The event is copied before it is changed, so the list holds it as the view sent it.
        // Setting cancelAction afterwards on the reference is what reaches the view.
        events.append(event);
        event.cancelAction = true;
    });

    ViewFixture::type(&f.last, QStringLiteral("Barker"));
    QVERIFY(!leave(f.view, how));
    // One attempt asks once. A second event would make a handler that shows a question ask the
    // user twice.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].action, action);
    QVERIFY(events[0].fieldsChanged);
    // Cancelling leaves everything as before the attempt: the typed text in the box, the position,
    // the changed state and the stored name. The user can go on typing or try again.
    QCOMPARE(f.last.text(), QStringLiteral("Barker"));
    QCOMPARE(f.caption(), QStringLiteral("2 of 5"));
    QVERIFY(f.view.fieldsChanged());
    QCOMPARE(f.stored(QStringLiteral("SELECT LastName FROM Employees WHERE EmployeeID = 2")),
        QVariant(QStringLiteral("Baker")));
}

void TestBoundView::validateCanDropTheChanges()
{
    ViewFixture f;
    f.openEmployees(kFiveNames);
    // Unlike cancelAction this lets the move go on; only the write is skipped. The box then shows
    // Baker, and Adams keeps its stored name although Smith had been typed.
    QObject::connect(&f.view, &DataView::validating, &f.last,
        [](ValidateEvent &event) { event.discardChanges = true; });
    ViewFixture::type(&f.last, QStringLiteral("Smith"));
    QVERIFY(f.view.moveNext());
    QCOMPARE(f.last.text(), QStringLiteral("Baker"));
    QCOMPARE(f.stored(QStringLiteral("SELECT LastName FROM Employees WHERE EmployeeID = 1")),
        QVariant(QStringLiteral("Adams")));
}

void TestBoundView::writeBack_data()
{
    QTest::addColumn<Leave>("how");
    // The test leaves from row 2, so a move ends on "3 of 5", while update and close write and
    // stay on "2 of 5".
    QTest::addColumn<QString>("caption");
    QTest::newRow("on a move") << Leave::MoveNext << "3 of 5";
    QTest::newRow("on a commit") << Leave::Update << "2 of 5";
    QTest::newRow("on close") << Leave::Close << "2 of 5";
}

void TestBoundView::writeBack()
{
    QFETCH(Leave, how);
    ViewFixture f;
    f.openEmployees(kFiveNames);
    QPlainTextEdit notes;
    // Bound after the first refresh(); the moveNext() that follows fills this box together with
    // the other one.
    f.view.bind(&notes, QStringLiteral("Notes"));
    QVERIFY(f.view.moveNext());
    ViewFixture::type(&f.last, QStringLiteral("Barker"));
    notes.setFocus();
    QTest::keyClicks(&notes, QStringLiteral("two"));
    // Return puts a line break into the text, which must arrive in the database as a single \n.
    QTest::keyClick(&notes, Qt::Key_Return);
    QTest::keyClicks(&notes, QStringLiteral("lines"));
    QVERIFY(leave(f.view, how));
    // Both fields are looked up by id and not through the view, so a value that only the view
    // remembered would not pass.
    QCOMPARE(f.stored(QStringLiteral("SELECT LastName FROM Employees WHERE EmployeeID = 2")),
        QVariant(QStringLiteral("Barker")));
    QCOMPARE(f.stored(QStringLiteral("SELECT Notes FROM Employees WHERE EmployeeID = 2")),
        QVariant(QStringLiteral("two\nlines")));
    QTEST(f.caption(), "caption");
    // After the write nothing is pending, so leaving again would have nothing to store.
    QVERIFY(!f.view.fieldsChanged());
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(), 5);
}

void TestBoundView::refusedWriteIsReportedAndKeepsText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    // Kept as int in the table and turned back into ErrorCode where the expected message is built.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    // The file's unique index on the client name ignores case.
    QTest::newRow("a name in use") << "baker"
                                   << "ClientName" << int(ErrorCode::DuplicateValue) << "";
    // Month first under C, so 13 can't be a month. The text is refused when the record is written,
    // not while it is typed.
    QTest::newRow("no date") << "13/45/26"
                             << "Street" << int(ErrorCode::InvalidValue)
                             << "'13/45/26' is not a date.";
    QTest::newRow("no number") << "ten"
                               << "City" << int(ErrorCode::InvalidValue)
                               << "'ten' is not a number.";
}

void TestBoundView::refusedWriteIsReportedAndKeepsText()
{
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(int, code);
    QFETCH(QString, detail);
    ViewFixture f(QStringLiteral("SELECT * FROM Clients ORDER BY ClientName"));
    // Baker is added first, but the query sorts by name, so the view opens on Adams. Typing
    // "baker" there collides with the other row.
    f.addClients({ QStringLiteral("Baker"), QStringLiteral("Adams") });
    QLineEdit name;
    QLineEdit street;
    QLineEdit city;
    f.view.bind(&name, QStringLiteral("ClientName"));
    // A small fixture of a date field and a number field on the Clients table.
    f.view.bind(&street, QStringLiteral("Street"), FieldFormat::date());
    f.view.bind(&city, QStringLiteral("City"), FieldFormat::number());
    f.view.refresh();
    // Only the box for the row's field is typed into; the other two stay as they were read.
    QLineEdit *box = field == QLatin1String("ClientName") ? &name
        : field == QLatin1String("Street")                ? &street
                                                          : &city;
    ViewFixture::type(box, typed);

    // The answer has to be scripted before the move, because the message box comes up inside
    // moveNext().
    f.env.dialogs.answer(Answer::Ok);
    QVERIFY(!f.view.moveNext());
    QCOMPARE(f.env.dialogs.messages().size(), 1);
    compareMessage(f.env.dialogs.lastMessage(), standardError(ErrorCode(code), detail));
    // A failed write leaves the view on its record with the typed text in place, as a cancelled
    // one does. The query below checks that no part of the row got through: still Adams, with
    // Street and City null.
    QCOMPARE(box->text(), typed);
    QCOMPARE(f.caption(), QStringLiteral("1 of 2"));
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE ClientName = 'Adams' "
                                     "AND Street IS NULL AND City IS NULL"))
                 .toInt(),
        1);
    QVERIFY(f.view.fieldsChanged());

    // Once the user puts it right, the same move goes through.
    ViewFixture::type(box,
        field == QLatin1String("ClientName")   ? QStringLiteral("Able")
            : field == QLatin1String("Street") ? QStringLiteral("7/4/26")
                                               : QStringLiteral("12.5"));
    // Each replacement fits its field, so the write succeeds and the view goes on without another
    // message. The script being used up shows that the one answer was taken.
    QVERIFY(f.view.moveNext());
    QVERIFY(f.env.dialogs.scriptUsedUp());
}

void TestBoundView::newRecordBecomesARow()
{
    ViewFixture f;
    f.openEmployees(kFiveNames);
    QVERIFY(f.view.moveNext());
    // Connected after the first move, so the list starts with the new record.
    QVector<DataAction> actions;
    QObject::connect(&f.view, &DataView::validating, &f.last,
        [&](ValidateEvent &event) { actions.append(event.action); });

    // Asking for a new record leaves the current one, so AddNew is announced even though nothing
    // had been typed.
    QVERIFY(f.view.addNew());
    QVERIFY(f.view.isNewRecord());
    QCOMPARE(f.last.text(), QString());
    // The new record isn't a row yet: there is no position, and the count stays at 5 until it is
    // written.
    QCOMPARE(f.view.absolutePosition(), -1);
    QCOMPARE(f.view.count(), 5);
    ViewFixture::type(&f.last, QStringLiteral("Fox"));
    // The move writes Fox first and then goes to the last row. In the order added that is Fox
    // itself, so the caption reads "6 of 6".
    QVERIFY(f.view.moveLast());
    QCOMPARE(actions, (QVector<DataAction> { DataAction::AddNew, DataAction::MoveLast }));
    QCOMPARE(f.last.text(), QStringLiteral("Fox"));
    QCOMPARE(f.caption(), QStringLiteral("6 of 6"));
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE LastName = 'Fox' "
                                     "AND EmployeeID = 6"))
                 .toInt(),
        1);
}

// An untouched new record is dropped when it is left, whichever way that happens; a move and a
// close are both tried.
void TestBoundView::newRecordNobodyTypedIntoAddsNothing()
{
    ViewFixture f;
    f.openEmployees(kFiveNames);
    QVERIFY(f.view.moveNext());
    QVERIFY(f.view.addNew());
    QVERIFY(f.view.moveNext()); // from the record before the new one
    QCOMPARE(f.last.text(), QStringLiteral("Clark"));
    QVERIFY(f.view.addNew());
    QVERIFY(f.view.close());
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(), 5);
}

void TestBoundView::typingWithNoCurrentRowAddsNothing_data()
{
    QTest::addColumn<bool>("deleted"); // the view's only row was deleted, or there was none
    QTest::newRow("an empty table") << false;
    QTest::newRow("after the only row was deleted") << true;
}

void TestBoundView::typingWithNoCurrentRowAddsNothing()
{
    QFETCH(bool, deleted);
    ViewFixture f;
    QCheckBox flag;
    // The check box is bound only to see how it behaves without a record; its field plays no part
    // in what is checked.
    f.view.bind(&flag, QStringLiteral("PayRate"));
    // Either one row that is deleted at once or none at all; both must end in the same state, with
    // nothing to type into.
    f.openEmployees(deleted ? QStringList { QStringLiteral("Adams") } : QStringList {});
    if (deleted)
        QVERIFY(f.view.deleteCurrent());
    QVERIFY(!f.view.hasRecord());
    // A line edit can be made read-only, but a check box has no such state and is disabled
    // instead.
    QVERIFY(f.last.isReadOnly());
    QVERIFY(!flag.isEnabled());
    // Typing is stopped by the box, the edit() call after it by the view. Both are needed, or a
    // value set by code would leave a change pending with no row to hold it.
    ViewFixture::type(&f.last, QStringLiteral("Baker"));
    f.view.edit(QStringLiteral("LastName"), QStringLiteral("Baker")); // as a program would
    QVERIFY(!f.view.fieldsChanged());
    // Moving and closing without a row succeed quietly: nothing is written, and no message comes
    // up.
    QVERIFY(f.view.moveNext()); // the navigator adds no row
    QVERIFY(f.view.close());
    QCOMPARE(f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees")).toInt(), 0);
    QVERIFY(f.env.dialogs.messages().isEmpty());

    // New gives a record to type into: the boxes take typing again.
    QVERIFY(f.view.addNew());
    QVERIFY(!f.last.isReadOnly());
    QVERIFY(flag.isEnabled());
    ViewFixture::type(&f.last, QStringLiteral("Baker"));
    // Closing writes the typed record, so the table ends with Baker as its only row.
    QVERIFY(f.view.close());
    QCOMPARE(f.stored(QStringLiteral("SELECT LastName FROM Employees")),
        QVariant(QStringLiteral("Baker")));
}

void TestBoundView::deleteCurrent()
{
    ViewFixture f;
    f.openEmployees(kFiveNames);
    QVERIFY(f.view.moveNext());
    // Text typed before the delete goes with the row: it is neither written first nor carried into
    // the next record.
    ViewFixture::type(&f.last, QStringLiteral("typed, then deleted"));
    QVERIFY(f.view.deleteCurrent());
    QCOMPARE(f.last.text(), QString());
    // After the delete no row is current, though the view remembers where the gap is. Clark, once
    // third, is now second of four and the next one from there.
    QCOMPARE(f.view.absolutePosition(), -1);
    QCOMPARE(f.view.count(), 4);
    QCOMPARE(
        f.stored(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeID = 2")).toInt(), 0);
    QVERIFY(f.view.moveNext()); // the row that followed the deleted one
    QCOMPARE(f.last.text(), QStringLiteral("Clark"));
    QCOMPARE(f.caption(), QStringLiteral("2 of 4"));

    // A new record is dropped, not deleted from the table.
    QVERIFY(f.view.addNew());
    // With a new record current, the delete returns to the row shown before it, and the count
    // doesn't change.
    QVERIFY(f.view.deleteCurrent());
    QCOMPARE(f.view.count(), 4);
    QCOMPARE(f.last.text(), QStringLiteral("Clark"));
}

void TestBoundView::deleteWithoutCurrentRowIsReported()
{
    ViewFixture f;
    // The table is empty, so after refresh() there is no row to delete. The failure is told to the
    // user in a message and to the caller by false.
    f.view.refresh();
    f.env.dialogs.answer(Answer::Ok);
    QVERIFY(!f.view.deleteCurrent());
    compareMessage(f.env.dialogs.lastMessage(), standardError(ErrorCode::NoCurrentRecord));
}

void TestBoundView::findFirstInTheViewsOrder()
{
    ViewFixture f(QStringLiteral("SELECT * FROM Clients ORDER BY ClientName"));
    // Added out of order. The view has them as Acme, Beta Spring, Gamma, Zeta Springs, which the
    // expected positions count on.
    f.addClients({ QStringLiteral("Zeta Springs"), QStringLiteral("Acme"),
        QStringLiteral("Beta Spring"), QStringLiteral("Gamma") });
    QLineEdit name;
    f.view.bind(&name, QStringLiteral("ClientName"));
    f.view.refresh();
    // Starts on Zeta Springs, which contains "spring" itself. Finding Beta Spring from there shows
    // that the search begins at the top.
    QVERIFY(f.view.moveLast());

    // Lower-case "spring" finds a capital S in the middle of a name: the pattern matches anywhere
    // in the field and in either case.
    QVERIFY(f.view.findFirst(QStringLiteral("ClientName"), FindPattern(QStringLiteral("spring"))));
    QCOMPARE(name.text(), QStringLiteral("Beta Spring"));
    QCOMPARE(f.caption(), QStringLiteral("2 of 4"));
    // The first in the view's order, not the next after the current row.
    QVERIFY(f.view.findFirst(QStringLiteral("ClientName"), FindPattern(QStringLiteral("a"))));
    // All four names have an a in them; Acme counts through its capital A and comes first.
    QCOMPARE(name.text(), QStringLiteral("Acme"));
    // A find without a match returns false and leaves the view on its row.
    QVERIFY(!f.view.findFirst(QStringLiteral("ClientName"), FindPattern(QStringLiteral("Omega"))));
    QCOMPARE(name.text(), QStringLiteral("Acme"));
    QCOMPARE(f.caption(), QStringLiteral("1 of 4"));

    // A test of the stored fields themselves: a name exactly as stored.
    const auto named = [](const QString &wanted) {
        // The wanted name is captured by value, since the returned test lives on after named() has
        // ended and a reference would dangle.
        return [wanted](const QSqlRecord &row) {
            return row.value(QStringLiteral("ClientName")).toString() == wanted;
        };
    };
    QVERIFY(f.view.findFirstWhere(named(QStringLiteral("Gamma"))));
    QCOMPARE(f.caption(), QStringLiteral("3 of 4"));
    // This comparison is exact, unlike the pattern: "gamma" doesn't find Gamma, and the position
    // stays at 3.
    QVERIFY(!f.view.findFirstWhere(named(QStringLiteral("gamma"))));
    QCOMPARE(f.caption(), QStringLiteral("3 of 4"));
}

// A rename that sorts the record elsewhere: the move goes to the row that
// was its neighbour before the write, whichever way it sorted.
void TestBoundView::movesGoFromWhereTheRenamedRowStood_data()
{
    QTest::addColumn<int>("from"); // 0 Adams, 1 Baker, 2 Clark, 3 Dunn, 4 Evans
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<Leave>("move");
    QTest::addColumn<QString>("shown");
    // Baker becomes Zeta and sorts last. Counted from the new place there would be no next row,
    // but the user was looking at Baker, and Clark came after it.
    QTest::newRow("sorts last, next") << 1 << "Zeta" << Leave::MoveNext << "Clark";
    QTest::newRow("sorts last, previous") << 1 << "Zeta" << Leave::MovePrevious << "Adams";
    // Dunn becomes Aaron and sorts first. Next from its new place would be Adams; from where it
    // stood it is Evans.
    QTest::newRow("sorts first, next") << 3 << "Aaron" << Leave::MoveNext << "Evans";
    QTest::newRow("sorts first, previous") << 3 << "Aaron" << Leave::MovePrevious << "Clark";
    QTest::newRow("keeps its place, next") << 1 << "Bell" << Leave::MoveNext << "Clark";
    QTest::newRow("keeps its place, previous") << 1 << "Bell" << Leave::MovePrevious << "Adams";
    // Evans had no row after it, so the move ends on the last row in the new order, which is Dunn
    // now that Aaron sorts first. The next row is the mirror case: nothing stood before Adams, so
    // the view shows Baker, the new first.
    QTest::newRow("the last sorts first, next") << 4 << "Aaron" << Leave::MoveNext << "Dunn";
    QTest::newRow("the first sorts last, previous")
        << 0 << "Zeta" << Leave::MovePrevious << "Baker";
}

void TestBoundView::movesGoFromWhereTheRenamedRowStood()
{
    QFETCH(int, from);
    QFETCH(QString, renamed);
    QFETCH(Leave, move);
    ViewFixture f(QStringLiteral("SELECT * FROM Clients ORDER BY ClientName"));
    f.addClients(kFiveNames);
    QLineEdit name;
    f.view.bind(&name, QStringLiteral("ClientName"));
    f.view.refresh();
    // From the first row, as many steps as the index says, which makes "from" the position in the
    // list of names.
    for (int i = 0; i < from; ++i)
        QVERIFY(f.view.moveNext());
    ViewFixture::type(&name, renamed);
    // The write, the new sorting and the move happen within this one call; calling update() first
    // would test something else.
    QVERIFY(leave(f.view, move));
    QTEST(name.text(), "shown");
    // Makes sure that the rename was stored, since the right neighbour would also come up if the
    // typed name had been dropped. It counts on scalar() giving an invalid value when no row
    // matches.
    QVERIFY(f.stored(QStringLiteral("SELECT 1 FROM Clients WHERE ClientName = ?"), { renamed })
                .isValid());
}

void TestBoundView::findAfterWriteBackSeesTheWrittenRow()
{
    ViewFixture f(QStringLiteral("SELECT * FROM Clients ORDER BY ClientName"));
    f.addClients({ QStringLiteral("Acme"), QStringLiteral("Beta"), QStringLiteral("Gamma") });
    QLineEdit name;
    f.view.bind(&name, QStringLiteral("ClientName"));
    f.view.refresh();
    ViewFixture::type(&name, QStringLiteral("Zulu")); // Acme sorts last now
    // The typed name has to be written before the search starts: neither Beta nor Gamma has a u,
    // so a search over the rows as first read would find nothing.
    QVERIFY(f.view.findFirst(QStringLiteral("ClientName"), FindPattern(QStringLiteral("u"))));
    QCOMPARE(name.text(), QStringLiteral("Zulu"));
    QCOMPARE(f.caption(), QStringLiteral("3 of 3"));
}

void TestBoundView::maskShown_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    // Each # is a place for one digit and the other characters are fixed. A place without a digit
    // shows as an underscore.
    const QString phone = QStringLiteral("(###) ###-####");
    const QString zip = QStringLiteral("#####-####");
    const QString social = QStringLiteral("###-##-####");
    QTest::newRow("nothing stored") << phone << QVariant() << "(___) ___-____";
    QTest::newRow("with the literals") << phone << QVariant("(555) 123-4567") << "(555) 123-4567";
    // Values stored without the literals are spread over the digit places from the left.
    QTest::newRow("digits alone") << phone << QVariant("5551234567") << "(555) 123-4567";
    // Blanks in digit places are gaps and keep their position, so 123 stays in the middle group
    // and doesn't slide into the first.
    QTest::newRow("a blank inside") << phone << QVariant("(   ) 123") << "(___) 123-____";
    QTest::newRow("five-digit zip") << zip << QVariant("12345") << "12345-____";
    QTest::newRow("nine-digit zip alone") << zip << QVariant("123456789") << "12345-6789";
    QTest::newRow("zip with literal") << zip << QVariant("12345-6789") << "12345-6789";
    QTest::newRow("social security") << social << QVariant("123-45-6789") << "123-45-6789";
    QTest::newRow("social security alone") << social << QVariant("123456789") << "123-45-6789";
    // The points don't fit the mask, so only the ten digits are taken from the value and laid out
    // afresh.
    QTest::newRow("other shape keeps the digits")
        << phone << QVariant("555.123.4567") << "(555) 123-4567";
}

void TestBoundView::maskShown()
{
    QFETCH(QString, mask);
    QFETCH(QVariant, stored);
    QTEST(InputMask(mask).shown(stored), "shown");
}

void TestBoundView::maskStored_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("stored");
    const QString phone = QStringLiteral("(###) ###-####");
    // A mask without digits means no value and gives null, not the text of the empty mask.
    QTest::newRow("no digit typed") << phone << "(___) ___-____" << QVariant();
    QTest::newRow("all typed") << phone << "(555) 123-4567" << QVariant("(555) 123-4567");
    // Everything after the last digit is cut, empty places and literals alike: "(555) 12_-____" is
    // stored as "(555) 12".
    QTest::newRow("typed in part") << phone << "(555) 12_-____" << QVariant("(555) 12");
    // Gaps before the last digit are stored as blanks. Without them the digits would move to the
    // left when the value is shown again.
    QTest::newRow("a blank inside") << phone << "(___) 123-____" << QVariant("(   ) 123");
    QTest::newRow("five-digit zip") << "#####-####"
                                    << "12345-____" << QVariant("12345");
}

void TestBoundView::maskStored()
{
    QFETCH(QString, mask);
    QFETCH(QString, shown);
    QFETCH(QVariant, stored);
    const InputMask input(mask);
    const QVariant value = input.stored(shown);
    // Null is compared first, because a null value and an empty text give the same toString().
    QCOMPARE(value.isNull(), stored.isNull());
    QCOMPARE(value.toString(), stored.toString());
    QCOMPARE(input.shown(value), shown); // shows again in the same mask
}

void TestBoundView::maskedBoxRoundTrip()
{
    ViewFixture f;
    // One older phone number without its literals and one row without any values: the first must
    // show in the mask and stay as stored, the second is typed into.
    f.db().write(QStringLiteral("INSERT INTO Employees (LastName, Phone, ZIP) VALUES "
                                "('Older', '5551234567', '12345-6789'), ('Blank', NULL, NULL)"));
    MaskedEdit phone(QStringLiteral("(###) ###-####"));
    MaskedEdit zip(QStringLiteral("#####-####"));
    f.view.bind(&phone, QStringLiteral("Phone"));
    f.view.bind(&zip, QStringLiteral("ZIP"));
    f.view.refresh();
    QCOMPARE(phone.displayText(), QStringLiteral("(555) 123-4567"));
    QCOMPARE(zip.displayText(), QStringLiteral("12345-6789"));

    QVERIFY(f.view.moveNext());
    QCOMPARE(phone.displayText(), QStringLiteral("(___) ___-____"));
    phone.setFocus();
    // Behind the opening parenthesis, on the first digit place. The ten digits are typed without a
    // break, so the box itself has to step over the literals between the groups.
    phone.setCursorPosition(1);
    QTest::keyClicks(&phone, QStringLiteral("5559876543"));
    zip.setCursorPosition(0);
    QTest::keyClicks(&zip, QStringLiteral("02134"));
    // Leaving the second row writes both boxes. The phone is stored with its literals; the
    // five-digit zip keeps its leading zero, as it is text, and has no dash at its end.
    QVERIFY(f.view.moveFirst());
    QCOMPARE(f.stored(QStringLiteral("SELECT Phone FROM Employees WHERE LastName = 'Blank'")),
        QVariant(QStringLiteral("(555) 987-6543")));
    QCOMPARE(f.stored(QStringLiteral("SELECT ZIP FROM Employees WHERE LastName = 'Blank'")),
        QVariant(QStringLiteral("02134")));
    // An older value left alone is not rewritten.
    QCOMPARE(f.stored(QStringLiteral("SELECT Phone FROM Employees WHERE LastName = 'Older'")),
        QVariant(QStringLiteral("5551234567")));
    // Back on the second row the stored values fill the masks again, the short zip with its last
    // four places empty.
    QVERIFY(f.view.moveNext());
    QCOMPARE(phone.displayText(), QStringLiteral("(555) 987-6543"));
    QCOMPARE(zip.displayText(), QStringLiteral("02134-____"));
}

void TestBoundView::maskedBoxWithoutDigitsStoresNothing()
{
    ViewFixture f;
    f.db().write(
        QStringLiteral("INSERT INTO Employees (LastName, Phone) VALUES ('A', '(555) 123-4567')"));
    MaskedEdit phone(QStringLiteral("(###) ###-####"));
    f.view.bind(&phone, QStringLiteral("Phone"));
    f.view.bind(&f.last, QStringLiteral("LastName"));
    f.view.refresh();
    phone.setFocus();
    phone.setCursorPosition(phone.displayText().size());
    // "(555) 123-4567" is 14 characters long, so one Backspace for each, from the end, clears all
    // the digits however the box treats the literals.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(&phone, Qt::Key_Backspace);
    QVERIFY(phone.isBlank());
    QVERIFY(f.view.addNew()); // leaves the record: written back
    // The emptied box has overwritten the old number with null; the literals still on display
    // don't count as a value.
    QVERIFY(f.stored(QStringLiteral("SELECT Phone FROM Employees WHERE LastName = 'A'")).isNull());

    // A new record typed without its phone stores no bare mask.
    ViewFixture::type(&f.last, QStringLiteral("B"));
    QVERIFY(f.view.close());
    QVERIFY(f.stored(QStringLiteral("SELECT Phone FROM Employees WHERE LastName = 'B'")).isNull());
}

void TestBoundView::dateAndNumberFields_data()
{
    QTest::addColumn<QString>("typedDate");
    // Dates are stored as year-month-day text whatever the locale shows, so the expected value is
    // the same 2026-07-04 for 7/4/2026 and 4/7/2026.
    QTest::addColumn<QVariant>("storedDate");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QString>("typedNumber");
    QTest::addColumn<QVariant>("storedNumber");
    // Dates show, and are typed, in the locale's shown form with the century.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shownFirst"); // January 31, 2020
    QTest::newRow("month day year") << "7/4/2026" << QVariant("2026-07-04") << "7/4/2026"
                                    << "12.5" << QVariant(12.5) << QLocale::c() << "1/31/2020";
    // Typed with two digits, the year is shown with four once the record has been written.
    QTest::newRow("two-digit year") << "12/18/26" << QVariant("2026-12-18") << "12/18/2026"
                                    << "8" << QVariant(8.0) << QLocale::c() << "1/31/2020";
    // Emptying either box stores null in its field, not an empty text or a zero.
    QTest::newRow("emptied") << "" << QVariant() << ""
                             << "" << QVariant() << QLocale::c() << "1/31/2020";
    // Day first, so 4/7/2026 is July 4; the box then shows it padded, as the locale's form has it.
    QTest::newRow("United Kingdom: day first")
        << "4/7/2026" << QVariant("2026-07-04") << "04/07/2026"
        << "8" << QVariant(8.0) << QLocale(QLocale::English, QLocale::UnitedKingdom)
        << "31/01/2020";
}

void TestBoundView::dateAndNumberFields()
{
    QFETCH(QString, typedDate);
    QFETCH(QVariant, storedDate);
    QFETCH(QString, typedNumber);
    QFETCH(QVariant, storedNumber);
    QFETCH(QLocale, locale);
    // Set before the view and its fields exist, so that they meet no other locale.
    QLocale::setDefault(locale);
    // A failing check returns early; the guard still puts C back, so the tests that follow don't
    // read their dates day first.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    ViewFixture f;
    f.db().write(QStringLiteral("INSERT INTO Employees (LastName, HireDate, PayRate) VALUES "
                                "('A', '2020-01-31', 10)"));
    QLineEdit hired;
    QLineEdit pay;
    f.view.bind(&hired, QStringLiteral("HireDate"), FieldFormat::date());
    f.view.bind(&pay, QStringLiteral("PayRate"), FieldFormat::number());
    f.view.refresh();
    QTEST(hired.text(), "shownFirst");
    // A whole number shows without decimals: 10, not 10.00.
    QCOMPARE(pay.text(), QStringLiteral("10"));
    ViewFixture::type(&hired, typedDate);
    ViewFixture::type(&pay, typedNumber);
    // Writes and stays on the record, so the boxes can be looked at again afterwards.
    QVERIFY(f.view.update());
    // The file gives back its empty values typed, as null text or numbers.
    const QVariant date = f.stored(QStringLiteral("SELECT HireDate FROM Employees"));
    const QVariant number = f.stored(QStringLiteral("SELECT PayRate FROM Employees"));
    QCOMPARE(date.isNull(), storedDate.isNull());
    QCOMPARE(number.isNull(), storedNumber.isNull());
    // The values are compared only where there is one. The date alone can decide this, since in
    // each row the date and the number are either both null or both set.
    if (!storedDate.isNull()) {
        QCOMPARE(date, storedDate);
        QCOMPARE(number, storedNumber);
    }
    // What was typed is replaced by the field's own form after the write: 12/18/26 becomes
    // 12/18/2026.
    QTEST(hired.text(), "shownDate");
}

void TestBoundView::comboAndCheckBox()
{
    ViewFixture f(QStringLiteral("SELECT * FROM Times ORDER BY ID"));
    f.db().write(QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES "
                                "('Smith', 'Anne'), ('Jones', 'Bob')"));
    // The first time entry belongs to Smith (employee 1) and isn't billable, the second to Jones
    // (employee 2) and is.
    f.db().write(QStringLiteral("INSERT INTO Times (EmployeeID, Billable) VALUES (1, 0), (2, 1)"));
    QComboBox employee;
    QCheckBox billable;
    // After the query and its values come the column to show and the column to store: the list
    // reads "Smith, Anne", while the field holds 1.
    f.view.bind(&employee, QStringLiteral("EmployeeID"),
        { QStringLiteral("SELECT EmployeeID, LastName || ', ' || FirstName AS EmployeeName "
                         "FROM Employees ORDER BY LastName, FirstName"),
            {}, QStringLiteral("EmployeeName"), QStringLiteral("EmployeeID") });
    f.view.bind(&billable, QStringLiteral("Billable"));
    f.view.refresh();
    QCOMPARE(employee.count(), 2);
    QCOMPARE(employee.currentText(), QStringLiteral("Smith, Anne"));
    QVERIFY(!billable.isChecked());

    employee.setFocus();
    // The list is sorted by name, Jones above Smith, so one step up from Smith chooses Jones.
    QTest::keyClick(&employee, Qt::Key_Up); // to "Jones, Bob", as the user chooses
    QTest::keyClick(&billable, Qt::Key_Space);
    QVERIFY(f.view.moveNext());
    QCOMPARE(employee.currentText(), QStringLiteral("Jones, Bob"));
    QVERIFY(billable.isChecked());
    // The second row belongs to Jones and is billable anyway, so the widgets alone don't prove the
    // write; the first row is looked up by its id.
    QCOMPARE(f.stored(QStringLiteral("SELECT EmployeeID FROM Times WHERE ID = 1")).toInt(), 2);
    QCOMPARE(f.stored(QStringLiteral("SELECT Billable FROM Times WHERE ID = 1")).toInt(), 1);
}

// A client drop-down finds the row's client in any case, and the row keeps
// its text until another client is chosen.
void TestBoundView::clientListFindsTheNameInAnyCase()
{
    ViewFixture f(QStringLiteral("SELECT * FROM Times ORDER BY ID"));
    f.addClients({ QStringLiteral("Acme"), QStringLiteral("Müller GmbH") });
    // Three spellings against the two clients: capitals only, capitals with an umlaut, and the
    // umlaut replaced by a plain u.
    f.db().write(QStringLiteral("INSERT INTO Times (Client) VALUES ('ACME'), ('MÜLLER GMBH'), "
                                "('Muller GmbH')"));
    QComboBox client;
    QComboBox exact;
    const ListSource clients { QStringLiteral("SELECT ClientName FROM Clients ORDER BY ClientName"),
        {}, QStringLiteral("ClientName"), QStringLiteral("ClientName") };
    f.view.bind(&client, QStringLiteral("Client"), clients, BoundDataView::Match::ClientName);
    // Bound to the same field and list without the match argument, for contrast: 'ACME' isn't
    // 'Acme', so nothing is chosen.
    f.view.bind(&exact, QStringLiteral("Client"), clients);
    f.view.refresh();
    QCOMPARE(client.currentText(), QStringLiteral("Acme"));
    QCOMPARE(exact.currentIndex(), -1);
    QVERIFY(f.view.moveNext());
    // Ü and ü must be taken as the same letter, so ignoring case for plain ASCII alone would not
    // be enough.
    QCOMPARE(client.currentText(), QStringLiteral("Müller GmbH"));
    QVERIFY(f.view.moveNext());
    QCOMPARE(client.currentIndex(), -1); // an accent is another letter
    // Showing "Acme" for a stored 'ACME' is not a change. Moving on and closing write nothing, so
    // the row keeps its capitals.
    QVERIFY(f.view.close());
    QCOMPARE(f.stored(QStringLiteral("SELECT Client FROM Times WHERE ID = 1")).toString(),
        QStringLiteral("ACME"));
}

void TestBoundView::listBox()
{
    ViewFixture f(QStringLiteral("SELECT * FROM ALARMS WHERE EmployeeID = ?"));
    // The fixture passes no values, so the same query is set again with 7 for its question mark
    // before the first refresh().
    f.view.setRecordSource(f.view.recordSource(), { 7 });
    // Employee 7 has the first and the third row. The second belongs to employee 8 and must stay
    // out of the view, which therefore counts 2.
    f.db().write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, SoundName) VALUES "
                                "(7, 'Bell'), (8, 'Gong'), (7, 'Gong')"));
    QListWidget sounds;
    // The list's query has no condition on the employee. DISTINCT brings the sounds of the three
    // rows down to Bell and Gong.
    f.view.bind(&sounds, QStringLiteral("SoundName"),
        { QStringLiteral("SELECT DISTINCT SoundName FROM ALARMS ORDER BY SoundName"), {},
            QStringLiteral("SoundName"), QStringLiteral("SoundName") });
    f.view.refresh();
    QCOMPARE(f.view.count(), 2);
    QCOMPARE(sounds.count(), 2);
    QCOMPARE(sounds.currentItem()->text(), QStringLiteral("Bell"));

    sounds.setFocus();
    // One step down from Bell; leaving the row then writes Gong into it.
    QTest::keyClick(&sounds, Qt::Key_Down); // to "Gong", as the user chooses
    QVERIFY(f.view.moveNext());
    QCOMPARE(sounds.currentItem()->text(), QStringLiteral("Gong"));
    // The next row held Gong already, so the list shows it either way. The count going from 2 to 3
    // is what proves the write.
    QCOMPARE(
        f.stored(QStringLiteral("SELECT COUNT(*) FROM ALARMS WHERE SoundName = 'Gong'")).toInt(),
        3);
}

// The widgets need a full QApplication, which this macro sets up.
QTEST_MAIN(TestBoundView)
#include "tst_boundview.moc"
