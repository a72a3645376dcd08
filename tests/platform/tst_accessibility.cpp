// Every window read by a screen reader and walked by Tab: each control the
// keyboard reaches has a name, every button has one, Tab goes row by row,
// top to bottom and left to right, and each status panel is read by its text.
#include "platform/EveryWindow.h"
#include "platform/ui/PanelStatusBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTest>

using namespace tempolog;

namespace {

// Controls sit in different containers, so their own positions cannot be compared; this maps each
// one to the window's coordinates.
QRect placeIn(const QWidget *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Names a control in a failure message: a QPushButton called Save could read "Save (QPushButton)
// at 10,20 80x24".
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
    // The focus chain is a ring, so the walk ends when it comes round to the window it started
    // from.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // The chain also holds widgets Tab passes over. Those of another top-level window are left
        // out, and so is a widget with a focus proxy, since focus given to it lands on the proxy.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && w->isVisible() && w->isEnabled())
            stops.append(w);
    }
    return stops;
}

// Whether Tab going from a to b goes down, or right along the same row.
bool followsInReadingOrder(const QRect &a, const QRect &b)
{
    // Two controls share a row when the centre of either lies within the other's height, so uneven
    // heights do not split a row. A box from y 10 to 29 beside a button from 5 to 34 has the
    // button's centre, 19, inside it: same row, although the tops differ.
    const bool sameRow = (b.center().y() >= a.top() && b.center().y() <= a.bottom())
        || (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    if (sameRow)
        return b.left() > a.left();
    // On different rows the left edges do not matter, so Tab may jump back to the left margin.
    return b.top() > a.top();
}

// A widget without an accessible interface and one whose name is only blanks both give an empty
// string, which the test takes as no name.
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
    testing::addEveryWindow();
}

void TestAccessibility::windowIsReadAndWalkedInOrder()
{
    QFETCH(testing::Opener, open);
    testing::Scene scene;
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
