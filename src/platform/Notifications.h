#pragma once

#include <QString>

namespace platform {

// The desktop's own notifications, seen on another workspace or a locked
// screen. Sending never waits and never fails aloud: without the service
// nothing happens.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void notify(const QString &summary, const QString &body) = 0;
};

} // namespace platform
