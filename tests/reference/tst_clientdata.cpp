/*
 * Drives the client detail window as a user would, by keys, clicks, menu items and scripted
 * answers to its dialogs, and checks what it shows, what it writes and what it asks. Each test
 * builds its own fixture, which fills a fresh database, then opens the window and waits until it
 * is active. An answer to a dialog is set before the action that opens the box, because the box is
 * answered while that action still runs. Results are read from three places: the window's
 * controls, the Clients and Times tables, and the chosen client's name in the context's state.
 */
#include "data/ClientsTable.h"
#include "data/ui/DataNavigator.h"
#include "data/ui/MaskedEdit.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/Window.h"
#include "reference/ClientsFixture.h"
#include "reference/ClientsStore.h"
#include "reference/ui/ClientData.h"
#include "shell/AppContext.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tempolog;
using platform::Answer;
using platform::Icon;

namespace {

// Clients in a fresh database, and the detail window opened as Edit opens
// it: shown, active, positioned.
class DetailFixture {
public:
    explicit DetailFixture(const QStringList &clients)
        : context(env.context())
    {
        // Rows go in as listed, while the window orders them by name. Tests list clients out of
        // name order where a result must show that the order is by name.
        for (const QString &name : clients)
            testing::addClient(context.db(), name);
    }

    // Without an entry the window opens on the first client by name. A second call builds the new
    // window before the assignment destroys the old one, so a reference returned earlier must not
    // be used after it.
    ClientData &open(std::optional<QString> listEntry = std::nullopt)
    {
        window = std::make_unique<ClientData>(context, std::move(listEntry));
        window->show();
        testing::waitForActivation(*window, "client detail window");
        return *window;
    }

    QString shownName() const { return testing::textBox(*window, 0)->text(); }
    QString caption() const { return testing::navigator(*window)->caption(); }
    // Names come in the order the clients were added, not by name, and a rename leaves a client in
    // its place: Adams and Baker become "Zed & Co" and "Baker Bros", in that order.
    QStringList tableNames() const { return ClientsTable(context.db()).names(); }

    // Replaces the name by keystrokes. setText() would emit no textEdited and would reset the
    // box's modified flag, so it would not pass for a user's edit. Backspace on the selection
    // comes first so that an empty name leaves an emptied box.
    void typeName(const QString &name)
    {
        testing::textBox(*window, 0)->selectAll();
        QTest::keyClick(testing::textBox(*window, 0), Qt::Key_Backspace);
        QTest::keyClicks(testing::textBox(*window, 0), name);
    }

    // The text the latest dialog offered, so ask right after a find. An empty result can also mean
    // that no dialog has been opened yet.
    QString inputDefault() const
    {
        const auto &calls = env.dialogs.calls();
        return calls.isEmpty() ? QString() : calls.last().input.defaultText;
    }

    // The order of these members matters. The constructor binds context to what env hands out, so
    // env must be built first; window comes last so that it is destroyed while the context it was
    // given still exists.
    testing::TestEnvironment env;
    AppContext &context;
    std::unique_ptr<ClientData> window;
};

// Shuffled on purpose: Lima is added first but is last by name, and Alpha, added second, is first.
// A window that showed the table's own order would fail at once.
QStringList twelveClients()
{
    QStringList names;
    for (const char *name : { "Lima", "Alpha", "Kilo", "Bravo", "Juliet", "Charlie", "India",
             "Delta", "Hotel", "Echo", "Golf", "Foxtrot" })
        names.append(QString::fromLatin1(name));
    return names;
}

} // namespace

// Qt Test runs a slot once for each row its _data() slot adds, and once if it has none. A new test
// needs its slot declared here, and its _data() slot must carry the same name with that suffix.
class TestClientData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void menus_data();
    void menus();
    void opensOnTheListEntry_data();
    void opensOnTheListEntry();
    void captionCountsInNameOrder();
    void boxesShowTheirFields();
    void editsAreWrittenBackOnClose();
    void hourlyRateInTheLocalesMoney_data();
    void hourlyRateInTheLocalesMoney();
    void hourlyRateThatIsNoneIsRefused_data();
    void hourlyRateThatIsNoneIsRefused();
    void renameOfTheChosenClientFollows_data();
    void renameOfTheChosenClientFollows();
    void renameWrittenByAFindFollows_data();
    void renameWrittenByAFindFollows();
    void renameToANameInUseIsRefused_data();
    void renameToANameInUseIsRefused();
    void findGoesToTheFirstInNameOrder();
    void findDefaultLastsTheRun();
    void findCancelledMovesNowhere();
    void findTreatsTheTextAsText_data();
    void findTreatsTheTextAsText();
    void deleteAsksAndTakesTheTimesRows();
    void deleteShowsTheNeighbour();
    void menuShortcutsFromTheBoxes();
    void hintsFollowThePointer();
    void emptyTableSaysHowToAddTheFirst();
    void telephoneBoxesStepPastTheParenthesis();
    void loadErrorIsReportedPlainly();
};

