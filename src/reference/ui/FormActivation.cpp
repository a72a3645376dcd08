#include "reference/ui/FormActivation.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tempolog {

FormActivation::FormActivation(QWidget *window, std::function<void()> activated)
    : QObject(window), m_window(window), m_activated(std::move(activated))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &FormActivation::focusWindowChanged);
}

bool FormActivation::isMessageBox(const QWindow *window)
{
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return qobject_cast<const QMessageBox *>(widget) ||
                   qobject_cast<const QInputDialog *>(widget) ||
                   qobject_cast<const QFileDialog *>(widget);
    }
    return false;
}

void FormActivation::focusWindowChanged(QWindow *now)
{
    // No focus window: another program has it, or it passes between two of
    // ours. Menus and tooltips come and go without leaving the window.
    if (!now || now->type() == Qt::Popup || now->type() == Qt::ToolTip)
        return;
    if (now != m_window->windowHandle()) {
        m_leftForProgramWindow = !isMessageBox(now);
        return;
    }
    const bool activation = !m_wasActive || m_leftForProgramWindow;
    m_wasActive = true;
    m_leftForProgramWindow = false;
    if (activation)
        // After the activation itself, so the step's own boxes find the window settled.
        QTimer::singleShot(0, m_window, m_activated);
}

} // namespace tempolog
