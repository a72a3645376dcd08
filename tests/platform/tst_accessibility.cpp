// Every window read by a screen reader and walked by Tab: each control the
// keyboard reaches has a name, every button has one, Tab goes row by row,
// top to bottom and left to right, and each status panel is read by its text.
#include "alarms/ui/AlarmMessageForm.h"
#include "maintenance/ImportMerge.h"
#include "maintenance/ui/ImportProgressDialog.h"
#include "platform/ui/PanelStatusBar.h"
#include "records/EntriesFixture.h"
#include "records/ui/EditForm.h"
#include "records/ui/HoursForm.h"
#include "reference/ui/Client.h"
#include "reference/ui/ClientData.h"
#include "reference/ui/EmployeeForm.h"
#include "reports/ReportRequest.h"
#include "reports/ui/ReportForm.h"
#include "reports/ui/ReportOption.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/HelpViewer.h"
#include "support/AlarmsFixture.h"
#include "support/LoadContext.h"
#include "timing/ui/TimerForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QProgressDialog>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

using namespace tempolog;

namespace {

// A database with an employee, a client, an entry and an alarm, a stand-in
// main window, and the window under test.
struct Scene {
    testing::AlarmsFixture alarms;
    std::unique_ptr<AppContext> loadContext;
    std::unique_ptr<QWidget> owned;
    std::unique_ptr<ImportProgressDialog> progress;
    qint64 entry = 0;
    const QString soundFile; // the notice keeps a reference to it

    Scene()
    {
        const Database &db = alarms.db;
        testing::addClient(db, QStringLiteral("Acme"));
        const QDateTime start(QDate(2026, 12, 18), QTime(8, 0));
        entry = testing::addEntry(
            db, start, start.addSecs(3600), 1.0, QStringLiteral("Acme"), alarms.employee);
        alarms.addAlarm({ QStringLiteral("Call Acme"), QTime(10, 0) });
    }
    AppContext &context() { return alarms.context; }
};

using Opener = std::function<QWidget *(Scene &)>;

template <typename Window> QWidget *own(Scene &scene, std::unique_ptr<Window> window)
{
    scene.owned = std::move(window);
    return scene.owned.get();
}

TimesSelection december()
{
    TimesSelection selection;
    selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return selection;
}

QRect placeIn(const QWidget *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

QString describe(const QWidget *window, const QWidget *widget)
{
    const QRect r = placeIn(window, widget);
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What Tab reaches, in the order it reaches it, from the window's start.
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && w->isVisible() && w->isEnabled())
            stops.append(w);
    }
    return stops;
}

