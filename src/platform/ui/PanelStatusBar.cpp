#include "platform/ui/PanelStatusBar.h"

#include "platform/Clock.h"
#include "platform/ui/Window.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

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
    default:
        return 0;
    }
}
} // namespace

PanelStatusBar::PanelStatusBar(const Clock &clock, QVector<Panel> panels, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_panels(std::move(panels))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setMouseTracking(true);
    setFixedHeight(twipsToPixelsY(kBarHeightTwips));
    setFont(designFont(FontFace::SansSerif, 8.25));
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

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    if (panel < 1 || panel > m_panels.size() || m_panels[panel - 1].text == text)
        return;
    m_panels[panel - 1].text = text;
    update();
}

void PanelStatusBar::refreshClock()
{
    const QDateTime now = m_clock.now();
    const QLocale locale;
    for (Panel &panel : m_panels) {
        if (panel.kind == Kind::Time)
            panel.text = locale.toString(now.time(), QLocale::ShortFormat);
        else if (panel.kind == Kind::Date)
            panel.text = locale.toString(now.date(), QLocale::ShortFormat);
    }
    update();
}

int PanelStatusBar::fixedWidth(const Panel &panel) const
{
    const int designed = twipsToPixelsX(panel.widthTwips);
    // The clock panels show the desktop's own formats, which may be wider than designed.
    if (panel.kind == Kind::Text)
        return designed;
    return std::max(designed, fontMetrics().horizontalAdvance(panel.text) + 8);
}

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
