/*
 * Builds the Help menu and routes its two actions through showHelp and showAbout, so a direct call
 * opens the same windows as the menu.
 */
#include "app/ui/HelpMenu.h"

#include "app/ui/AboutForm.h"
#include "app/ui/HelpViewer.h"

#include <QAction>
#include <QMenuBar>

namespace tempolog {

void addHelpMenu(QMenuBar *menuBar, AppContext &, QWidget *owner, const char *aboutObjectName,
                 const char *page)
{
    QMenu *menu = menuBar->addMenu(QObject::tr("&Help"));
    menu->setObjectName(QStringLiteral("HelpMenu"));
    QAction *help = menu->addAction(QObject::tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenuItem"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // With owner as the context object, the connection ends when the owner is destroyed. The page
    // pointer is captured, not its text, so the string must outlive the menu, as a literal does.
    QObject::connect(help, &QAction::triggered, owner, [owner, page] { showHelp(owner, page); });
    QAction *about = menu->addAction(QObject::tr("&About Tempolog..."));
    about->setObjectName(QString::fromLatin1(aboutObjectName));
    QObject::connect(about, &QAction::triggered, owner, [owner] { showAbout(owner); });
}

void showHelp(QWidget *owner, const char *page)
{
    HelpViewer::open(owner, page ? QString::fromLatin1(page) : QString());
}

void showAbout(QWidget *owner)
{
    // Can live on the stack because exec() returns only once the form is closed.
    AboutForm about(owner);
    about.exec();
}

} // namespace tempolog
