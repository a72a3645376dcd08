#pragma once

#include "platform/Notifications.h"

namespace platform {

// The freedesktop notifications interface on the session bus.
class DBusNotifications final : public Notifications {
public:
    void notify(const QString &summary, const QString &body) override;
};

} // namespace platform
