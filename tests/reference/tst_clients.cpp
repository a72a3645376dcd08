/*
 * Drives the client list window through its controls and public methods, and checks the result in
 * its list, the Clients and Times tables, the recorded dialog messages and the calls that reach a
 * fake main window. A test builds its own ClientFixture, acts on it and compares what is left
 * behind. Dialogs take their answers from a queue in the fixture's environment, so an answer has
 * to be queued before the action that raises the dialog. Tests with a companion _data slot run
 * once per row of it. The order of the recorded main window calls matters as much as their
 * presence.
 */
#include "data/ClientsTable.h"
#include "platform/ui/Window.h"
#include "reference/ClientsFixture.h"
#include "reference/ClientsStore.h"
#include "reference/ui/Client.h"
#include "reference/ui/ClientData.h"
#include "shell/AppContext.h"
#include "support/MessageChecks.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tempolog;
using platform::Answer;
using platform::Icon;
using testing::FakeMainWindow;
using testing::listEntries;

// Finds the box by object name on each call. The box lives inside the detail window, so use the
// pointer only while that window exists, as the callbacks passed to ClientFixture::edit do.
QLineEdit *detailNameBox(const ClientData &detail)
{
    return testing::control<QLineEdit>(detail, QStringLiteral("Text1_0"));
}

// One client list window over a fresh database, shown and active.
class ClientFixture {
public:
    ClientFixture(const QStringList &clients = {})
        : context(env.context())
        , link(context.db())
        , window(context, link)
        , nameBox(testing::control<QLineEdit>(window, QStringLiteral("AddName")))
        , clientList(testing::control<QListWidget>(window, QStringLiteral("ClientList")))
    {
        // Clients are stored before the window is shown because the list is filled on activation.
        // Tests can then read clientList straight after construction.
        for (const QString &name : clients)
            testing::addClient(context.db(), name);
        window.show();
        // Focus checks and key presses in the tests need an active window, and show() alone does
        // not wait for that.
        testing::waitForActivation(window, "client list window");
    }

    // Indexes follow the button order that windowAndControls pins down: 0 Add, 1 Edit, 2 Remove, 3
    // Close.
    QPushButton *button(int index) const
    {
        return testing::control<QPushButton>(window, QStringLiteral("SSCommand1_%1").arg(index));
    }
    // Reads the table afresh on each call and gives its own order, not the sorted one of the
    // window: clients stored as clark, Adams come back that way, while the list shows Adams first.
    QStringList tableNames() const { return ClientsTable(context.db()).names(); }

    // Runs Edit; `inDetail` acts in the detail window once it is active, then it is closed.
    void edit(const std::function<void(ClientData &)> &inDetail)
    {
        // The timer must be set before editClient(), which returns only after the detail window
        // has closed. The zero delay lets the callback run inside that window's event loop, where
        // findChild can already see it. Without the reject() at the end the loop would go on and
        // the test would hang. inDetail is captured by value, so the callback holds its own copy.
        QTimer::singleShot(0, &window, [this, inDetail] {
            ClientData *detail = window.findChild<ClientData *>();
            testing::waitForActivation(*detail, "detail window");
            inDetail(*detail);
            detail->reject();
        });
        window.editClient();
    }

    // Members are initialised in this order, whatever the constructor's list says: the environment
    // first, then the context taken from it, the fake main window, the window that uses both, and
    // last the controls looked up in that window. Destruction runs the other way, so the window
    // goes before the things it was given. Keep the order when adding members.
    testing::TestEnvironment env;
    AppContext &context;
    FakeMainWindow link;
    Client window;
    QLineEdit *nameBox;
    QListWidget *clientList;
};