void TestClientData::windowAndControls()
{
    DetailFixture f({ "Adams" });
    const ClientData &w = f.open();
    QCOMPARE(w.objectName(), QStringLiteral("ClientData"));
    QVERIFY(w.isModal());
    QCOMPARE(testing::control<QLabel>(w, QStringLiteral("ContactHeading"))->font(),
        platform::designFont(platform::FontFace::SansSerif, 9.75, true));
    // Tests address boxes by these indexes. Text boxes 0 to 8 are Client, Street, Suite, City,
    // State, First, Last, Ext. and E-mail, and 9 is the hourly rate; masked boxes 0 to 4 are Zip,
    // Voice, Fax, Beeper and Mobile.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(testing::textBox(w, i)->objectName(), QStringLiteral("Text1_%1").arg(i));
    const QStringList masks(
        { "#####-####", "(###) ###-####", "(###) ###-####", "(###) ###-####", "(###) ###-####" });
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(testing::maskedBox(w, i)->objectName(), QStringLiteral("MaskEdBox1_%1").arg(i));
        QCOMPARE(testing::maskedBox(w, i)->inputFormat().pattern(), masks[i]);
        // A complete number shows whole.
        MaskedEdit *box = testing::maskedBox(w, i);
        // Fills the mask's places with digits: "(###) ###-####" becomes "(888) 888-8888". The box
        // is too narrow if painting it with the caret at the end scrolls that text.
        box->setText(QString(masks[i]).replace(QLatin1Char('#'), QLatin1Char('8')));
        QVERIFY2(testing::showsWhole(box), qPrintable(box->objectName()));
    }
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(testing::button(w, i)->objectName(), QStringLiteral("SSCommand1_%1").arg(i));
        QVERIFY(!testing::button(w, i)->icon().isNull());
        QCOMPARE(testing::button(w, i)->width(), testing::button(w, i)->height());
    }
    QCOMPARE(testing::navigator(w)->objectName(), QStringLiteral("Data1"));
    QCOMPARE(testing::statusBar(w)->objectName(), QStringLiteral("StatusBar1"));
}

