#pragma once

#include <QWidget>

class QToolButton;

namespace platform {

// A pair of arrows, up above down, beside a box whose value they step.
// Holding an arrow repeats its step, as a keyboard key repeats. A screen
// reader reads the pair by what it steps ("Hour") and each arrow as that
// and its way ("Hour up"), so the arrows of a window's pairs differ.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(const QString &steps, QWidget *parent);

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
