/*
 * Connects the Help menu and F1 to the manual viewer and the About box. The menu items and the
 * bare F1 action both end in showHelp, while showAbout builds a new box for each call from the
 * context as it is then.
 */
#include "shell/ui/HelpMenu.h"

#include "platform/ui/Menus.h"
#include "shell/AppContext.h"
#include "shell/DataInUse.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/HelpViewer.h"

#include <QAction>
#include <QMenuBar>

namespace tempolog {

void addHelpMenu(QMenuBar *menuBar, QWidget *owner, const AppContext &context, const char *page,
    const char *aboutObjectName)
{
    QMenu *menu = platform::addMenu(menuBar, QObject::tr("&Help"), "HelpMenu");
    // The page pointer is kept, not its text, so it must outlive the menu; a string literal does.
    platform::addMenuItem(menu, QObject::tr("&Help"), "HelpMenuItem", QKeySequence(Qt::Key_F1),
        [owner, page] { showHelp(owner, page); });
    // The context is held by reference and must outlive the menu item.
    platform::addMenuItem(menu, QObject::tr("&About Tempolog..."), aboutObjectName, QKeySequence(),
        [owner, &context] { showAbout(owner, context); });
}

void addHelpKey(QWidget *window, const char *page)
{
    auto *action = new QAction(window);
    action->setObjectName(QStringLiteral("HelpKey"));
    action->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(
        action, &QAction::triggered, window, [window, page] { showHelp(window, page); });
    // The shortcut works only once the action is added to a widget; being its child is not enough.
    window->addAction(action);
}

void showHelp(QWidget *owner, const char *page)
{
    // A null page becomes an empty string, which opens the contents.
    HelpViewer::open(owner, page ? QString::fromLatin1(page) : QString());
}

void showAbout(QWidget *owner, const AppContext &context)
{
    AboutForm about(owner);
    about.showDataInUse(dataInUse(context));
    // The program's own idle source, which has looked for the desktop's
    // already: a fresh one would ask every desktop service again.
    platform::IdleSource *idle = context.services.idle;
    if (!idle || !idle->idleMs())
        about.addNote(
            QObject::tr("Time away is not watched: the desktop does not tell its idle time."));
    about.exec();
}

} // namespace tempolog