void TestClientData::menus_data()
{
    testing::menuItemColumns();
    // Qt::CTRL is the Command key on macOS, so the expected shortcuts follow the platform as the
    // window's own do.
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    QTest::newRow("close") << "FileMenu"
                           << "&File"
                           << "FileClose"
                           << "&Close" << ctrl(Qt::Key_F4);
    QTest::newRow("delete") << "EditMenu"
                            << "&Edit"
                            << "EditDelete"
                            << "&Delete" << ctrl(Qt::Key_D);
    QTest::newRow("find") << "EditMenu"
                          << "&Edit"
                          << "EditFind"
                          << "&Find" << ctrl(Qt::Key_F);
    QTest::newRow("help") << "HelpMenu"
                          << "&Help"
                          << "HelpMenuItem"
                          << "&Help" << QKeySequence(Qt::Key_F1);
    // An empty key sequence states that the item has no shortcut, and the comparison fails if it
    // gains one.
    QTest::newRow("about") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestClientData::menus()
{
    DetailFixture f({ "Adams" });
    ClientData &w = f.open();
    testing::compareMenuItem(w);
    // The help row also runs its item, to see that the viewer opens on this window's own page. The
    // tag is wrapped in a QByteArray because comparing two plain character pointers would compare
    // addresses, not text.
    if (QTest::currentDataTag() == QByteArray("help"))
        QCOMPARE(testing::helpPageShownBy(w), QStringLiteral("clientdata.html"));
}

void TestClientData::opensOnTheListEntry_data()
{
    QTest::addColumn<std::optional<QString>>("entry");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no entry") << std::optional<QString>() << "Adams";
    QTest::newRow("entry") << std::optional<QString>("Clark") << "Clark";
    // The entry must match in case too, although a rename treats names differing in case as one
    // client. "clark" therefore finds nothing, and the window falls back to the first by name,
    // Adams, which was added last.
    QTest::newRow("exactly that name") << std::optional<QString>("clark") << "Adams";
    QTest::newRow("gone meanwhile") << std::optional<QString>("Zeta") << "Adams";
}

void TestClientData::opensOnTheListEntry()
{
    QFETCH(std::optional<QString>, entry);
    QFETCH(QString, shown);
    DetailFixture f({ "Clark", "Baker", "Adams" });
    f.open(entry);
    QCOMPARE(f.shownName(), shown);
}

void TestClientData::captionCountsInNameOrder()
{
    DetailFixture f(twelveClients());
    ClientData &w = f.open();
    QCOMPARE(f.shownName(), QStringLiteral("Alpha"));
    QCOMPARE(f.caption(), QStringLiteral("1 of 12"));
    testing::navigatorButton(w, "MoveNext")->click();
    QCOMPARE(f.shownName(), QStringLiteral("Bravo"));
    QCOMPARE(f.caption(), QStringLiteral("2 of 12"));
    testing::navigatorButton(w, "MoveLast")->click();
    QCOMPARE(f.shownName(), QStringLiteral("Lima"));
    QCOMPARE(f.caption(), QStringLiteral("12 of 12"));
    testing::navigatorButton(w, "MoveNext")->click(); // past the last stays on the last
    QCOMPARE(f.caption(), QStringLiteral("12 of 12"));
    // Stepping past the last client must not start a new record either, so the table still holds
    // twelve.
    QCOMPARE(f.tableNames().size(), 12);
}

void TestClientData::boxesShowTheirFields()
{
    DetailFixture f({});
    // The brackets are needed: without them a space would split [Contact First], and the hyphen in
    // [e-Mail] would read as a minus. The values differ from one another, so two fields bound to
    // each other's boxes would show up below.
    f.context.db().write(
        QStringLiteral("INSERT INTO Clients (ClientName, Street, Suite, City, State, ZIP, "
                       "[Contact First], [Contact Last], Voice, Extension, FAX, Beeper, Car, "
                       "[e-Mail]) VALUES ('Acme', '1 Main St', '200', 'Springfield', 'IL', "
                       "'62701-1234', 'Ann', 'Lee', '(217) 555-0101', '12', '(217) 555-0102', "
                       "'(217) 555-0103', '(217) 555-0104', 'ann@acme.example')"));
    ClientData &w = f.open();
    const QStringList texts({ "Acme", "1 Main St", "200", "Springfield", "IL", "Ann", "Lee", "12",
        "ann@acme.example" });
    for (int i = 0; i < 9; ++i)
        QCOMPARE(testing::textBox(w, i)->text(), texts[i]);
    // Listed by box, not by column. The Car column is the one shown under the label "Mobile", in
    // masked box 4.
    const QStringList masked(
        { "62701-1234", "(217) 555-0101", "(217) 555-0102", "(217) 555-0103", "(217) 555-0104" });
    for (int i = 0; i < 5; ++i)
        QCOMPARE(testing::maskedBox(w, i)->displayText(), masked[i]);
    const QStringList labels(
        { "Client", "Street", "Suite", "City", "State", "First", "Last", "Ext.", "E-mail" });
    for (int i = 0; i < 9; ++i)
        QCOMPARE(testing::control<QLabel>(w, "Text1Label", i)->text(), labels[i]);
    const QStringList maskLabels({ "Zip", "Voice", "Fax", "Beeper", "Mobile" });
    for (int i = 0; i < 5; ++i)
        QCOMPARE(testing::control<QLabel>(w, "MaskEdBox1Label", i)->text(), maskLabels[i]);
    QCOMPARE(testing::control<QLabel>(w, QStringLiteral("ContactHeading"))->text(),
        QStringLiteral("Contact Information"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Clients"));
}

void TestClientData::editsAreWrittenBackOnClose()
{
    DetailFixture f({ "Adams" });
    ClientData &w = f.open();
    testing::textBox(w, 8)->setFocus();
    QTest::keyClicks(testing::textBox(w, 8), QStringLiteral("o'neil@adams.example"));
    // The Tab reason matters: it puts the caret behind the opening parenthesis of an empty
    // telephone box, as telephoneBoxesStepPastTheParenthesis() checks. The ten digits then fill
    // the mask's places, and its punctuation is stored with them: "(217) 555-0199".
    testing::maskedBox(w, 1)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(testing::maskedBox(w, 1), QStringLiteral("2175550199"));
    // Button 1 closes the window, and closing writes the pending edits first. The apostrophe in
    // the address must arrive in the table as typed, not end a string in the SQL.
    testing::button(w, 1)->click();
    QVERIFY(!w.isVisible());
    QSqlQuery row = f.context.db().read(QStringLiteral("SELECT [e-Mail], Voice FROM Clients"));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("o'neil@adams.example"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("(217) 555-0199"));
}

// The rate shows as the user's locale writes money and is typed so, with or
// without the currency's sign; it is kept to the cent, and an emptied box is no rate.
void TestClientData::hourlyRateInTheLocalesMoney_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown"); // the stored 85.5
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale germany(QLocale::German, QLocale::Germany);
    QTest::newRow("dollars, with the sign") << us << "$85.50"
                                            << "$1,200.00" << QVariant(1200.0);
    QTest::newRow("dollars, a bare number") << us << "$85.50"
                                            << "95" << QVariant(95.0);
    // 95.125 is exact in binary, so this is a true tie between 95.12 and 95.13, and it must go up.
    QTest::newRow("to the cent") << us << "$85.50"
                                 << "95.125" << QVariant(95.13);
    QTest::newRow("emptied: no rate") << us << "$85.50"
                                      << "" << QVariant();
    // The shown amount has a no-break space and the euro sign, while the typed one has a plain
    // space and the letters EUR: both forms must be understood. In this locale the point groups
    // thousands and the comma starts the cents, so "1.234,50" is 1234.5.
    QTest::newRow("euros") << germany << QStringLiteral("85,50\u00A0€")
                           << QStringLiteral("1.234,50 EUR") << QVariant(1234.5);
}

void TestClientData::hourlyRateInTheLocalesMoney()
{
    QFETCH(QLocale, locale);
    // A default-constructed QLocale takes the current default, so this keeps it for the guard. The
    // guard is needed because a failing QCOMPARE returns from the test at once, and the locale
    // would otherwise leak into the tests that follow.
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    DetailFixture f({});
    f.context.db().write(
        QStringLiteral("INSERT INTO Clients (ClientName, HourlyRate) VALUES ('Acme', 85.5)"));
    ClientData &w = f.open();
    QLineEdit *rate = testing::textBox(w, 9);
    QCOMPARE(testing::control<QLabel>(w, "Text1Label", 9)->text(), QStringLiteral("Hourly Rate"));
    QTEST(rate->text(), "shown");
    rate->setFocus();
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Backspace);
    QFETCH(QString, typed);
    QTest::keyClicks(rate, typed);
    testing::button(w, 1)->click();
    QVERIFY(!w.isVisible());
    QFETCH(QVariant, stored);
    const QVariant written
        = f.context.db().scalar(QStringLiteral("SELECT HourlyRate FROM Clients"));
    // The null check is separate because a null converts to 0.0: the number alone could not tell
    // "no rate" from a rate of zero.
    QCOMPARE(written.isNull(), stored.isNull());
    QCOMPARE(written.toDouble(), stored.toDouble());
}

void TestClientData::hourlyRateThatIsNoneIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("words") << "a lot";
    QTest::newRow("below zero") << "-5";
    // Well formed as a number, so it is the size alone that is refused.
    QTest::newRow("beyond the highest rate") << "10000000";
}

