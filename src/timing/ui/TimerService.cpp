#include "timing/ui/TimerService.h"

#include "common/Errors.h"
#include "shell/AppContext.h"
#include "timing/TimerRequests.h"
#include "timing/ui/TimerForm.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace tempolog {
namespace {

const QString kRefused = QStringLiteral("org.tempolog.Tempolog.Error.Refused");
const QString kFailed = QStringLiteral("org.tempolog.Tempolog.Error.Failed");
const QString kTextKey = QStringLiteral("text");
constexpr int kAnswerWaitMs = 10000;

QVariantMap toMap(const TimerStatus &status)
{
    return {
        { QStringLiteral("running"), status.running },
        { QStringLiteral("employee"), status.employee },
        { QStringLiteral("client"), status.client },
        { QStringLiteral("project"), status.project },
        { QStringLiteral("task"), status.task },
        { QStringLiteral("start"),
            status.start
                ? status.start->toOffsetFromUtc(status.start->offsetFromUtc()).toString(Qt::ISODate)
                : QString() },
        { kTextKey, status.text },
    };
}

} // namespace

TimerService::TimerService(AppContext &context, TimerForm &window)
    : QObject(&window)
    , m_context(context)
    , m_window(window)
{
    // The window's own clicks change the timer too.
    connect(&window, &TimerForm::sessionShown, this, &TimerService::tellIfChanged);
}

bool TimerService::publish(QDBusConnection bus)
{
    if (!bus.isConnected()
        || !bus.registerObject(
            kTimerPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        return false;
    if (bus.registerService(kTimerService)) {
        m_told = statusMap();
        m_told.remove(kTextKey);
        return true;
    }
    bus.unregisterObject(kTimerPath);
    return false;
}

QVariantMap TimerService::statusMap() const
{
    return toMap(timerStatus(m_window.session(), m_context.services.clock.now()));
}

void TimerService::tellIfChanged()
{
    const QVariantMap status = statusMap();
    QVariantMap told = status;
    told.remove(kTextKey);
    if (told == m_told)
        return;
    m_told = told;
    Q_EMIT Changed(status);
}

QVariantMap TimerService::act(const std::function<void(TimerRequests &)> &request)
{
    try {
        m_window.actOnTimer([&](TimingSession &session) {
            TimerRequests requests(m_context, session);
            request(requests);
        });
    } catch (const CommandFailure &refusal) {
        sendErrorReply(kRefused, refusal.message);
        return {};
    } catch (const AppError &error) {
        // The window reports it too, as after a click.
        sendErrorReply(
            kFailed, QStringLiteral("error %1: %2").arg(error.number()).arg(error.description()));
        return {};
    }
    return statusMap();
}

QVariantMap TimerService::Status()
{
    return statusMap();
}

QVariantMap TimerService::Start(const QString &client, const QString &project, const QString &task)
{
    return act([&](TimerRequests &requests) { requests.start(client, project, task); });
}

QVariantMap TimerService::Stop()
{
    return act([](TimerRequests &requests) { requests.stopAt(); });
}

QVariantMap TimerService::StopAt(const QString &time)
{
    return act([&](TimerRequests &requests) { requests.stopAt(time); });
}

std::optional<QString> TimerServiceLink::call(const QString &method, const QVariantList &arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt; // no session bus: no program on it either
    QDBusMessage request
        = QDBusMessage::createMethodCall(kTimerService, kTimerPath, kTimerInterface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = bus.call(request, QDBus::Block, kAnswerWaitMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        return visibleLine(
            qdbus_cast<QVariantMap>(reply.arguments().constFirst()).value(kTextKey).toString());
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return std::nullopt;
    if (reply.errorName() == kRefused || reply.errorName() == kFailed)
        throw CommandFailure { kExitDataError, visibleLine(reply.errorMessage()) };
    throw CommandFailure { kExitDataError,
        QStringLiteral("Tempolog did not answer (%1).").arg(visibleLine(reply.errorMessage())) };
}

std::optional<QString> TimerServiceLink::status()
{
    return call(QStringLiteral("Status"));
}

std::optional<QString> TimerServiceLink::start(
    const QString &client, const QString &project, const QString &task)
{
    return call(QStringLiteral("Start"), { client, project, task });
}

std::optional<QString> TimerServiceLink::stopAt(const QString &end)
{
    return end.isEmpty() ? call(QStringLiteral("Stop")) : call(QStringLiteral("StopAt"), { end });
}

} // namespace tempolog
