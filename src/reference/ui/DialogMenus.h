#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tempolog {

// Menus of the reference windows: dialogs laid out by a box layout, whose
// menu bar sits above the surface.
QMenuBar *addMenuBar(QWidget *dialog);
QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *objectName);
QAction *addMenuItem(QMenu *menu, const QString &caption, const char *objectName,
                     const QKeySequence &shortcut, const std::function<void()> &run);
// "&File" with "&Close" (Ctrl+F4), which runs `close`.
void addFileMenu(QMenuBar *bar, QMenu *&fileMenu, QAction *&fileClose,
                 const std::function<void()> &close);
// "&Edit" with "&Delete" (Ctrl+D) and "&Find" (Ctrl+F).
void addEditMenu(QMenuBar *bar, QMenu *&editMenu, QAction *&editDelete, QAction *&editFind,
                 const std::function<void()> &deleteRecord, const std::function<void()> &find);

} // namespace tempolog