// Qt Test finds the tests through the private slots, so a new test has to be declared here to run.
// A slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestClients : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void menus_data();
    void menus();
    void clientMenuKeyOpensTheMenu();
    void activationShowsTheTable();
    void quotationMarkTypedIsRefused();
    void quotationMarkPastedIsTakenOut();
    void addNameFocusLeavesNoCurrentEntry();
    void addEmptyAddsNothing();
    void addSortsIntoBothLists();
    void addByMenuShortcutFromTheNameBox();
    void addRefusesANameInUse_data();
    void addRefusesANameInUse();
    void removeSelectedWithTheirTimes();
    void removeAsksHowManyClientsAndTasks_data();
    void removeAsksHowManyClientsAndTasks();
    void removeAnsweredNoKeepsEverything();
    void removeFailingMidwayLeavesEveryClient();
    void removeEveryClient();
    void removeTakesExactlyThatName();
    void editOpensOnTheCurrentEntry_data();
    void editOpensOnTheCurrentEntry();
    void renameInTheDetailKeepsTheClientChosen();
    void closeRestoresTheMainWindow_data();
    void closeRestoresTheMainWindow();
    void commandErrorsAreReported();
};

void TestClients::windowAndControls()
{
    ClientFixture f;
    const Client &w = f.window;
    QCOMPARE(w.objectName(), QStringLiteral("Client"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Clients"));
    QVERIFY(w.isModal());
    QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(w.font(), platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    const QWidget *surface = w.findChild<QWidget *>(QStringLiteral("Surface"));
    QVERIFY(surface);
    QCOMPARE(surface->palette().color(QPalette::Window), QColor(0, 128, 128));

    QCOMPARE(f.nameBox->objectName(), QStringLiteral("AddName"));
    QCOMPARE(f.clientList->objectName(), QStringLiteral("ClientList"));
    // The casts give both pointers one common type, which the braced list needs for the loop to
    // compile.
    for (const QWidget *box :
        { static_cast<const QWidget *>(f.nameBox), static_cast<const QWidget *>(f.clientList) })
        QCOMPARE(box->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(f.clientList->selectionMode(), QAbstractItemView::ExtendedSelection);
    const QStringList captions({ "&Add", "&Edit", "&Remove", "&Close" });
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(f.button(i)->objectName(), QStringLiteral("SSCommand1_%1").arg(i));
        QCOMPARE(f.button(i)->text(), captions[i]);
    }
}

void TestClients::menus_data()
{
    // The columns are declared by the helper, so the values of a row must keep to its order: menu
    // name, menu caption, item name, item caption, shortcut.
    testing::menuItemColumns();
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    QTest::newRow("close") << "FileMenu"
                           << "&File"
                           << "FileClose"
                           << "&Close" << ctrl(Qt::Key_F4);
    QTest::newRow("add") << "ClientMenu"
                         << "&Client"
                         << "ClientAdd"
                         << "&Add" << ctrl(Qt::Key_A);
    QTest::newRow("edit") << "ClientMenu"
                          << "&Client"
                          << "ClientEdit"
                          << "&Edit" << ctrl(Qt::Key_E);
    QTest::newRow("remove") << "ClientMenu"
                            << "&Client"
                            << "ClientRemove"
                            << "&Remove" << ctrl(Qt::Key_R);
    QTest::newRow("help") << "HelpMenu"
                          << "&Help"
                          << "HelpMenuItem"
                          << "&Help" << QKeySequence(Qt::Key_F1);
    // An empty key sequence stands for an item without a shortcut.
    QTest::newRow("about") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestClients::menus()
{
    ClientFixture f;
    testing::compareMenuItem(f.window);
    // Only the row tagged "help" goes on to check the page, so renaming that tag in menus_data
    // would silently drop this check. Building a QByteArray makes the comparison one of text; two
    // plain char pointers would be compared by address.
    if (QTest::currentDataTag() == QByteArray("help"))
        QCOMPARE(testing::helpPageShownBy(f.window), QStringLiteral("clients.html"));
}

// "&Client" and the "&Close" button share Alt+C: the first press opens the
// menu and closes nothing.
void TestClients::clientMenuKeyOpensTheMenu()
{
    ClientFixture f({ QStringLiteral("Adams") });
    auto *nameBox = f.window.findChild<QWidget *>(QStringLiteral("AddName"));
    QVERIFY(nameBox);
    nameBox->setFocus();

    QTest::keyClick(nameBox, Qt::Key_C, Qt::AltModifier);

    auto *menu = f.window.findChild<QMenu *>(QStringLiteral("ClientMenu"));
    // The menu opens through event handling, so its visibility is polled for and not read once.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(f.window.isVisible());
    // A close would have recorded calls such as "refill" and "restoreOnTop", so an empty record
    // shows that the button did not fire.
    QVERIFY(f.link.calls.isEmpty());
    menu->close();
}

void TestClients::activationShowsTheTable()
{
    ClientFixture f({ QStringLiteral("Clark"), QStringLiteral("Adams") });
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Clark" }));
    // Rows added elsewhere show at the next activation.
    testing::addClient(f.context.db(), QStringLiteral("Baker"));
    // Called directly, so the refresh is tested without moving the focus to another window and
    // back. It concerns this window's list alone: the main window gets no call.
    f.window.onActivated();
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker", "Clark" }));
    QVERIFY(f.link.calls.isEmpty());
}

void TestClients::quotationMarkTypedIsRefused()
{
    ClientFixture f;
    f.env.dialogs.answer(Answer::Ok);
    // Only the refused character is lost. The letters typed after it still arrive, so O'Br"ien
    // ends as O'Brien with a single message.
    QTest::keyClicks(f.nameBox, QStringLiteral("O'Br\"ien"));
    QCOMPARE(f.nameBox->text(), QStringLiteral("O'Brien"));
    const auto messages = f.env.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text,
        QStringLiteral("Quotation marks cannot be entered here.  Use apostrophies."));
    QCOMPARE(messages[0].title, QStringLiteral("Arbelon"));
    QCOMPARE(messages[0].icon, Icon::Critical);
    QCOMPARE(messages[0].buttons, platform::Buttons::Ok);

    // A quotation mark typed over a selection leaves the selected text in place.
    f.env.dialogs.answer(Answer::Ok);
    // A typed character normally replaces the selection, so the refusal has to come before the
    // line edit deletes anything.
    f.nameBox->selectAll();
    QTest::keyClick(f.nameBox, '"');
    QCOMPARE(f.nameBox->text(), QStringLiteral("O'Brien"));
}

void TestClients::quotationMarkPastedIsTakenOut()
{
    ClientFixture f;
    QTest::keyClicks(f.nameBox, QStringLiteral("AB"));
    f.nameBox->setCursorPosition(1);
    // Both marks are dropped from the pasted text, leaving xy. Inserted at position 1 of AB this
    // gives AxyB, and the cursor stands after the insertion at 1 + 2 = 3.
    QApplication::clipboard()->setText(QStringLiteral("\"x\"y"));
    f.env.dialogs.answer(Answer::Ok);
    f.nameBox->paste();
    QCOMPARE(f.nameBox->text(), QStringLiteral("AxyB"));
    QCOMPARE(f.nameBox->cursorPosition(), 3);
    QCOMPARE(f.env.dialogs.lastMessage().text, Client::kQuotationMarkMessage);
}

void TestClients::addNameFocusLeavesNoCurrentEntry()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    // The list first gets the focus and a current row, so that the later check proves that moving
    // to the name box cleared the entry, not that there never was one.
    f.clientList->setFocus();
    f.clientList->setCurrentRow(1);
    QVERIFY(f.window.currentEntry().has_value());
    f.nameBox->setFocus();
    QTRY_VERIFY(f.nameBox->hasFocus());
    QVERIFY(!f.window.currentEntry().has_value());
}

void TestClients::addEmptyAddsNothing()
{
    ClientFixture f({ QStringLiteral("Adams") });
    // Focus starts on the Edit button, so finding it on the name box afterwards shows that
    // addClient() moved it there.
    f.button(1)->setFocus();
    f.window.addClient();
    QCOMPARE(f.tableNames(), QStringList({ "Adams" }));
    QVERIFY(f.link.calls.isEmpty());
    QCOMPARE(f.window.focusWidget(), f.nameBox);
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestClients::addSortsIntoBothLists()
{
    ClientFixture f({ QStringLiteral("clark"), QStringLiteral("Adams") });
    // Typed as is: the blanks are part of the name.
    QTest::keyClicks(f.nameBox, QStringLiteral("Baker "));
    f.window.addClient();
    const QStringList expected({ "Adams", "Baker ", "clark" });
    // The new row goes at the end of the table, while the window and the main window receive the
    // sorted order. One add causes exactly one refill.
    QCOMPARE(f.tableNames(), QStringList({ "clark", "Adams", "Baker " }));
    QCOMPARE(listEntries(f.clientList), expected);
    QCOMPARE(f.link.calls, QStringList({ "refill" }));
    QCOMPARE(f.link.clientList, expected);
    QVERIFY(f.nameBox->text().isEmpty());
    QCOMPARE(f.window.focusWidget(), f.nameBox);

    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
    f.window.addClient();
    // A trailing blank makes a different name, so Baker is accepted beside "Baker " and sorts
    // before it.
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker", "Baker ", "clark" }));
}

void TestClients::addByMenuShortcutFromTheNameBox()
{
    ClientFixture f({ QStringLiteral("Adams") });
    f.nameBox->setFocus();
    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
    // In a line edit Ctrl+A normally means Select All. Here the menu's Add has to win even while
    // the box has the focus, otherwise the name would just be selected and nothing stored.
    QTest::keyClick(f.nameBox, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Baker" }));
    QVERIFY(f.nameBox->text().isEmpty());
}

void TestClients::addRefusesANameInUse_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");
    QTest::newRow("same") << "Adams"
                          << "Adams";
    QTest::newRow("ASCII case") << "Adams"
                                << "aDAMS";
    // SQLite's built-in NOCASE folds ASCII letters only, so this row and the two after it would
    // fail if the check for a used name relied on it.
    QTest::newRow("umlaut upper") << QStringLiteral("Müller") << QStringLiteral("MÜLLER");
    QTest::newRow("umlaut lower") << QStringLiteral("MÜLLER") << QStringLiteral("müller");
    QTest::newRow("Greek") << QStringLiteral("Σοφία") << QStringLiteral("ΣΟΦΊΑ");
}

void TestClients::addRefusesANameInUse()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    ClientFixture f({ existing, QStringLiteral("Zeta") });
    // The entry lets the test show that a refused add leaves the recorded times alone as well.
    testing::addTimesRow(f.context.db(), existing);
    f.env.dialogs.answer(Answer::Ok);
    f.nameBox->setText(typed);
    f.window.addClient();

    // The message quotes the stored spelling, not the typed one: typing aDAMS reports a client
    // named 'Adams'.
    const AppError expected(ErrorCode::DuplicateValue,
        QStringLiteral("There is already a client named '%1'.").arg(existing));
    const auto message = f.env.dialogs.lastMessage();
    QCOMPARE(message.text, standardErrorText(expected));
    QCOMPARE(message.title, QStringLiteral("Arbelon"));
    QCOMPARE(message.icon, Icon::Critical);
    // Nothing written; the typed name stays to be corrected.
    QCOMPARE(f.tableNames(), QStringList({ existing, "Zeta" }));
    QCOMPARE(testing::timesRowsFor(f.context.db(), existing), 1);
    QCOMPARE(f.nameBox->text(), typed);
    QVERIFY(f.link.calls.isEmpty());

    // The window goes on: the next name is added.
    QTest::keyClicks(f.nameBox, QStringLiteral("2"));
    // The refused text was still in the box, so the extra key makes, for example, aDAMS2, which no
    // client uses.
    f.window.addClient();
    QCOMPARE(f.tableNames(), QStringList({ existing, "Zeta", typed + "2" }));
}

void TestClients::removeSelectedWithTheirTimes()
{
    const QStringList clients({ "Adams", "Baker", "Clark", "Dover", "Evans" });
    ClientFixture f(clients);
    for (const QString &name : clients)
        testing::addTimesRow(f.context.db(), name);
    // Entries under the name in another case go with the client; under another name they stay.
    testing::addTimesRow(f.context.db(), QStringLiteral("ADAMS"));
    testing::addTimesRow(f.context.db(), QStringLiteral("Adamson"));
    // The names were given in sorted order, so list rows match their positions: Adams, Clark and
    // Evans. Rows with gaps between them would expose a removal that goes by row numbers shifted
    // by earlier deletions.
    for (int row : { 0, 2, 4 })
        f.clientList->item(row)->setSelected(true);
    f.env.dialogs.answer(Answer::Yes);

    f.window.removeClients();

    // One question covers the whole selection, however many clients it holds.
    QCOMPARE(f.env.dialogs.messages().size(), 1);
    QCOMPARE(f.tableNames(), QStringList({ "Baker", "Dover" }));
    QCOMPARE(listEntries(f.clientList), QStringList({ "Baker", "Dover" }));
    QCOMPARE(f.link.clientList, QStringList({ "Baker", "Dover" }));
    QCOMPARE(f.link.calls, QStringList({ "refill" }));
    QVERIFY(f.clientList->selectedItems().isEmpty());
    for (const QString &gone : QStringList({ "Adams", "ADAMS", "Clark", "Evans" }))
        QCOMPARE(testing::timesRowsFor(f.context.db(), gone), 0);
    for (const QString &kept : QStringList({ "Baker", "Dover", "Adamson" }))
        QCOMPARE(testing::timesRowsFor(f.context.db(), kept), 1);
    QCOMPARE(f.window.focusWidget(), f.button(2));
}

// Selected: rows of Adams (an entry, and one under ADAMS), Baker (three
// entries), Clark (none) and Dover (one).
void TestClients::removeAsksHowManyClientsAndTasks_data()
{
    // The counts add up the entries of the selected rows: rows 0, 1 and 2 give 2 + 3 + 0 = 5
    // tasks, rows 2 and 3 give 0 + 1 = 1. The rows also cover the wording: "1 task" against "2
    // tasks", and "this client" without a number against "these 3 clients".
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("question");
    const QString ask = QStringLiteral("\rDo you wish to continue?");
    QTest::newRow("one client") << QList<int> {
        0
    } << "Warning!  2 tasks recorded for this client will also be deleted." + ask;
    QTest::newRow("three clients") << QList<int> { 0, 1,
        2 } << "Warning!  5 tasks recorded for these 3 clients will also be deleted." + ask;
    QTest::newRow("one task") << QList<int> { 2,
        3 } << "Warning!  1 task recorded for these 2 clients will also be deleted." + ask;
}

void TestClients::removeAsksHowManyClientsAndTasks()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, question);
    const QStringList clients({ "Adams", "Baker", "Clark", "Dover" });
    ClientFixture f(clients);
    for (const char *client : { "Adams", "ADAMS", "Baker", "Baker", "Baker", "Dover" })
        testing::addTimesRow(f.context.db(), QString::fromLatin1(client));
    for (int row : selected)
        f.clientList->item(row)->setSelected(true);
    f.env.dialogs.answer(Answer::Yes);

    f.window.removeClients();

    QCOMPARE(f.env.dialogs.messages().size(), 1);
    // Answer::No belongs to the expected question, not to the reply, which was queued as Yes.
    testing::compareMessage(f.env.dialogs.lastMessage(),
        { question, QStringLiteral("Tempolog"), Icon::Exclamation, platform::Buttons::YesNo,
            Answer::No });
    QCOMPARE(f.tableNames().size(), clients.size() - selected.size());
}

