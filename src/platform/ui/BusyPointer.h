#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace platform {

// The hourglass for the length of a scope; the normal pointer comes back
// however the scope ends, errors included.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// The hourglass over one window only, for the length of a scope: a window or
// message box opened meanwhile keeps the normal pointer.
class BusyWindowPointer {
public:
    explicit BusyWindowPointer(QWidget *window)
        : m_window(window)
    {
        window->setCursor(Qt::WaitCursor);
    }
    ~BusyWindowPointer() { release(); }
    BusyWindowPointer(const BusyWindowPointer &) = delete;
    BusyWindowPointer &operator=(const BusyWindowPointer &) = delete;

    // The normal pointer back before the scope ends.
    void release()
    {
        if (m_window)
            m_window->unsetCursor();
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace platform
