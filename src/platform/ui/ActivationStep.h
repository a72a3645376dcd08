#pragma once

#include "platform/ActivationFilter.h"

#include <QObject>
#include <functional>

class QWidget;

namespace platform {

// Runs a window's activation step from the event loop after every
// activation its filter counts, so that a box the step shows does not open
// inside the platform's activation. A member of the window, declared after
// its filter: it stops watching before the filter goes.
class ActivationStep final : public QObject {
public:
    ActivationStep(ActivationFilter &filter, QWidget &window, std::function<void()> step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ActivationFilter &m_filter;
    QWidget &m_window;
    std::function<void()> m_step;
};

} // namespace platform
