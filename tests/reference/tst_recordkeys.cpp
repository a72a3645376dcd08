/*
 * Fills a fresh test environment with five named records, opens the employee or client window on
 * the third, puts the focus in one box and sends one key. It then reads the navigator's caption
 * and the first text box to see which record came up, and checks that the focus stayed put and no
 * dialog was asked for. The data function supplies window, box, key and expected result for each
 * case. A separate test compares the tooltips of the four buttons with the keys.
 */
#include "reference/ClientsFixture.h"
#include "reference/ui/ClientData.h"
#include "reference/ui/EmployeeForm.h"
#include "shell/AppContext.h"

#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>

using namespace tempolog;

namespace {

// Listed in alphabetical order, so a record has the same number whether counted by name or by
// order of entry: Clark is third, and each of the four moves from there ends on a different name.
const QStringList kNames({ "Adams", "Baker", "Clark", "Dunn", "Evans" });

} // namespace

// The navigator's four moves on keys, from any box of the employee window and
// the client detail, as the window system delivers them.
class TestRecordKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysBrowseTheRecords_data();
    void keysBrowseTheRecords();
    void buttonsSayTheirKeys();
};

// Each case starts on the third of five records (Clark).
void TestRecordKeys::keysBrowseTheRecords_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Hands back the new row by reference so that the caller can stream the columns into it. The
    // name comes out as "Employees, PageDown in Text1_0".
    const auto row = [](const char *window, const char *box, const char *key) -> QTestData & {
        return QTest::addRow("%s, %s in %s", window, key, box);
    };
    for (const char *window : { "Employees", "Clients" }) {
        row(window, "Text1_0", "PageDown")
            << window << "Text1_0" << int(Qt::Key_PageDown) << none << "4 of 5"
            << "Dunn";
        row(window, "Text1_3", "PageUp")
            << window << "Text1_3" << int(Qt::Key_PageUp) << none << "2 of 5"
            << "Baker";
        row(window, "MaskEdBox1_1", "Ctrl+Home")
            << window << "MaskEdBox1_1" << int(Qt::Key_Home) << ctrl << "1 of 5"
            << "Adams";
        row(window, "Text1_0", "Ctrl+End")
            << window << "Text1_0" << int(Qt::Key_End) << ctrl << "5 of 5"
            << "Evans";
    }
    // The several-line notes box gives the keys up too.
    row("Employees", "Text1_11", "Ctrl+End") << "Employees"
                                             << "Text1_11" << int(Qt::Key_End) << ctrl << "5 of 5"
                                             << "Evans";
    row("Employees", "Text1_11", "PageUp") << "Employees"
                                           << "Text1_11" << int(Qt::Key_PageUp) << none << "2 of 5"
                                           << "Baker";
}

void TestRecordKeys::keysBrowseTheRecords()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Declared before the form, so it is destroyed after it: the window works on this
    // environment's context until its end.
    testing::TestEnvironment env;
    AppContext &context = env.context();
    testing::FakeMainWindow link;
    std::unique_ptr<QDialog> form;
    for (const QString &name : kNames) {
        if (window == QLatin1String("Employees"))
            testing::addEmployee(context.db(), name, QStringLiteral("First"));
        else
            testing::addClient(context.db(), name);
    }
    if (window == QLatin1String("Employees"))
        form = std::make_unique<EmployeeForm>(context, link);
    else
        form = std::make_unique<ClientData>(context, QStringLiteral("Clark"));
    form->show();
    testing::waitForActivation(*form, "record window");
    // The client window was opened on Clark by name; the employee window has to be stepped from
    // record 1 to record 3.
    if (window == QLatin1String("Employees"))
        for (int i = 0; i < 2; ++i)
            testing::navigatorButton(*form, "MoveNext")->click();
    QCOMPARE(testing::navigator(*form)->caption(), QStringLiteral("3 of 5"));
    QWidget *focused = testing::control<QWidget>(*form, box);
    focused->setFocus();
    // Waits until the focus has really arrived, since the key goes to whichever widget holds it.
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    // Sent to the native window and not to the box, so Qt itself finds the receiver, as with a
    // typed key.
    QTest::keyClick(form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QTEST(testing::navigator(*form)->caption(), "caption");
    QTEST(testing::textBox(*form, 0)->text(), "shown");
    QCOMPARE(QApplication::focusWidget(), focused); // the box being worked in keeps the focus
    QVERIFY(env.dialogs.calls().isEmpty());
}

// The pointer on a button tells the key that does the same.
void TestRecordKeys::buttonsSayTheirKeys()
{
    testing::TestEnvironment env;
    testing::FakeMainWindow link;
    EmployeeForm form(env.context(), link);
    // In the order of the loop below, because the two lists are compared whole.
    const QStringList expected({ "First record (Ctrl+Home)", "Previous record (PgUp)",
        "Next record (PgDown)", "Last record (Ctrl+End)" });
    QStringList tips;
    for (const char *move : { "MoveFirst", "MovePrevious", "MoveNext", "MoveLast" })
        tips.append(testing::navigatorButton(form, move)->toolTip());
    QCOMPARE(tips, expected);
}

QTEST_MAIN(TestRecordKeys)
#include "tst_recordkeys.moc"