void TestClients::removeAnsweredNoKeepsEverything()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    // Without a recorded entry no question would be asked and both clients would go at once, so
    // the No would never be used.
    testing::addTimesRow(f.context.db(), QStringLiteral("Baker"));
    f.clientList->selectAll();
    f.env.dialogs.answer(Answer::No);

    f.window.removeClients();

    QCOMPARE(f.env.dialogs.messages().size(), 1);
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Baker" }));
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Baker")), 1);
    QCOMPARE(f.clientList->selectedItems().size(), 2); // still chosen, for another try
    QVERIFY(f.link.calls.isEmpty());
    QCOMPARE(f.window.focusWidget(), f.button(2));
}

// The store refuses to delete the second client: the first, deleted already
// within the removal, is back with its entries.
void TestClients::removeFailingMidwayLeavesEveryClient()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker"), QStringLiteral("Clark") });
    Database &db = f.context.db();
    for (const char *client : { "Adams", "Baker", "Clark" })
        testing::addTimesRow(db, QString::fromLatin1(client));
    // RAISE(ABORT) undoes only the failing DELETE and leaves an open transaction standing. Adams
    // therefore comes back only if the whole removal runs in one transaction that is rolled back
    // on error. The trigger is temporary and belongs to this connection, so the code under test
    // must delete through the same one.
    db.write(
        QStringLiteral("CREATE TEMP TRIGGER RefuseBaker BEFORE DELETE ON Clients "
                       "WHEN OLD.ClientName = 'Baker' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    f.clientList->selectAll();
    // Two dialogs follow in this order: the question, answered Yes, and then the error report,
    // answered Ok.
    f.env.dialogs.answer(Answer::Yes);
    f.env.dialogs.answer(Answer::Ok);

    f.window.removeClients();

    const auto messages = f.env.dialogs.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].text,
        QStringLiteral("Error 3001 has occurred.  The database refused the operation. refused\r"
                       "Contact Arbelon for assistance."));
    QCOMPARE(f.tableNames(), QStringList({ "Adams", "Baker", "Clark" }));
    for (const char *client : { "Adams", "Baker", "Clark" })
        QCOMPARE(testing::timesRowsFor(db, QString::fromLatin1(client)), 1);
    QVERIFY(f.link.calls.isEmpty());

    // Once the store lets it, the same removal goes through whole.
    db.write(QStringLiteral("DROP TRIGGER RefuseBaker"));
    // Nothing is selected again here: the second attempt works on the selection that the failed
    // one left in place.
    f.env.dialogs.answer(Answer::Yes);
    f.window.removeClients();
    QVERIFY(f.tableNames().isEmpty());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 0);
}

