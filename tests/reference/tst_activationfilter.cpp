#include "reference/ActivationFilter.h"
#include "support/Fakes.h"

#include <QEvent>
#include <QTest>
#include <functional>

using namespace tempolog;
using platform::Answer;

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
};

const QEvent kActivate(QEvent::WindowActivate);
const QEvent kDeactivate(QEvent::WindowDeactivate);

} // namespace

class TestActivationFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownBoxesDoNotCountAsActivation();
    void otherWindowsDo();
};

void TestActivationFilter::ownBoxesDoNotCountAsActivation()
{
    DeactivatingDialogs platform;
    ActivationFilter filter(platform);
    platform.whileOpen = [&] { QVERIFY(!filter.isActivation(kDeactivate)); };
    QVERIFY(filter.isActivation(kActivate)); // the window opens

    QCOMPARE(filter.message({}), Answer::Ok);
    QVERIFY(!filter.isActivation(kActivate)); // the box closed
    QCOMPARE(filter.input({}), std::optional<QString>(QStringLiteral("typed")));
    QVERIFY(!filter.isActivation(kActivate));
    QVERIFY(!filter.isActivation(QEvent(QEvent::Show)));
}

void TestActivationFilter::otherWindowsDo()
{
    DeactivatingDialogs platform;
    ActivationFilter filter(platform);
    platform.whileOpen = [&] { filter.isActivation(kDeactivate); };
    filter.message({});
    QVERIFY(!filter.isActivation(kActivate));
    // Another window (the About window, the detail window) took the focus.
    QVERIFY(!filter.isActivation(kDeactivate));
    QVERIFY(filter.isActivation(kActivate));
    // A box shown while the window is not active (its load) takes nothing from it.
    QVERIFY(!filter.isActivation(kDeactivate));
    platform.whileOpen = [] {};
    filter.message({});
    QVERIFY(filter.isActivation(kActivate));
}

QTEST_MAIN(TestActivationFilter)
#include "tst_activationfilter.moc"