// Refused as any value that does not fit its field: nothing written, the window stays.
void TestClientData::hourlyRateThatIsNoneIsRefused()
{
    QFETCH(QString, typed);
    DetailFixture f({ "Acme" });
    ClientData &w = f.open();
    QLineEdit *rate = testing::textBox(w, 9);
    rate->setFocus();
    QTest::keyClicks(rate, typed);
    // One answer for one refusal: the click tries to write the record, the error box opens inside
    // it, and the window then stays open with the record unwritten.
    f.env.dialogs.answer(Answer::Ok);
    testing::button(w, 1)->click();
    QVERIFY(w.isVisible());
    QCOMPARE(f.env.dialogs.lastMessage().text,
        QStringLiteral("Error 3421 has occurred.  The value does not fit the field. '%1' is no "
                       "hourly rate.\rContact Arbelon for assistance.")
            .arg(typed));
    QVERIFY(f.context.db().scalar(QStringLiteral("SELECT HourlyRate FROM Clients")).isNull());
    // Emptying the box is the way out of the refusal, because an empty rate is valid and is stored
    // as none. The close that was just refused now goes through.
    rate->selectAll();
    QTest::keyClick(rate, Qt::Key_Backspace);
    testing::button(w, 1)->click();
    QVERIFY(!w.isVisible());
}

void TestClientData::renameOfTheChosenClientFollows_data()
{
    QTest::addColumn<QString>("chosen"); // the main window's client
    QTest::newRow("as stored") << "Adams";
    QTest::newRow("in another case") << "ADAMS"; // one client in any case
}

void TestClientData::renameOfTheChosenClientFollows()
{
    QFETCH(QString, chosen);
    DetailFixture f({ "Adams", "Baker" });
    testing::addTimesRow(f.context.db(), QStringLiteral("Adams"));
    f.context.state.currentClientName = chosen;
    ClientData &w = f.open(QStringLiteral("Adams"));

    f.typeName(QStringLiteral("Zed & Co"));
    QCOMPARE(f.context.state.currentClientName, chosen); // not written yet
    // The move writes the record before it leaves it, and only that write changes the chosen name.
    // The first client is then Baker, because the renamed one now sorts behind it as "Zed & Co".
    testing::navigatorButton(w, "MoveFirst")->click();
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("Zed & Co"));
    QCOMPARE(f.shownName(), QStringLiteral("Baker"));
    // The entries keep the name they were recorded under.
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Adams")), 1);

    // Another client's rename leaves the chosen one alone.
    f.typeName(QStringLiteral("Baker Bros"));
    testing::button(w, 1)->click();
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("Zed & Co"));
    // Both renames are in the table: the first was written by the move, the second by the close.
    QCOMPARE(f.tableNames(), QStringList({ "Zed & Co", "Baker Bros" }));
}

