/*
 * Builds the menu bar and the standard File and Edit menus of a dialog. The bar comes first, menus
 * are added to it, and items are added to a menu with an object name, a shortcut and the function
 * they run. addFileMenu and addEditMenu are fixed sequences of those steps and hand the created
 * objects back through their reference parameters.
 */
#include "reference/ui/DialogMenus.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

namespace tempolog {

QMenuBar *addMenuBar(QWidget *dialog)
{
    auto *bar = new QMenuBar(dialog);
    // The dialog must already have its layout, which is used here without a check.
    dialog->layout()->setMenuBar(bar);
    return bar;
}

QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *objectName)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

QAction *addMenuItem(QMenu *menu, const QString &caption, const char *objectName,
                     const QKeySequence &shortcut, const std::function<void()> &run)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(objectName));
    item->setShortcut(shortcut);
    // The menu is the context object, so the connection ends with it; whatever `run` captures must
    // live that long.
    QObject::connect(item, &QAction::triggered, menu, run);
    return item;
}

void addFileMenu(QMenuBar *bar, QMenu *&fileMenu, QAction *&fileClose,
                 const std::function<void()> &close)
{
    fileMenu = addMenu(bar, QObject::tr("&File"), "FileMenu");
    fileClose = addMenuItem(fileMenu, QObject::tr("&Close"), "FileClose",
                            QKeySequence(Qt::CTRL | Qt::Key_F4), close);
}

void addEditMenu(QMenuBar *bar, QMenu *&editMenu, QAction *&editDelete, QAction *&editFind,
                 const std::function<void()> &deleteRecord, const std::function<void()> &find)
{
    editMenu = addMenu(bar, QObject::tr("&Edit"), "EditMenu");
    editDelete = addMenuItem(editMenu, QObject::tr("&Delete"), "EditDelete",
                             QKeySequence(Qt::CTRL | Qt::Key_D), deleteRecord);
    editFind = addMenuItem(editMenu, QObject::tr("&Find"), "EditFind",
                           QKeySequence(Qt::CTRL | Qt::Key_F), find);
}

} // namespace tempolog
