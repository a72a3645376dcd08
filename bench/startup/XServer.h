#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <memory>

struct xcb_connection_t;

namespace bench {

// The X server a start-up is timed on: the one $DISPLAY names, or else a
// private Xvfb (with openbox on it when installed, as a desktop has a window
// manager). It watches every top-level window: when it is mapped, and
// (through the DAMAGE extension) when its program first draws into it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    QString display() const { return m_display; }
    bool hasWindowManager() const { return m_windowManager != nullptr; }

    // When a window is shown: mapped, and first drawn into by its program.
    struct Shown {
        double mappedMs = 0;
        double paintedMs = 0;
    };
    // Milliseconds from `since` until a window titled `title` is mapped and
    // painted; throws std::runtime_error when it is not within `timeoutMs`.
    Shown waitForWindow(const QString &title, const QElapsedTimer &since, int timeoutMs);
    // Forgets what earlier programs did.
    void discardEvents();

private:
    void startXvfb();
    void startWindowManager();
    QString titleOf(unsigned window);
    void watch(unsigned window);

    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_netWmName = 0;
    unsigned m_utf8String = 0;
    unsigned m_damageEvent = 0; // the first event number of the DAMAGE extension
};

} // namespace bench
