#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

namespace platform {

// The X server's screen-saver extension: how long the display the program
// shows on has had no input.
class X11Idle {
public:
    // None when the program is not shown on X11, or the server lacks the extension.
    static std::unique_ptr<X11Idle> open();
    ~X11Idle();
    X11Idle(const X11Idle &) = delete;
    X11Idle &operator=(const X11Idle &) = delete;

    std::optional<qint64> idleMs();

private:
    struct Connection;
    explicit X11Idle(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

} // namespace platform
