#include "platform/ui/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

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
    QObject::connect(item, &QAction::triggered, menu, run);
    return item;
}

} // namespace platform
