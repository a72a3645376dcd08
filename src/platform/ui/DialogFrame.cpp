/*
 * Builds the shared parts of a dialog: its layout, its menu bar and the File and Edit menus.
 * addSurface must run first, since addMenuBar hangs the bar on the layout made there. The menu
 * functions hand the new menus and actions back through reference parameters.
 */
#include "platform/ui/DialogFrame.h"

#include "platform/ui/Menus.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace tempolog {

using platform::addMenu;
using platform::addMenuItem;

QWidget *addSurface(QWidget *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *surface = new QWidget(dialog);
    surface->setObjectName(QStringLiteral("Surface"));
    // The stretch of 1 gives the surface the spare height, ahead of anything added below it
    // without a stretch.
    layout->addWidget(surface, 1);
    return surface;
}

QMenuBar *addMenuBar(QWidget *dialog)
{
    auto *bar = new QMenuBar(dialog);
    // The layout keeps the menu bar above its contents, so it is not added as an item.
    dialog->layout()->setMenuBar(bar);
    return bar;
}

void addFileMenu(
    QMenuBar *bar, QMenu *&fileMenu, QAction *&fileClose, const std::function<void()> &close)
{
    fileMenu = addMenu(bar, QObject::tr("&File"), "FileMenu");
    fileClose = addMenuItem(
        fileMenu, QObject::tr("&Close"), "FileClose", QKeySequence(Qt::CTRL | Qt::Key_F4), close);
}

// Both callbacks are copied into the connections, so the caller may pass temporaries, but whatever
// they capture must live as long as the menu.
void addEditMenu(QMenuBar *bar, QMenu *&editMenu, QAction *&editDelete, QAction *&editFind,
    const std::function<void()> &deleteRecord, const std::function<void()> &find)
{
    editMenu = addMenu(bar, QObject::tr("&Edit"), "EditMenu");
    editDelete = addMenuItem(editMenu, QObject::tr("&Delete"), "EditDelete",
        QKeySequence(Qt::CTRL | Qt::Key_D), deleteRecord);
    editFind = addMenuItem(
        editMenu, QObject::tr("&Find"), "EditFind", QKeySequence(Qt::CTRL | Qt::Key_F), find);
}

} // namespace tempolog
