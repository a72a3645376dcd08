#include "platform/ui/Menus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace platform {
namespace {

// Two holders of one access key make it ambiguous: the first press only
// moves the focus between them. Before the key is looked up (the override
// request to the focused control), a button that shares a menu title's key
// gives it up, so the menu bar alone holds it and opens the menu.
class MenuTitleKeys final : public QObject {
public:
    static inline const QString kName = QStringLiteral("MenuTitleKeys");

    explicit MenuTitleKeys(QMenuBar *bar)
        : QObject(bar)
        , m_bar(bar)
    {
        setObjectName(kName);
        qApp->installEventFilter(this); // the focus may be on any control of the window
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_bar->window())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() != Qt::AltModifier)
            return false;
        const QKeySequence pressed(key->keyCombination());
        if (!isMenuTitleKey(pressed))
            return false;
        for (QAbstractButton *button : m_bar->window()->findChildren<QAbstractButton *>())
            if (button->shortcut() == pressed)
                button->setShortcut(QKeySequence());
        return false;
    }

private:
    bool isMenuTitleKey(const QKeySequence &pressed) const
    {
        for (const QAction *title : m_bar->actions())
            if (title->isVisible() && title->isEnabled()
                && QKeySequence::mnemonic(title->text()) == pressed)
                return true;
        return false;
    }

    QMenuBar *m_bar;
};

} // namespace

QMenu *addMenu(QMenuBar *bar, const QString &caption, const char *objectName)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(objectName));
    if (!bar->findChild<QObject *>(MenuTitleKeys::kName, Qt::FindDirectChildrenOnly))
        new MenuTitleKeys(bar);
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
