/*
 * Draws a status bar from a list of panels numbered from 1, reports the mouse over it and presents
 * the panels to screen readers. A one-second timer runs refreshClock, which writes the time and
 * date texts; other texts come in through setPanelText. Both repaint and announce only when a text
 * really changes. No geometry is stored: panelRect works it out afresh from the bar's width, the
 * font and the current texts. Painting, hit testing and the accessible rectangles go through it,
 * so they agree on where a panel is.
 */
#include "platform/ui/PanelStatusBar.h"

#include "common/Formats.h"
#include "platform/Clock.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <vector>

namespace platform {
namespace {
constexpr int kBarHeightTwips = 300;
constexpr int kGapPixels = 2;

int buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    // Other buttons, such as a mouse's back button, are still reported by the pressed signal, with
    // number 0.
    default:
        return 0;
    }
}

// One panel as a screen reader sees it: a static text read by the panel's text.
class PanelAccessible final : public QAccessibleInterface {
public:
    PanelAccessible(PanelStatusBar *bar, int panel)
        : m_bar(bar)
        , m_panel(panel)
    {
    }
    bool isValid() const override { return m_bar && m_panel <= m_bar->panelCount(); }
    // A panel is no QObject, so Qt can't look its interface up by object; BarAccessible::child
    // registers it under an id instead.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_bar ? m_bar->panelText(m_panel) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_bar)
            return {};
        const QRect r = m_bar->panelRect(m_panel);
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_bar || !m_bar->isVisible();
        return state;
    }

private:
    // Turns null when the bar is destroyed, so an interface still held elsewhere reports itself
    // invalid instead of following a dangling pointer.
    QPointer<PanelStatusBar> m_bar;
    int m_panel;
};

