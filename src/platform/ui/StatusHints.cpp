#include "platform/ui/StatusHints.h"

#include "platform/ui/PanelStatusBar.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform {

StatusHints::StatusHints(PanelStatusBar *bar, QWidget *surface)
    : QObject(surface)
    , m_bar(bar)
    , m_surface(surface)
{
    watch(surface);
}

void StatusHints::watch(QWidget *widget)
{
    // Without tracking, moves would arrive only while a button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void StatusHints::show(QWidget *control, const QString &hint)
{
    watch(control);
    m_hints.insert(control, hint);
    control->setAccessibleDescription(hint); // read out as the pointer's hint is shown
    // The pointer's events go to the innermost widget, so each part needs its own entry. Parts
    // created after this call have none: call show once the control is complete, or again, which
    // replaces the hint.
    for (QWidget *part : control->findChildren<QWidget *>()) {
        watch(part);
        m_hints.insert(part, hint);
    }
}

void StatusHints::setStanding(const QString &hint)
{
    // A control's hint under the pointer stays until the pointer leaves it.
    const QString shown = m_bar->panelText(1);
    if (shown.isEmpty() || shown == m_standing)
        m_bar->setPanelText(1, hint);
    m_standing = hint;
}

bool StatusHints::eventFilter(QObject *watched, QEvent *event)
{
    const bool moved = event->type() == QEvent::MouseMove;
    if (moved || event->type() == QEvent::Enter) {
        if (const auto hint = m_hints.constFind(watched); hint != m_hints.constEnd())
            m_bar->setPanelText(1, hint->isEmpty() ? m_standing : *hint);
        // Moves over the controls reach the surface too; only its free part empties the hint.
        else if (moved && watched == m_surface
            && !m_surface->childAt(static_cast<QMouseEvent *>(event)->position().toPoint())
            && (m_kept.isEmpty() || m_bar->panelText(1) != m_kept))
            m_bar->setPanelText(1, m_standing);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
