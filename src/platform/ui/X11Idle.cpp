/*
 * Asks the X server how long it has had no input, over Qt's own display connection when there is
 * one and otherwise over one opened here. open() makes the checks and hands out an object only
 * when they have all passed, so idleMs() can use the connection without testing it.
 */
#include "platform/ui/X11Idle.h"

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status...) come last, after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform {

struct X11Idle::Connection {
    Display *display = nullptr;
    bool ownDisplay = false; // opened here, since Qt gave none
    XScreenSaverInfo *info = nullptr;

    // Also runs on the early returns of open(), when info may still be null. A display borrowed
    // from Qt stays open, because Qt goes on using it.
    ~Connection()
    {
        if (info)
            XFree(info);
        if (ownDisplay)
            XCloseDisplay(display);
    }
};

std::unique_ptr<X11Idle> X11Idle::open()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return nullptr; // not on X11
    auto connection = std::make_unique<Connection>();
    connection->display = x11->display();
    if (!connection->display) {
        connection->display = XOpenDisplay(nullptr);
        // Stays false when the opening failed, so the destructor does not close a null display.
        connection->ownDisplay = connection->display != nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!connection->display
        || !XScreenSaverQueryExtension(connection->display, &eventBase, &errorBase))
        return nullptr;
    connection->info = XScreenSaverAllocInfo();
    if (!connection->info)
        return nullptr;
    return std::unique_ptr<X11Idle>(new X11Idle(std::move(connection)));
}

X11Idle::X11Idle(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection))
{
}

X11Idle::~X11Idle() = default;

std::optional<qint64> X11Idle::idleMs()
{
    if (!XScreenSaverQueryInfo(
            m_connection->display, DefaultRootWindow(m_connection->display), m_connection->info))
        return std::nullopt;
    return qint64(m_connection->info->idle);
}

} // namespace platform
