#include "platform/ui/DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace platform {

void DBusNotifications::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus: no desktop to tell
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Tempolog") << 0u << QStringLiteral("appointment-soon") << summary
         << body << QStringList() << QVariantMap() << -1;
    // Sent without waiting for the answer; an absent service only answers with an error.
    bus.send(call);
}

} // namespace platform