void TestClientData::renameWrittenByAFindFollows_data()
{
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("shownAfter");
    // Part of a name is enough and case does not matter: "bak" finds Baker. "zzz" matches nothing,
    // so the window stays on the record it has just written under its new name.
    QTest::newRow("another client found") << "bak"
                                          << "Baker";
    QTest::newRow("nothing found") << "zzz"
                                   << "Zed & Co";
}

// The Find writes the new name without the view moving off the record, or
// moving to another: the chosen client follows all the same, also when the
// window goes on to other records before it closes.
void TestClientData::renameWrittenByAFindFollows()
{
    QFETCH(QString, findText);
    DetailFixture f({ "Adams", "Baker" });
    f.context.state.currentClientName = QStringLiteral("Adams");
    ClientData &w = f.open(QStringLiteral("Adams"));
    f.typeName(QStringLiteral("Zed & Co"));
    f.env.dialogs.answerText(findText);
    w.find();
    QTEST(f.shownName(), "shownAfter");
    // Checked before any further move, so the write and the changed choice can only come from the
    // find itself.
    QCOMPARE(f.tableNames(), QStringList({ "Zed & Co", "Baker" }));
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("Zed & Co"));

    // With the rename already written, these moves go to Baker and back to "Zed & Co". Neither
    // they nor the close may take the chosen client back to its old name or on to another.
    testing::navigatorButton(w, "MoveFirst")->click();
    testing::navigatorButton(w, "MoveLast")->click();
    testing::button(w, 1)->click();
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("Zed & Co"));
}

void TestClientData::renameToANameInUseIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The message names the client as it is stored, not as typed: "ADAMS" is refused because of
    // 'Adams'. The surrounding text comes from standardErrorText(), so the rows state just the
    // part special to this window.
    const auto duplicate = [](const QString &existing) {
        return standardErrorText(AppError(ErrorCode::DuplicateValue,
            QStringLiteral("There is already a client named '%1'.").arg(existing)));
    };
    QTest::newRow("ASCII case") << "ADAMS" << duplicate(QStringLiteral("Adams"));
    // Case is ignored beyond ASCII as well: Ü and ü count as one letter here.
    QTest::newRow("umlaut") << QStringLiteral("MÜLLER") << duplicate(QStringLiteral("Müller"));
    // A required value left empty.
    QTest::newRow("empty") << ""
                           << QStringLiteral("Error 3314 has occurred.  A value must be entered "
                                             "in this field. A client must have a name.\r"
                                             "Contact Arbelon for assistance.");
}

void TestClientData::renameToANameInUseIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    DetailFixture f({ "Adams", "Baker", QStringLiteral("Müller") });
    f.context.state.currentClientName = QStringLiteral("Baker");
    ClientData &w = f.open(QStringLiteral("Baker"));
    // A second, valid edit on the same record. The refused name must hold it back too, so that the
    // record is written whole or not at all.
    QTest::keyClicks(testing::textBox(w, 1), QStringLiteral("2 Elm St"));
    f.typeName(typed);

    f.env.dialogs.answer(Answer::Ok);
    testing::navigatorButton(w, "MoveNext")->click();
    QCOMPARE(f.env.dialogs.lastMessage().text, message);
    QCOMPARE(f.env.dialogs.lastMessage().title, QStringLiteral("Arbelon"));
    QCOMPARE(f.env.dialogs.lastMessage().icon, Icon::Critical);
    // Nothing written, nothing moved, the typed text in place.
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Baker", QStringLiteral("Müller") }));
    // No client started with a street, so a count of zero shows that the valid half of the edit
    // was not written by itself.
    QCOMPARE(f.context.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE Street IS NOT NULL"))
                 .toInt(),
        0);
    QCOMPARE(f.caption(), QStringLiteral("2 of 3"));
    QCOMPARE(f.shownName(), typed);
    QCOMPARE(testing::textBox(w, 1)->text(), QStringLiteral("2 Elm St"));
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("Baker"));

    // Closing is refused alike; a name of its own, in another case, goes through.
    f.env.dialogs.answer(Answer::Ok);
    testing::button(w, 1)->click();
    QVERIFY(w.isVisible());
    // The name in use is this record's own, so a change of case alone is allowed. It still counts
    // as a rename: the chosen client becomes "BAKER" along with the table.
    f.typeName(QStringLiteral("BAKER"));
    testing::button(w, 1)->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "BAKER", QStringLiteral("Müller") }));
    QCOMPARE(f.context.state.currentClientName, QStringLiteral("BAKER"));
}