// Whether Tab going from a to b goes down, or right along the same row.
bool followsInReadingOrder(const QRect &a, const QRect &b)
{
    const bool sameRow = (b.center().y() >= a.top() && b.center().y() <= a.bottom())
        || (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    if (sameRow)
        return b.left() > a.left();
    return b.top() > a.top();
}

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// The status panels' texts as a reader finds them, going down from the window.
void readStatusPanels(QAccessibleInterface *face, QStringList &read)
{
    if (!face || face->state().invisible)
        return;
    if (face->role() == QAccessible::StatusBar) {
        for (int i = 0; i < face->childCount(); ++i)
            read.append(face->child(i)->text(QAccessible::Name));
        return;
    }
    for (int i = 0; i < face->childCount(); ++i)
        readStatusPanels(face->child(i), read);
}

// What the status bars paint, panel by panel.
QStringList paintedStatusPanels(QWidget *window)
{
    QStringList painted;
    for (auto *bar : window->findChildren<platform::PanelStatusBar *>()) {
        if (!bar->isVisible())
            continue;
        for (int panel = 1; panel <= bar->panelCount(); ++panel)
            painted.append(bar->panelText(panel));
    }
    return painted;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowIsReadAndWalkedInOrder_data();
    void windowIsReadAndWalkedInOrder();
};

void TestAccessibility::windowIsReadAndWalkedInOrder_data()
{
    QTest::addColumn<Opener>("open");
    QTest::newRow("main window") << Opener([](Scene &s) {
        s.loadContext = testing::contextBeforeLoad(s.alarms.env);
        auto form = std::make_unique<TimerForm>(*s.loadContext);
        form->load();
        return own(s, std::move(form));
    });
    QTest::newRow("clients") << Opener(
        [](Scene &s) { return own(s, std::make_unique<Client>(s.context(), s.alarms.link)); });
    QTest::newRow("client details") << Opener([](Scene &s) {
        return own(s, std::make_unique<ClientData>(s.context(), QStringLiteral("Acme")));
    });
    QTest::newRow("employees") << Opener([](Scene &s) {
        return own(s, std::make_unique<EmployeeForm>(s.context(), s.alarms.link));
    });
    QTest::newRow("hours") << Opener([](Scene &s) {
        return own(s, std::make_unique<HoursForm>(s.context(), december(), [](QWidget *) {}));
    });
    QTest::newRow("entry editor") << Opener([](Scene &s) {
        return own(s,
            std::make_unique<EditForm>(
                s.context(), s.entry, [](const std::optional<HoursEntry> &) {}));
    });
    QTest::newRow("report options") << Opener([](Scene &s) {
        return own(s, std::make_unique<ReportOption>(s.context(), s.alarms.link));
    });
    QTest::newRow("report") << Opener([](Scene &s) {
        ReportRequest request;
        request.selection = december();
        auto window = std::make_unique<ReportForm>(s.context(), request);
        // Shown only once styled: the cover over the report is gone then.
        window->show();
        auto *cover = window->findChild<QWidget *>(QStringLiteral("RichTextBox2"));
        if (!QTest::qWaitFor([cover] { return !cover->isVisible(); }))
            qWarning("the report was not styled");
        return own(s, std::move(window));
    });
    QTest::newRow("alarm editor") << Opener(
        [](Scene &s) -> QWidget * { return &s.alarms.openEditor(); });
    QTest::newRow("alarm notice") << Opener([](Scene &s) {
        return own(s, std::make_unique<AlarmMessageForm>(s.alarms.env.sound, s.soundFile));
    });
    QTest::newRow("long task question") << Opener([](Scene &s) {
        const QStringList answers { QStringLiteral("Stop now"), QStringLiteral("Stop at..."),
            QStringLiteral("Keep on") };
        return own(s, std::make_unique<AlarmMessageForm>(s.alarms.env.sound, s.soundFile, answers));
    });
    QTest::newRow("about") << Opener(
        [](Scene &s) { return own(s, std::make_unique<AboutForm>()); });
    QTest::newRow("import progress") << Opener([](Scene &s) -> QWidget * {
        s.owned = std::make_unique<QWidget>();
        s.progress = std::make_unique<ImportProgressDialog>(s.owned.get());
        s.progress->show(QStringLiteral("Times"), 0, 2 * kImportBatchRows);
        return s.owned->findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
    });
    QTest::newRow("help viewer") << Opener(
        [](Scene &s) { return own(s, std::make_unique<HelpViewer>()); });
}

void TestAccessibility::windowIsReadAndWalkedInOrder()
{
    QFETCH(Opener, open);
    Scene scene;
    QWidget *window = open(scene);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QList<QWidget *> stops = tabStops(window);
    QVERIFY(!stops.isEmpty());
    for (QWidget *stop : stops) {
        if (spokenName(stop).isEmpty())
            QFAIL(qPrintable(QStringLiteral("no name for ") + describe(window, stop)));
    }
    // A button is told from the window's others by its name alone (an arrow
    // read only as "Up" is not).
    QSet<QString> buttonNames;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        const QString name = spokenName(button);
        if (name.isEmpty())
            QFAIL(qPrintable(QStringLiteral("no name for ") + describe(window, button)));
        if (buttonNames.contains(name))
            QFAIL(qPrintable(QStringLiteral("a second button named %1: %2")
                                 .arg(name, describe(window, button))));
        buttonNames.insert(name);
    }
    QStringList read;
    readStatusPanels(QAccessible::queryAccessibleInterface(window), read);
    QCOMPARE(read, paintedStatusPanels(window));
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (!followsInReadingOrder(placeIn(window, stops[i - 1]), placeIn(window, stops[i])))
            QFAIL(qPrintable(QStringLiteral("Tab goes from %1 back to %2")
                                 .arg(describe(window, stops[i - 1]), describe(window, stops[i]))));
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
