/*
 * Watches the window's events and queues the step with a zero timer for each one the filter
 * counts. The window is the timer's context, so a step still queued when it is destroyed never
 * runs.
 */
#include "platform/ui/ActivationStep.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace platform {

ActivationStep::ActivationStep(
    ActivationFilter &filter, QWidget &window, std::function<void()> step)
    : m_filter(filter)
    , m_window(window)
    , m_step(std::move(step))
{
    window.installEventFilter(this);
}

bool ActivationStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && m_filter.isActivation(*event, QApplication::activeWindow()))
        QTimer::singleShot(0, &m_window, m_step);
    return false; // the window handles the event as ever
}

} // namespace platform
