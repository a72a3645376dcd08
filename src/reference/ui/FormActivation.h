#pragma once

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

namespace tempolog {

// Runs a window's activation step the first time the window becomes active
// and again whenever it comes back to the front after another of the
// program's windows (the About window, the help viewer). Coming back from a
// message or input box, a menu, or another program is no activation: a step
// that itself shows a message would otherwise run again as soon as the
// message is closed.
class FormActivation : public QObject {
    Q_OBJECT
public:
    FormActivation(QWidget *window, std::function<void()> activated);

private:
    void focusWindowChanged(QWindow *now);
    static bool isMessageBox(const QWindow *window);

    QWidget *m_window;
    std::function<void()> m_activated;
    bool m_wasActive = false;
    // Where the focus went when it last left the window: whether that was
    // another of the program's windows (judged then: it may be gone when the
    // focus comes back).
    bool m_leftForProgramWindow = false;
};

} // namespace tempolog