// Clients without entries go without a question.
void TestClients::removeEveryClient()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    // This entry belongs to neither client, so it must not cause a question and must outlive the
    // removal of all clients.
    testing::addTimesRow(f.context.db(), QStringLiteral("Adamson"));
    f.clientList->selectAll();
    f.window.removeClients();
    QVERIFY(f.tableNames().isEmpty());
    QCOMPARE(f.clientList->count(), 0);
    QVERIFY(f.link.clientList.isEmpty());
    QCOMPARE(testing::timesRowsFor(f.context.db(), QStringLiteral("Adamson")), 1);
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestClients::removeTakesExactlyThatName()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Müller") });
    ClientsStore store(f.context.db());
    // The store matches names exactly, so a different case removes nothing, and a name that is not
    // there is passed over without an error. This is narrower than the clean-up of times, where
    // entries under ADAMS go with Adams.
    store.remove({ QStringLiteral("ADAMS"), QStringLiteral("müller"), QStringLiteral("Nobody") });
    QCOMPARE(f.tableNames(), QStringList({ "Adams", QStringLiteral("Müller") }));
}

void TestClients::editOpensOnTheCurrentEntry_data()
{
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("shown");
    // Row -1 means no current entry, and Edit then falls back to the first name in the sorted
    // list. Row 2 is Clark, although Clark was stored first.
    QTest::newRow("no current entry") << -1 << "Adams";
    QTest::newRow("current entry") << 2 << "Clark";
}

