#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace platform {

// Menus and items by the object names the rest of the program finds them by.
// A menu title's access key (Alt+E for "&Edit") opens its menu at the first
// press, also where a button of the window has the same letter ("&Employees"):
// one press does one thing, as on a desktop.
QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *objectName);
QAction *addMenuItem(QMenu *menu, const QString &caption, const char *objectName,
    const QKeySequence &shortcut, const std::function<void()> &run);

} // namespace platform
