#include "data/ClientsTable.h"
#include "platform/ui/Window.h"
#include "reference/ClientsFixture.h"
#include "reference/ClientsStore.h"
#include "reference/ui/Client.h"
#include "reference/ui/ClientData.h"
#include "shell/AppContext.h"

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
        for (const QString &name : clients)
            testing::addClient(context.db(), name);
        window.show();
        testing::waitForActivation(window, "client list window");
    }

    QPushButton *button(int index) const
    {
        return testing::control<QPushButton>(window, QStringLiteral("SSCommand1_%1").arg(index));
    }
    QStringList tableNames() const { return ClientsTable(context.db()).names(); }

    // Runs Edit; `inDetail` acts in the detail window once it is active, then it is closed.
    void edit(const std::function<void(ClientData &)> &inDetail)
    {
        QTimer::singleShot(0, &window, [this, inDetail] {
            ClientData *detail = window.findChild<ClientData *>();
            testing::waitForActivation(*detail, "detail window");
            inDetail(*detail);
            detail->reject();
        });
        window.editClient();
    }

    testing::TestEnvironment env;
    AppContext &context;
    FakeMainWindow link;
    Client window;
    QLineEdit *nameBox;
    QListWidget *clientList;
};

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
    void removeEveryClient();
    void removeTakesExactlyThatName();
    void editOpensOnTheCurrentEntry_data();
    void editOpensOnTheCurrentEntry();
    void renameInTheDetailKeepsTheClientChosen();
    void closeRestoresTheMainWindow();
    void closeBoxOnlyRefills();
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
    QTest::newRow("about") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestClients::menus()
{
    ClientFixture f;
    testing::compareMenuItem(f.window);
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
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(f.window.isVisible());
    QVERIFY(f.link.calls.isEmpty());
    menu->close();
}

void TestClients::activationShowsTheTable()
{
    ClientFixture f({ QStringLiteral("Clark"), QStringLiteral("Adams") });
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Clark" }));
    // Rows added elsewhere show at the next activation.
    testing::addClient(f.context.db(), QStringLiteral("Baker"));
    f.window.onActivated();
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker", "Clark" }));
    QVERIFY(f.link.calls.isEmpty());
}

void TestClients::quotationMarkTypedIsRefused()
{
    ClientFixture f;
    f.env.dialogs.answer(Answer::Ok);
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
    f.nameBox->selectAll();
    QTest::keyClick(f.nameBox, '"');
    QCOMPARE(f.nameBox->text(), QStringLiteral("O'Brien"));
}

void TestClients::quotationMarkPastedIsTakenOut()
{
    ClientFixture f;
    QTest::keyClicks(f.nameBox, QStringLiteral("AB"));
    f.nameBox->setCursorPosition(1);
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
    QCOMPARE(f.tableNames(), QStringList({ "clark", "Adams", "Baker " }));
    QCOMPARE(listEntries(f.clientList), expected);
    QCOMPARE(f.link.calls, QStringList({ "refill" }));
    QCOMPARE(f.link.clientList, expected);
    QVERIFY(f.nameBox->text().isEmpty());
    QCOMPARE(f.window.focusWidget(), f.nameBox);

    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
    f.window.addClient();
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker", "Baker ", "clark" }));
}

void TestClients::addByMenuShortcutFromTheNameBox()
{
    ClientFixture f({ QStringLiteral("Adams") });
    f.nameBox->setFocus();
    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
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
    QTest::newRow("umlaut upper") << QStringLiteral("Müller") << QStringLiteral("MÜLLER");
    QTest::newRow("umlaut lower") << QStringLiteral("MÜLLER") << QStringLiteral("müller");
    QTest::newRow("Greek") << QStringLiteral("Σοφία") << QStringLiteral("ΣΟΦΊΑ");
}

