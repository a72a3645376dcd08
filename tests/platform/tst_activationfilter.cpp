#include "platform/ActivationFilter.h"
#include "support/Fakes.h"

#include <QEvent>
#include <QPrinter>
#include <QTest>
#include <functional>

using platform::ActivationFilter;
using platform::Answer;
using Returns = platform::ActivationFilter::Returns;

Q_DECLARE_METATYPE(Returns)

namespace {

// The platform as it behaves around a modal box: the window loses the
// focus while the box is open.
class DeactivatingDialogs final : public platform::Dialogs {
public:
    std::function<void()> whileOpen;
    Answer message(const platform::MessageRequest &) override
    {
        whileOpen();
        return Answer::Ok;
    }
    std::optional<QString> input(const platform::InputRequest &) override
    {
        whileOpen();
        return QStringLiteral("typed");
    }
    std::optional<QString> openFile(const platform::FileRequest &) override { return {}; }
    std::optional<QString> saveFile(const platform::FileRequest &) override { return {}; }
    std::optional<QString> chooseDirectory(const platform::FileRequest &) override { return {}; }
    bool choosePrinter(QPrinter &, const platform::PrintRequest &) override { return false; }
};

const QEvent kActivate(QEvent::WindowActivate);
const QEvent kDeactivate(QEvent::WindowDeactivate);

void bothKindsOfWindow()
{
    QTest::addColumn<Returns>("returns");
    QTest::newRow("main window") << Returns::FromAnyWindow;
    QTest::newRow("other windows") << Returns::FromProgramWindows;
}

} // namespace

class TestActivationFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownBoxesDoNotCountAsActivation_data() { bothKindsOfWindow(); }
    void ownBoxesDoNotCountAsActivation();
    void otherWindowsDo_data() { bothKindsOfWindow(); }
    void otherWindowsDo();
    void backFromAnotherProgram_data();
    void backFromAnotherProgram();
    void everyBoxNamesItsWindow();
};

void TestActivationFilter::ownBoxesDoNotCountAsActivation()
{
    QFETCH(Returns, returns);
    DeactivatingDialogs platform;
    ActivationFilter filter(platform, returns, nullptr);
    const QObject window, box;
    platform.whileOpen = [&] { QVERIFY(!filter.isActivation(kDeactivate, &box)); };
    QVERIFY(filter.isActivation(kActivate, &window)); // the window opens

    QCOMPARE(filter.message({}), Answer::Ok);
    QVERIFY(!filter.isActivation(kActivate, &window)); // the box closed
    QCOMPARE(filter.input({}), std::optional<QString>(QStringLiteral("typed")));
    QVERIFY(!filter.isActivation(kActivate, &window));
    QVERIFY(!filter.isActivation(QEvent(QEvent::Show), &window));
}

void TestActivationFilter::otherWindowsDo()
{
    QFETCH(Returns, returns);
    DeactivatingDialogs platform;
    ActivationFilter filter(platform, returns, nullptr);
    const QObject window, box, about;
    platform.whileOpen = [&] { filter.isActivation(kDeactivate, &box); };
    filter.message({});
    QVERIFY(!filter.isActivation(kActivate, &window));
    // Another window (the About window, the detail window) took the focus.
    QVERIFY(!filter.isActivation(kDeactivate, &about));
    QVERIFY(filter.isActivation(kActivate, &window));
    // A box shown while the window is not active (its load) takes nothing from it.
    QVERIFY(!filter.isActivation(kDeactivate, &about));
    platform.whileOpen = [] {};
    filter.message({});
    QVERIFY(filter.isActivation(kActivate, &window));
}

void TestActivationFilter::backFromAnotherProgram_data()
{
    QTest::addColumn<Returns>("returns");
    QTest::addColumn<bool>("activation");
    QTest::newRow("main window") << Returns::FromAnyWindow << true;
    QTest::newRow("other windows") << Returns::FromProgramWindows << false;
}

void TestActivationFilter::backFromAnotherProgram()
{
    QFETCH(Returns, returns);
    DeactivatingDialogs platform;
    ActivationFilter filter(platform, returns, nullptr);
    const QObject window, about;
    QVERIFY(filter.isActivation(kActivate, &window));
    QVERIFY(!filter.isActivation(kDeactivate, nullptr)); // no window of the program is active
    QTEST(filter.isActivation(kActivate, &window), "activation");
    // After another of the program's windows it counts again.
    filter.isActivation(kDeactivate, &about);
    QVERIFY(filter.isActivation(kActivate, &window));
}

QTEST_MAIN(TestActivationFilter)
// Each box opens over the window it belongs to, whichever window is active
// (a topmost window re-created a moment ago may be none).
void TestActivationFilter::everyBoxNamesItsWindow()
{
    testing::FakeDialogs dialogs;
    QObject window, otherWindow;
    ActivationFilter filter(dialogs, Returns::FromAnyWindow, &window);
    dialogs.answer(Answer::Ok);
    dialogs.answerText(QStringLiteral("x"));
    dialogs.answerText(std::nullopt);
    dialogs.answerText(std::nullopt);
    dialogs.answerText(std::nullopt);
    filter.message({});
    filter.input({});
    filter.openFile({});
    filter.saveFile({});
    platform::FileRequest named;
    named.owner = &otherWindow; // a caller that names another owner keeps it
    filter.chooseDirectory(named);
    QPrinter printer;
    dialogs.answerPrint([](QPrinter &) { return false; });
    filter.choosePrinter(printer, {});

    const auto &calls = dialogs.calls();
    QCOMPARE(calls.size(), 6);
    QCOMPARE(calls[0].message.owner, &window);
    QCOMPARE(calls[1].input.owner, &window);
    QCOMPARE(calls[2].file.owner, &window);
    QCOMPARE(calls[3].file.owner, &window);
    QCOMPARE(calls[4].file.owner, &otherWindow);
    QCOMPARE(calls[5].print.owner, &window);
}

#include "tst_activationfilter.moc"
