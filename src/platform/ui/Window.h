#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Placement in the units the windows are designed in: twips, 1440 to the inch
// at the screen's logical DPI.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);
// Screen twips per pixel, across and down.
int twipsPerPixelX();
int twipsPerPixelY();
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

// Places a widget at a twip rectangle inside its parent.
void placeTwips(QWidget *widget, int left, int top, int width, int height);

// Centres a window's outer frame on its screen (halves kept). Before the
// window is shown its frame is not known yet: it is centred again once the
// window system has put the frame around it.
void centerForm(QWidget *window);
// The same over another window's frame (on the screen when there is none).
void centerOver(QWidget *window, const QWidget *over);

// Keeps the window above all others, or stops doing so, without moving it.
// A window already on screen keeps its native window (where the platform can
// change the flag in place): re-creating it would hide and show it, and the
// program would have no active window for a moment.
void setTopmost(QWidget *window, bool topmost);
bool isTopmost(const QWidget *window);

// Gives a widget one colour of its palette (the background by default),
// painted even where the style would leave it transparent.
void paintColour(
    QWidget *widget, const QColor &colour, QPalette::ColorRole role = QPalette::Window);

enum class FontFace { SansSerif, Serif, Monospace };
// "MS Sans Serif", "Times New Roman" and "Courier New" map to the installed
// Liberation metric twins.
QFont designFont(FontFace face, double pointSize, bool bold = false);

} // namespace platform