void TestClientData::findGoesToTheFirstInNameOrder()
{
    DetailFixture f({ "Clark", "Adams", "Barker" });
    ClientData &w = f.open();
    // Both Barker and Clark contain "ar". Clark was added first, but Barker comes first by name
    // and is second of the three, hence "2 of 3".
    f.env.dialogs.answerText(QStringLiteral("ar"));
    w.find();
    QCOMPARE(f.shownName(), QStringLiteral("Barker"));
    QCOMPARE(f.caption(), QStringLiteral("2 of 3"));
    const auto &input = f.env.dialogs.calls().last().input;
    QCOMPARE(input.prompt, QStringLiteral("Enter all or part of Client Name."));
    QCOMPARE(input.title, QStringLiteral("Tempolog 96"));
    QCOMPARE(input.defaultText, QString());
}

void TestClientData::findDefaultLastsTheRun()
{
    DetailFixture f({ "Clark", "Barker" });
    f.env.dialogs.answerText(QStringLiteral("ar"));
    f.open().find();
    f.env.dialogs.answerText(QStringLiteral("ar"));
    testing::menuItem(*f.window, "EditFind")->trigger();
    QCOMPARE(f.inputDefault(), QStringLiteral("ar"));
    testing::button(*f.window, 1)->click();

    f.env.dialogs.answerText(QStringLiteral("cl"));
    // The new window offers "ar" although it has not searched yet, so the text outlives the window
    // that asked for it. It does not carry over into another fixture:
    // findGoesToTheFirstInNameOrder() expects an empty default after earlier tests have searched.
    f.open().find(); // closed and opened again
    QCOMPARE(f.inputDefault(), QStringLiteral("ar"));
    QCOMPARE(f.shownName(), QStringLiteral("Clark"));
}

void TestClientData::findCancelledMovesNowhere()
{
    DetailFixture f({ "Clark", "Barker", "Adams" });
    ClientData &w = f.open();
    testing::navigatorButton(w, "MoveLast")->click();
    f.env.dialogs.answerText(QStringLiteral("ar"));
    w.find();
    f.env.dialogs.answerText(std::nullopt);
    // Back to Clark before cancelling. The find above went to Barker, and from there a cancelled
    // find that wrongly searched for "ar" again would look the same as one that did nothing.
    testing::navigatorButton(w, "MoveLast")->click();
    w.find();
    QCOMPARE(f.shownName(), QStringLiteral("Clark"));
    f.env.dialogs.answerText(std::nullopt);
    w.find();
    // Cancelling also forgets the last text: the box after the first cancelled one no longer
    // offers "ar".
    QCOMPARE(f.inputDefault(), QString());
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestClientData::findTreatsTheTextAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found"); // the record shown afterwards
    // In name order: 100% Cotton, [Brackets] Inc, A_B Corp, Abc*Def, Müller GmbH, O'Brien, Zeta 7.
    QTest::newRow("percent") << "%"
                             << "100% Cotton";
    // An underscore stands for itself. Taken as "any one character" it would match the first name
    // in the list, 100% Cotton.
    QTest::newRow("underscore") << "_"
                                << "A_B Corp";
    QTest::newRow("bracket") << "["
                             << "[Brackets] Inc";
    QTest::newRow("closing bracket") << "]"
                                     << "[Brackets] Inc";
    QTest::newRow("apostrophe") << "'"
                                << "O'Brien";
    QTest::newRow("quotation mark") << "\""
                                    << "Zeta 7";
    // Matches no name and so stays on Zeta 7. Were it to become part of the SQL condition, the
    // condition would hold for the first client, and 100% Cotton would be shown.
    QTest::newRow("SQL text") << "' OR '1'='1"
                              << "Zeta 7";
    QTest::newRow("umlaut lower") << QStringLiteral("müller") << QStringLiteral("Müller GmbH");
    QTest::newRow("umlaut upper") << QStringLiteral("MÜLLER") << QStringLiteral("Müller GmbH");
    QTest::newRow("star") << "c*d"
                          << "Abc*Def";
    // No name holds a question mark, yet A_B Corp is found: the ? stands for any one character,
    // here the A, and the underscore after it for itself.
    QTest::newRow("question mark") << "?_"
                                   << "A_B Corp";
    QTest::newRow("digit") << "zeta #"
                           << "Zeta 7";
    // A # does not stand for a letter: if it did, "a#" would stop at the "ac" of [Brackets] Inc.
    // In Zeta 7 a space separates the a from the digit, so nothing matches and the record stays.
    QTest::newRow("digit is no letter") << "a#"
                                        << "Zeta 7";
    QTest::newRow("no match") << "xyz"
                              << "Zeta 7";
}

void TestClientData::findTreatsTheTextAsText()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    DetailFixture f({ "Zeta 7", "O'Brien", QStringLiteral("Müller GmbH"), "Abc*Def", "A_B Corp",
        "[Brackets] Inc", "100% Cotton" });
    ClientData &w = f.open();
    // Starts on the last client, so that a find without a match shows as Zeta 7 still in place,
    // while a match on another name has to move the window.
    testing::navigatorButton(w, "MoveLast")->click();
    f.env.dialogs.answerText(text);
    w.find();
    QCOMPARE(f.shownName(), found);
    QVERIFY(f.env.dialogs.messages().isEmpty());
    QCOMPARE(f.tableNames().size(), 7);
}