void TestClients::addRefusesANameInUse()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    ClientFixture f({ existing, QStringLiteral("Zeta") });
    testing::addTimesRow(f.context.db(), existing);
    f.env.dialogs.answer(Answer::Ok);
    f.nameBox->setText(typed);
    f.window.addClient();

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
    for (int row : { 0, 2, 4 })
        f.clientList->item(row)->setSelected(true);

    f.window.removeClients();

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
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestClients::removeEveryClient()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    testing::addTimesRow(f.context.db(), QStringLiteral("Baker"));
    f.clientList->selectAll();
    f.window.removeClients();
    QVERIFY(f.tableNames().isEmpty());
    QCOMPARE(f.clientList->count(), 0);
    QVERIFY(f.link.clientList.isEmpty());
    QCOMPARE(f.context.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 0);
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestClients::removeTakesExactlyThatName()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Müller") });
    const ClientsStore store(f.context.db());
    store.remove(QStringLiteral("ADAMS"));
    store.remove(QStringLiteral("müller"));
    store.remove(QStringLiteral("Nobody"));
    QCOMPARE(f.tableNames(), QStringList({ "Adams", QStringLiteral("Müller") }));
}

void TestClients::editOpensOnTheCurrentEntry_data()
{
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QString>("shown");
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
    f.edit([&](ClientData &detail) { opened = detailNameBox(detail)->text(); });
    QCOMPARE(opened, shown);
    QVERIFY(f.link.calls.isEmpty());
}

void TestClients::renameInTheDetailKeepsTheClientChosen()
{
    ClientFixture f({ QStringLiteral("Adams"), QStringLiteral("Baker") });
    f.context.state.currentClientName = QStringLiteral("Baker");
    f.clientList->setCurrentRow(1);
    f.edit([](ClientData &detail) {
        detailNameBox(detail)->selectAll();
        QTest::keyClicks(detailNameBox(detail), QStringLiteral("Baker Bros"));
    });
    // Back in front, the list shows the new name.
    f.window.activateWindow(); // what the window manager does when the detail window closes
    QTRY_COMPARE(listEntries(f.clientList), QStringList({ "Adams", "Baker Bros" }));
    f.window.closeWindow();
    QCOMPARE(f.link.calls, QStringList({ "refill", "choose:Baker Bros", "restoreOnTop" }));
    QCOMPARE(f.link.clientList, QStringList({ "Adams", "Baker Bros" }));
}

void TestClients::closeRestoresTheMainWindow()
{
    ClientFixture f({ QStringLiteral("Adams") });
    f.context.state.currentClientName = QStringLiteral("Adams");
    f.window.closeWindow();
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.link.calls, QStringList({ "refill", "choose:Adams", "restoreOnTop" }));
    QCOMPARE(f.link.clientList, QStringList({ "Adams" }));
}

void TestClients::closeBoxOnlyRefills()
{
    ClientFixture f({ QStringLiteral("Adams") });
    f.context.state.currentClientName = QStringLiteral("Adams");
    QVERIFY(f.window.close());
    QVERIFY(!f.window.isVisible());
    QCOMPARE(f.link.calls, QStringList({ "refill" }));
}

void TestClients::commandErrorsAreReported()
{
    ClientFixture f({ QStringLiteral("Adams") });
    f.context.db().run(QStringLiteral("DROP TABLE Clients"));
    f.clientList->item(0)->setSelected(true);
    QTest::keyClicks(f.nameBox, QStringLiteral("Baker"));
    for (int i = 0; i < 4; ++i)
        f.env.dialogs.answer(Answer::Ok);
    f.window.addClient();
    f.window.removeClients();
    f.window.onActivated();
    f.window.closeWindow();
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
    // could not refill chose no client and kept On Top off (the window is gone).
    QVERIFY(f.link.calls.isEmpty());
    QVERIFY(!f.window.isVisible());
    QCOMPARE(listEntries(f.clientList), QStringList({ "Adams" }));
    QCOMPARE(f.nameBox->text(), QStringLiteral("Baker"));
}

QTEST_MAIN(TestClients)
#include "tst_clients.moc"
