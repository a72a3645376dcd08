#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace platform {

// Menus and items by the object names the rest of the program finds them by.
QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *objectName);
QAction *addMenuItem(QMenu *menu, const QString &caption, const char *objectName,
                     const QKeySequence &shortcut, const std::function<void()> &run);

} // namespace platform