void TestClientData::deleteAsksAndTakesTheTimesRows()
{
    DetailFixture f({ "Adams", "Baker", "Clark" });
    // Baker gets two rows, so that deleting just one of them would be noticed, and its neighbours
    // get one each that must survive.
    for (const QString &name : QStringList({ "Adams", "Baker", "Baker", "Clark" }))
        testing::addTimesRow(f.context.db(), name);
    ClientData &w = f.open(QStringLiteral("Baker"));

    f.env.dialogs.answer(Answer::No);
    testing::menuItem(w, "EditDelete")->trigger();
    const auto question = f.env.dialogs.lastMessage();
    QCOMPARE(question.text,
        QStringLiteral("Warning!  All tasks recorded for this client will also "
                       "be deleted.\rDo you wish to continue?"));
    QCOMPARE(question.title, QStringLiteral("Tempolog"));
    QCOMPARE(question.icon, Icon::Exclamation);
    QCOMPARE(question.buttons, platform::Buttons::YesNo);
    // No is the default, so pressing Enter without reading the question deletes nothing.
    QCOMPARE(question.defaultButton, Answer::No);
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Baker", "Clark" }));
    QCOMPARE(f.shownName(), QStringLiteral("Baker"));

    f.env.dialogs.answer(Answer::Yes);
    testing::menuItem(w, "EditDelete")->trigger();
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Clark" }));
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Baker")), 0);
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Adams")), 1);
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Clark")), 1);
    // One question for each attempt: the deletion reports nothing further once it is done.
    QCOMPARE(f.env.dialogs.messages().size(), 2);
}

void TestClientData::deleteShowsTheNeighbour()
{
    DetailFixture f({ "Adams", "Baker", "Clark" });
    ClientData &w = f.open(QStringLiteral("Baker"));
    // Leaves an unwritten edit on the record about to go. It must be dropped with it, neither
    // written nor carried into the neighbour's box, which is why the street is checked after each
    // deletion.
    QTest::keyClicks(testing::textBox(w, 1), QStringLiteral("typed, then deleted"));
    // The next client takes the deleted one's place, or the previous one if there is no next.
    // Without Baker, Clark is 2 of 2; without Clark, Adams is 1 of 1; without Adams, name and
    // caption are empty.
    const QStringList shown[] = { { "Clark", "2 of 2" }, { "Adams", "1 of 1" }, { "", "" } };
    for (const QStringList &expected : shown) {
        f.env.dialogs.answer(Answer::Yes);
        testing::menuItem(w, "EditDelete")->trigger();
        QCOMPARE(f.shownName(), expected[0]);
        QCOMPARE(f.caption(), expected[1]);
        QVERIFY(testing::textBox(w, 1)->text().isEmpty());
    }
    QVERIFY(f.tableNames().isEmpty());
    // With nothing shown there is nothing to delete, and nothing is asked.
    testing::menuItem(w, "EditDelete")->trigger();
    QCOMPARE(f.env.dialogs.messages().size(), 3);
}

