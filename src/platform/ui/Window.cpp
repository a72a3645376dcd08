/*
 * Converts between twips and pixels, centres windows, keeps them on top, and sets colours and
 * fonts. Conversions use the primary screen's logical dpi, or 96 without a screen. Centring is
 * done at once with the size known so far; if the frame isn't known yet, an event filter owned by
 * the window repeats it when it is.
 */
#include "platform/ui/Window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <functional>

namespace platform {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double dpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

int twipsToPixelsX(int twips)
{
    // Rounds to the nearest pixel, so a round trip may not return the same number: at 96 dpi 100
    // twips become 7 pixels, and those 105 twips.
    return int(std::lround(twips * dpiX() / kTwipsPerInch));
}
int twipsToPixelsY(int twips)
{
    return int(std::lround(twips * dpiY() / kTwipsPerInch));
}
int pixelsToTwipsX(int pixels)
{
    return int(std::lround(pixels * kTwipsPerInch / dpiX()));
}
int pixelsToTwipsY(int pixels)
{
    return int(std::lround(pixels * kTwipsPerInch / dpiY()));
}
int twipsPerPixelX()
{
    // Whole twips only: exactly 15 at 96 dpi, but 13 for 13.09 at 110 dpi, so multiplying by it
    // can drift from pixelsToTwipsX.
    return int(std::lround(kTwipsPerInch / dpiX()));
}
int twipsPerPixelY()
{
    return int(std::lround(kTwipsPerInch / dpiY()));
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Position and size are rounded apart: at 96 dpi left 100 and width 100 end at pixel 7 + 7 =
    // 14, while 200 twips alone make 13.
    return QRect(
        twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixelsX(width), twipsToPixelsY(height));
}

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

namespace {

QRect screenArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The whole screen, including any part a desktop panel covers.
    return screen ? screen->geometry() : QRect();
}

void placeCentred(QWidget *window, const QRect &area)
{
    if (area.isEmpty())
        return;
    // move() places the frame's corner, so the outer size is the one to centre: 800 x 600 on 1920
    // x 1080 goes to 560, 240.
    const QSize outer = window->frameGeometry().size();
    window->move(area.left() + (area.width() - outer.width()) / 2,
        area.top() + (area.height() - outer.height()) / 2);
}

// Until the window system has framed the window, its outer size is its inner one.
bool frameKnown(const QWidget *window)
{
    return window->isVisible() && window->frameGeometry() != window->geometry();
}

// Centres the window once more when its frame becomes known, then goes.
class CentreWhenFramed final : public QObject {
public:
    static inline const QString kName = QStringLiteral("CentreWhenFramed");

    CentreWhenFramed(QWidget *window, std::function<QRect()> area)
        : QObject(window)
        , m_window(window)
        , m_area(std::move(area))
    {
        setObjectName(kName);
        window->installEventFilter(this);
    }
    void setArea(std::function<QRect()> area) { m_area = std::move(area); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            && frameKnown(m_window)) {
            // Must go before placeCentred, whose move would send a Move event back into this
            // filter.
            m_window->removeEventFilter(this);
            // deleteLater leaves the object a child of the window for a while; without its name
            // centreIn can't find it and hand it a new area.
            setObjectName(QString()); // a later centring starts afresh
            placeCentred(m_window, m_area());
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<QRect()> m_area;
};

void centreIn(QWidget *window, const std::function<QRect()> &area)
{
    placeCentred(window, area());
    if (frameKnown(window))
        return;
    // One pending centring per window (a class without Q_OBJECT is found by name).
    if (QObject *pending
        = window->findChild<QObject *>(CentreWhenFramed::kName, Qt::FindDirectChildrenOnly))
        static_cast<CentreWhenFramed *>(pending)->setArea(area);
    else
        new CentreWhenFramed(window, area);
}

} // namespace

void centerForm(QWidget *window)
{
    centreIn(window, [window] { return screenArea(window); });
}

void centerOver(QWidget *window, const QWidget *over)
{
    // The area may be worked out later, when the other window is already gone or hidden; the
    // screen is used then.
    const QPointer<const QWidget> target(over);
    centreIn(window, [window, target] {
        return target && target->isVisible() ? target->frameGeometry() : screenArea(window);
    });
}

void setTopmost(QWidget *window, bool topmost)
{
    if (isTopmost(window) == topmost)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    QWindow *native = window->windowHandle();
    if (!native) {
        window->setWindowFlags(flags); // nothing on screen yet to re-create
        return;
    }
    // setWindowFlags would hide a window already shown. This only records the flags in the widget,
    // and the native window gets them directly below.
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
}

bool isTopmost(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void paintColour(QWidget *widget, const QColor &colour, QPalette::ColorRole role)
{
    // Without this a child widget doesn't fill its own background, and the Window colour wouldn't
    // show.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

QFont designFont(FontFace face, double pointSize, bool bold)
{
    QString family;
    switch (face) {
    case FontFace::SansSerif:
        family = QStringLiteral("Liberation Sans");
        break;
    case FontFace::Serif:
        family = QStringLiteral("Liberation Serif");
        break;
    case FontFace::Monospace:
        family = QStringLiteral("Liberation Mono");
        break;
    }
    QFont font(family);
    // The fractional setter, because sizes such as 8.25 don't fit setPointSize's int.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