void TestClients::editOpensOnTheCurrentEntry()
{
    QFETCH(int, currentRow);
    QFETCH(QString, shown);
    ClientFixture f({ QStringLiteral("Clark"), QStringLiteral("Adams"), QStringLiteral("Baker") });
    f.clientList->setCurrentRow(currentRow);
    QString opened;
    // opened can be captured by reference because edit() returns only after the callback has run.
    f.edit([&](ClientData &detail) { opened = detailNameBox(detail)->text(); });
    QCOMPARE(opened, shown);
    QVERIFY(f.link.calls.isEmpty());
}

void TestClients::renameInTheDetailKeepsTheClientChosen()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    // The main window's client is the one about to be renamed, so the new name has to reach this
    // state too: Close must ask for Baker Bros, not Baker.
    f.context.state.currentClientName = QStringLiteral("Baker");
    f.clientList->setCurrentRow(1);
    // The fixture ends the detail window with reject(), so this also pins down that a typed name
    // is kept when the window is closed that way.
    f.edit([](ClientData &detail) {
        detailNameBox(detail)->selectAll();
        QTest::keyClicks(detailNameBox(detail), QStringLiteral("Baker Bros"));
    });
    // Back in front, the list shows the new name.
    f.window.activateWindow(); // what the window manager does when the detail window closes
    QTRY_COMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker Bros" }));
    f.button(3)->click();
    // The refill comes before the choice, as the main window's list holds the new name only after
    // it.
    QCOMPARE(f.link.calls, QStringList({ "refill", "choose:Baker Bros", "restoreOnTop" }));
    QCOMPARE(f.link.clientList, QStringList({ "Adams", "Baker Bros" }));
}

