#include "platform/ui/MenuShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace tempolog {
namespace {

// A box that claims a key (through ShortcutOverride) keeps it from the
// menus; this filter withdraws the claim for the window's menu shortcuts.
class MenuShortcutFilter : public QObject {
public:
    explicit MenuShortcutFilter(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : m_window->findChildren<QAction *>()) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void giveMenuShortcutsPrecedence(QWidget *window)
{
    auto *filter = new MenuShortcutFilter(window);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(filter);
}

} // namespace tempolog
