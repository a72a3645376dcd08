#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

// A pair of arrows, up above down, beside a box whose value they step.
// Holding an arrow repeats its step, as a keyboard key repeats.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget *parent = nullptr);

    QToolButton *upArrow() const { return m_up; }
    QToolButton *downArrow() const { return m_down; }

Q_SIGNALS:
    // +1 for the up arrow, -1 for the down arrow.
    void stepped(int direction);

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace platform
