#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

// A vertical pair of arrow buttons with no value of its own: the window
// decides what a step up or down does.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

    // The arrows, for tests and for the hints.
    QToolButton *upArrow() const { return m_up; }
    QToolButton *downArrow() const { return m_down; }

Q_SIGNALS:
    void steppedUp();
    void steppedDown();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace platform
