#include "platform/ui/DBusNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace platform {
namespace {

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

void DBusNotifications::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return; // no session bus: no desktop to tell
    // A service that reads markup in the body would show a value's "<b>" as
    // bold: it is asked first, and is then sent the text escaped. Neither
    // call is waited for; an absent service only answers with an error.
    auto *asked = new QDBusPendingCallWatcher(
        bus.asyncCall(notificationsCall(QStringLiteral("GetCapabilities"))));
    QObject::connect(asked, &QDBusPendingCallWatcher::finished,
        [summary, body](QDBusPendingCallWatcher *answer) {
            answer->deleteLater();
            const QDBusPendingReply<QStringList> capabilities = *answer;
            if (capabilities.isError())
                return;
            const bool readsMarkup = capabilities.value().contains(QStringLiteral("body-markup"));
            QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
            call << QStringLiteral("Tempolog") << 0u << QStringLiteral("appointment-soon")
                 << summary << (readsMarkup ? body.toHtmlEscaped() : body) << QStringList()
                 << QVariantMap() << -1;
            QDBusConnection::sessionBus().send(call);
        });
}

} // namespace platform