void TestClientData::menuShortcutsFromTheBoxes()
{
    DetailFixture f({ "Adams", "Clark" });
    ClientData &w = f.open();
    testing::textBox(w, 0)->setFocus();
    f.env.dialogs.answerText(QStringLiteral("cl"));
    // Sent to the name box rather than to the window: the shortcuts must work while the user is
    // typing in a field.
    QTest::keyClick(testing::textBox(w, 0), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.shownName(), QStringLiteral("Clark"));
    f.env.dialogs.answer(Answer::No);
    QTest::keyClick(testing::textBox(w, 0), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(f.env.dialogs.lastMessage().text, ClientData::kDeleteQuestion);
    QCOMPARE(f.shownName(), QStringLiteral("Clark"));
}

void TestClientData::hintsFollowThePointer()
{
    DetailFixture f({ "Adams" });
    ClientData &w = f.open();
    // Sends the move straight to the widget, so the test does not depend on where the real pointer
    // is. No button is held, as when the pointer just passes over.
    const auto moveOver = [](QWidget *widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    moveOver(testing::button(w, 0));
    QCOMPARE(
        testing::statusBar(w)->panelText(1), QStringLiteral("Find by all or part of client name"));
    moveOver(testing::textBox(w, 0)); // boxes leave the hint
    QCOMPARE(
        testing::statusBar(w)->panelText(1), QStringLiteral("Find by all or part of client name"));
    moveOver(testing::button(w, 1));
    QCOMPARE(testing::statusBar(w)->panelText(1), QStringLiteral("Close"));
    moveOver(testing::textBox(w, 0)->parentWidget()); // the free surface, at its top left corner
    QCOMPARE(testing::statusBar(w)->panelText(1), QString());
    QCOMPARE(testing::statusBar(w)->panelCount(), 3);
}

// Clients are added in the list, not here: an empty table says so, also once
// its last client is deleted.
void TestClientData::emptyTableSaysHowToAddTheFirst()
{
    const QString hint = QStringLiteral("No clients yet: add them in the Clients window.");
    {
        // Braces, not parentheses: DetailFixture f(QStringList()) would declare a function. The
        // inner scope ends this fixture before the one with a client is built.
        DetailFixture f { QStringList() };
        ClientData &w = f.open();
        QCOMPARE(testing::statusBar(w)->panelText(1), hint);
        QVERIFY(testing::panelShowsWhole(*testing::statusBar(w), 1));
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(testing::button(w, 1), &move);
        QCOMPARE(testing::statusBar(w)->panelText(1), QStringLiteral("Close"));
        QApplication::sendEvent(testing::textBox(w, 0)->parentWidget(), &move); // free surface
        // Leaving a button brings back the hint for the empty table, where a table with clients
        // leaves the panel blank, as hintsFollowThePointer() checks.
        QCOMPARE(testing::statusBar(w)->panelText(1), hint);
    }
    DetailFixture f({ "Adams" });
    ClientData &w = f.open();
    QCOMPARE(testing::statusBar(w)->panelText(1), QString());
    f.env.dialogs.answer(Answer::Yes);
    testing::menuItem(w, "EditDelete")->trigger();
    QCOMPARE(testing::statusBar(w)->panelText(1), hint);
}

void TestClientData::telephoneBoxesStepPastTheParenthesis()
{
    DetailFixture f({ "Adams" });
    ClientData &w = f.open();
    // Tab from the box before each one, as the user moves through the form.
    QWidget *const before[5] = { testing::textBox(w, 4), testing::textBox(w, 6),
        testing::textBox(w, 7), testing::maskedBox(w, 2), testing::maskedBox(w, 3) };
    // The zip code's mask starts with a digit, so the caret stays at 0. The telephone masks start
    // with "(", so it has to step to 1, or the first digit would be typed at the parenthesis.
    for (int i = 0; i < 5; ++i) {
        before[i]->setFocus();
        QTRY_VERIFY(before[i]->hasFocus());
        QTest::keyClick(before[i], Qt::Key_Tab);
        QTRY_VERIFY(testing::maskedBox(w, i)->hasFocus());
        QCOMPARE(testing::maskedBox(w, i)->cursorPosition(), i == 0 ? 0 : 1);
    }
    // A box that holds a number keeps the caret where the focus put it.
    QTest::keyClicks(testing::maskedBox(w, 4), QStringLiteral("5"));
    testing::maskedBox(w, 4)->setCursorPosition(0);
    testing::textBox(w, 0)->setFocus();
    QTRY_VERIFY(testing::textBox(w, 0)->hasFocus());
    // The box now holds a 5 and its caret was left at 0. Stepping to 1 here would move a caret the
    // user had placed, so the step is for empty boxes.
    testing::maskedBox(w, 4)->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(testing::maskedBox(w, 4)->hasFocus());
    QCOMPARE(testing::maskedBox(w, 4)->cursorPosition(), 0);
}

void TestClientData::loadErrorIsReportedPlainly()
{
    DetailFixture f({});
    // Dropped before the window is opened, so its load is what fails. The answer has to be set
    // before open() as well, because the error box appears inside it.
    f.context.db().write(QStringLiteral("DROP TABLE Clients"));
    f.env.dialogs.answer(Answer::Ok);
    ClientData &w = f.open();
    const auto messages = f.env.dialogs.messages();
    QCOMPARE(messages.size(), 1); // the activation adds nothing
    QVERIFY2(messages[0].text.startsWith(QStringLiteral("Error 3001 has ocurred.  ")),
        qPrintable(messages[0].text));
    QVERIFY(!messages[0].text.contains(QStringLiteral("Contact")));
    QCOMPARE(messages[0].title, QStringLiteral("Tempolog"));
    QCOMPARE(messages[0].icon, Icon::None);
    QCOMPARE(messages[0].buttons, platform::Buttons::Ok);
    // No record to type into: the boxes take no typing.
    QVERIFY(testing::textBox(w, 0)->isReadOnly());
    QVERIFY(testing::maskedBox(w, 1)->isReadOnly());
    // Closing must still work without a record: there is nothing to write, so nothing can hold the
    // window open.
    testing::button(w, 1)->click();
    QVERIFY(!w.isVisible());
}

// Creates the QApplication that the widgets need. The moc file is included below because the class
// with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestClientData)
#include "tst_clientdata.moc"
