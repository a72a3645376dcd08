#pragma once

#include <QObject>
#include <optional>

namespace platform {

// What the desktop tells of its user: how long it has had no input, and when
// the computer goes to sleep and wakes again.
class IdleSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The time since the desktop's last keypress or pointer move, in
    // milliseconds; none when the desktop does not tell.
    virtual std::optional<qint64> idleMs() = 0;

Q_SIGNALS:
    // Just before the computer sleeps or is suspended, and once it is awake again.
    void sleeping();
    void woke();
};

} // namespace platform