// The bar as a status bar whose children are its panels. The panels'
// interfaces are made when first asked for and go with the bar's.
class BarAccessible final : public QAccessibleWidget {
public:
    explicit BarAccessible(PanelStatusBar *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
        , m_ids(std::size_t(bar->panelCount()), 0)
    {
    }
    ~BarAccessible() override
    {
        // QAccessible keeps registered interfaces until told otherwise, so the bar's must be given
        // back here; id 0 marks a panel never asked for.
        for (QAccessible::Id id : m_ids) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }
    int childCount() const override { return int(m_ids.size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Indexes count from 0 and panels from 1. The id is kept so that a panel has one interface
        // for the bar's life, which indexOfChild relies on when it compares pointers.
        QAccessible::Id &id = m_ids[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new PanelAccessible(bar(), index + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (m_ids[std::size_t(i)]
                && QAccessible::accessibleInterface(m_ids[std::size_t(i)]) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int panel = bar()->panelAt(bar()->mapFromGlobal(QPoint(x, y)));
        return panel ? child(panel - 1) : nullptr;
    }

private:
    PanelStatusBar *bar() const { return static_cast<PanelStatusBar *>(widget()); }
    // One id per panel, filled in by the const child(), hence mutable.
    mutable std::vector<QAccessible::Id> m_ids;
};

QAccessibleInterface *barAccessible(const QString &, QObject *object)
{
    // Qt offers the factory objects of other classes too; nullptr leaves those to the other
    // factories.
    auto *bar = qobject_cast<PanelStatusBar *>(object);
    return bar ? new BarAccessible(bar) : nullptr;
}

// A reader that shows the panel again hears its new text.
void announcePanel(PanelStatusBar *bar, int panel)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(bar, QAccessible::NameChanged);
    // With the child index set, Qt resolves the event to the panel's interface through
    // BarAccessible::child, not to the bar's own.
    event.setChild(panel - 1);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// The clock is held by reference and read at every tick, so it must outlive the bar.
PanelStatusBar::PanelStatusBar(const Clock &clock, QVector<Panel> panels, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_panels(std::move(panels))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setMouseTracking(true);
    setFixedHeight(twipsToPixelsY(kBarHeightTwips));
    setFont(designFont(FontFace::SansSerif, 8.25));
    // The static's initialiser runs once in the program, so the factory is installed with the
    // first bar and not again for later ones.
    static const bool readable = (QAccessible::installFactory(barAccessible), true);
    Q_UNUSED(readable);
    // Fills the time and date at once; the timer's first tick comes only a second later.
    refreshClock();
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &PanelStatusBar::refreshClock);
    m_tick.start();
}

PanelStatusBar *PanelStatusBar::withHintsTimeAndDate(const Clock &clock, QWidget *parent)
{
    return new PanelStatusBar(clock,
        { Panel { Kind::Text, 2700, true, Qt::AlignLeft, QString() },
            Panel { Kind::Time, 900, false, Qt::AlignHCenter, QString() },
            Panel { Kind::Date, 900, false, Qt::AlignHCenter, QString() } },
        parent);
}

QString PanelStatusBar::panelText(int panel) const
{
    if (panel < 1 || panel > m_panels.size())
        return {};
    return m_panels[panel - 1].text;
}

// An unknown panel number or an unchanged text does nothing. Text written to a time or date panel
// lasts only until the next tick, when refreshClock puts the clock's text back.
void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    if (panel < 1 || panel > m_panels.size() || m_panels[panel - 1].text == text)
        return;
    m_panels[panel - 1].text = text;
    update();
    announcePanel(this, panel);
}

void PanelStatusBar::refreshClock()
{
    const QDateTime now = m_clock.now();
    const QLocale locale;
    for (int i = 0; i < m_panels.size(); ++i) {
        Panel &panel = m_panels[i];
        QString shown = panel.text;
        if (panel.kind == Kind::Time)
            shown = locale.toString(now.time(), QLocale::ShortFormat);
        else if (panel.kind == Kind::Date)
            shown = tempolog::formats::shownDate(now.date());
        // Runs every second, but a short time format without seconds changes once a minute; the
        // test spares the repaints and announcements in between.
        if (shown != panel.text) {
            panel.text = shown;
            update();
            announcePanel(this, i + 1);
        }
    }
}

int PanelStatusBar::fixedWidth(const Panel &panel) const
{
    const int designed = twipsToPixelsX(panel.widthTwips);
    // The clock panels show the desktop's own formats, which may be wider than designed.
    if (panel.kind == Kind::Text)
        return designed;
    // Painting takes 3 pixels off each side of the text (1 outside the frame, 2 inside), so 8
    // leaves 2 to spare. A text 70 pixels wide gets 78 even where the design says 60.
    return std::max(designed, fontMetrics().horizontalAdvance(panel.text) + 8);
}

// Walks the panels from the left, adding up widths until the wanted one. At 96 dpi a 400-pixel bar
// of withHintsTimeAndDate has 60 + 60 fixed, so the hints get 280, the time starts at 280 and the
// date at 340.
QRect PanelStatusBar::panelRect(int panel) const
{
    if (panel < 1 || panel > m_panels.size())
        return {};
    int fixed = 0;
    for (const Panel &p : m_panels)
        fixed += p.stretch ? 0 : fixedWidth(p);
    int x = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const Panel &p = m_panels[i];
        int w = fixedWidth(p);
        // The stretch panel doesn't shrink below its design: in a 250-pixel bar the spare 130
        // loses to 180, and the date's panel runs past the right edge.
        if (p.stretch)
            w = std::max(w, width() - fixed);
        if (i == panel - 1)
            return QRect(x, 0, w, height());
        x += w;
    }
    return {};
}

int PanelStatusBar::panelAt(const QPoint &pixel) const
{
    for (int i = 1; i <= m_panels.size(); ++i)
        if (panelRect(i).contains(pixel))
            return i;
    return 0;
}

// Uses designed widths only, with the stretch panel at its least: 180 + 60 + 60 = 300 pixels for
// the standard bar at 96 dpi.
QSize PanelStatusBar::sizeHint() const
{
    int w = 0;
    for (const Panel &p : m_panels)
        w += twipsToPixelsX(p.widthTwips);
    return QSize(w, twipsToPixelsY(kBarHeightTwips));
}

void PanelStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 1; i <= m_panels.size(); ++i) {
        const QRect r = panelRect(i).adjusted(kGapPixels / 2, kGapPixels, -kGapPixels / 2, -1);
        painter.setPen(palette().color(QPalette::Mid));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // shrunk to stay inside r.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(2, 0, -2, 0), int(m_panels[i - 1].alignment | Qt::AlignVCenter),
            m_panels[i - 1].text);
    }
}

void PanelStatusBar::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_pressedPanel = panelAt(p);
    Q_EMIT pressed(buttonNumber(event->button()), pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
}

void PanelStatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    const int panel = panelAt(event->position().toPoint());
    // A click needs press and release on the same panel, with whichever button. The release that
    // ends a double click finds 0 here, since mouseDoubleClickEvent records no panel, so a double
    // click gives one panelClicked.
    if (panel != 0 && panel == m_pressedPanel)
        Q_EMIT panelClicked(panel);
    m_pressedPanel = 0;
}

// A double click on a panel does nothing; it is not taken for a second press.
void PanelStatusBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void PanelStatusBar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Q_EMIT mouseMovedTwips(pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
}

} // namespace platform