// Every way of closing gives the main window its client and On Top back.
void TestClients::closeRestoresTheMainWindow_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Close") << "Close";
    QTest::newRow("File > Close") << "File > Close";
    QTest::newRow("close box") << "close box";
    QTest::newRow("Esc") << "Esc";
}

void TestClients::closeRestoresTheMainWindow()
{
    // The text selects the branch below, and anything not recognised is handled as Esc, so a new
    // row needs a branch of its own.
    QFETCH(QString, ending);
    ClientFixture f({ QStringLiteral("Adams") });
    f.context.state.currentClientName = QStringLiteral("Adams");
    // The Esc case sends its key to the window as a whole, which passes it to the focused widget.
    // The list must have the focus for the test to show that it lets Esc through.
    f.clientList->setFocus();
    if (ending == QLatin1String("Close"))
        f.button(3)->click();
    else if (ending == QLatin1String("File > Close"))
        testing::menuItem(f.window, "FileClose")->trigger();
    else if (ending == QLatin1String("close box"))
        QVERIFY(f.window.close());
    else
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Escape); // to the focused list
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.link.calls, QStringList({ "refill", "choose:Adams", "restoreOnTop" }));
    QCOMPARE(f.link.clientList, QStringList({ "Adams" }));
}

void TestClients::commandErrorsAreReported()
{
    ClientFixture f({ QStringLiteral("Adams") });
    // From here on, any statement that touches the Clients table fails, while the window still
    // shows the names it read earlier.
    f.context.db().write(QStringLiteral("DROP TABLE Clients"));
    // A selected client gives removeClients() something to do, so that it reaches the database and
    // fails there.
    f.clientList->item(0)->setSelected(true);
    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
    // One answer for each of the four commands below, since each reports its failure once.
    for (int i = 0; i < 4; ++i)
        f.env.dialogs.answer(Answer::Ok);
    f.window.addClient();
    f.window.removeClients();
    f.window.onActivated();
    f.button(3)->click();
    const auto messages = f.env.dialogs.messages();
    QCOMPARE(messages.size(), 4);
    for (const auto &message : messages) {
        QVERIFY2(message.text.startsWith(QStringLiteral("Error 3001 has occurred.  ")),
            qPrintable(message.text));
        QVERIFY(message.text.endsWith(QStringLiteral("\rContact Arbelon for assistance.")));
        QCOMPARE(message.title, QStringLiteral("Arbelon"));
        QCOMPARE(message.icon, Icon::Critical);
    }
    // Each ended at its failing step: nothing refilled, and the Close that
    // could not refill chose no client; On Top came back all the same (the
    // window is gone).
    QCOMPARE(f.link.calls, QStringList({ "restoreOnTop" }));
    QVERIFY(!f.window.isVisible());
    // A refresh that fails must leave the old entries standing, so the list may not be emptied
    // before the new names have been read. The typed name stays as well, ready for another try.
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams" }));
    QCOMPARE(f.nameBox->text(), QStringLiteral("Baker"));
}

// The macro supplies main() with the QApplication that widgets need. The class is declared in a
// source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestClients)
#include "tst_clients.moc"
