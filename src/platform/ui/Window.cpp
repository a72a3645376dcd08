#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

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

int twipsToPixelsX(int twips) { return int(std::lround(twips * dpiX() / kTwipsPerInch)); }
int twipsToPixelsY(int twips) { return int(std::lround(twips * dpiY() / kTwipsPerInch)); }
int pixelsToTwipsX(int pixels) { return int(std::lround(pixels * kTwipsPerInch / dpiX())); }
int pixelsToTwipsY(int pixels) { return int(std::lround(pixels * kTwipsPerInch / dpiY())); }
int twipsPerPixelX() { return int(std::lround(kTwipsPerInch / dpiX())); }
int twipsPerPixelY() { return int(std::lround(kTwipsPerInch / dpiY())); }

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixelsX(width), twipsToPixelsY(height));
}

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void centerForm(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.left() + (area.width() - outer.width()) / 2,
                 area.top() + (area.height() - outer.height()) / 2);
}

void setTopmost(QWidget *window, bool topmost)
{
    if (isTopmost(window) == topmost)
        return;
    const bool wasVisible = window->isVisible();
    const QPoint position = window->pos();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Changing a window flag hides the window; show it again where it was.
    if (wasVisible) {
        window->move(position);
        window->show();
    }
}

bool isTopmost(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void paintColour(QWidget *widget, const QColor &colour, QPalette::ColorRole role)
{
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
    case FontFace::SansSerif: family = QStringLiteral("Liberation Sans"); break;
    case FontFace::Serif: family = QStringLiteral("Liberation Serif"); break;
    case FontFace::Monospace: family = QStringLiteral("Liberation Mono"); break;
    }
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
