/*
 * Puts the main window's timer on the session bus and holds the client that calls it there. A bus
 * request goes through TimerService::act() to actOnWindow(), which changes the window's session
 * and then reads the status from it; the map of that status is the answer. RunCommand takes the
 * same route through WindowLink, with the command's parser in front. On the calling side,
 * TimerServiceLink turns the reply back into a line of text, an exception, or nullopt when no
 * program answers to the name.
 */
#include "timing/ui/TimerService.h"

#include "common/Errors.h"
#include "shell/AppContext.h"
#include "timing/TimerRequests.h"
#include "timing/ui/TimerForm.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>

namespace tempolog {
namespace {

// Both ends depend on these two names: act() sends them, and TimerServiceLink::call() compares the
// reply's error name with them.
const QString kRefused = QStringLiteral("org.tempolog.Tempolog.Error.Refused");
const QString kFailed = QStringLiteral("org.tempolog.Tempolog.Error.Failed");
const QString kTextKey = QStringLiteral("text");

QVariantMap toMap(const TimerStatus &status)
{
    // Each key is present even while idle, when "start" is an empty string. Qt::ISODate writes no
    // offset for a local time, so the start is first fixed to its own: 09:30 at two hours ahead of
    // UTC ends in "09:30:00+02:00".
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

// A database's failure in one line, as the caller hears it.
QString failureLine(const AppError &error)
{
    return QStringLiteral("error %1: %2").arg(error.number()).arg(error.description());
}

// Acts on the window's session as a click does: the status after it. What
// is refused throws CommandFailure, what fails AppError (the window reports
// that too, as after a click).
TimerStatus actOnWindow(
    AppContext &context, TimerForm &window, const std::function<void(TimerRequests &)> &request)
{
    window.actOnTimer([&](TimingSession &session) {
        TimerRequests requests(context, session);
        request(requests);
    });
    return timerStatus(window.session(), context.services.clock.now());
}

// The command run inside the program reaches the window directly, and hears
// what a command hears over the bus (TimerServiceLink): the same lines, the
// same statuses.
class WindowLink final : public TimerLink {
public:
    WindowLink(AppContext &context, TimerForm &window)
        : m_context(context)
        , m_window(window)
    {
    }

    std::optional<QString> status() override
    {
        return visibleLine(timerStatus(m_window.session(), m_context.services.clock.now()).text);
    }
    std::optional<QString> start(
        const QString &client, const QString &project, const QString &task) override
    {
        return act([&](TimerRequests &requests) { requests.start(client, project, task); });
    }
    std::optional<QString> stopAt(const QString &end) override
    {
        return act([&](TimerRequests &requests) { requests.stopAt(end); });
    }

private:
    // Returns a line or throws, never nullopt, which on the bus side means that no program was
    // found. An AppError becomes a CommandFailure here, so the command gets a database failure in
    // the same form as a refusal.
    QString act(const std::function<void(TimerRequests &)> &request)
    {
        try {
            return visibleLine(actOnWindow(m_context, m_window, request).text);
        } catch (const CommandFailure &refusal) {
            throw CommandFailure { kExitDataError, visibleLine(refusal.message) };
        } catch (const AppError &error) {
            throw CommandFailure { kExitDataError, visibleLine(failureLine(error)) };
        }
    }

    AppContext &m_context;
    TimerForm &m_window;
};

} // namespace

TimerService::TimerService(AppContext &context, TimerForm &window)
    : QObject(&window)
    , m_context(context)
    , m_window(window)
{
    // The window's own clicks change the timer too.
    connect(&window, &TimerForm::sessionShown, this, &TimerService::tellIfChanged);
}

// The object is registered before the name is taken, so a caller that finds the name also finds
// the object. If the name cannot be had, the object is withdrawn again.
bool TimerService::publish(QDBusConnection bus)
{
    if (!bus.isConnected()
        || !bus.registerObject(
            kTimerPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        return false;
    if (bus.registerService(kTimerService)) {
        // The state at publishing is the baseline: a sessionShown that alters nothing sends no
        // Changed.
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

// Compares without the text but sends the status with it. If the window shows the same running
// task again ten minutes later, only the text may differ, and no signal goes out.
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

// Must run inside a call from the bus, because sendErrorReply() answers the message being handled.
// Once an error is sent, Qt ignores the slot's return value, so the empty map never reaches the
// caller.
QVariantMap TimerService::act(const std::function<void(TimerRequests &)> &request)
{
    try {
        return toMap(actOnWindow(m_context, m_window, request));
    } catch (const CommandFailure &refusal) {
        sendErrorReply(kRefused, refusal.message);
    } catch (const AppError &error) {
        sendErrorReply(kFailed, failureLine(error));
    }
    return {};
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

int TimerService::RunCommand(const QStringList &arguments, QString &out, QString &err)
{
    // The emptiness test comes first because first() needs an element; value(0) in the message
    // gives an empty string instead.
    if (arguments.isEmpty() || !isTimerCommand(arguments.first())) {
        sendErrorReply(QDBusError::InvalidArgs,
            QStringLiteral("RunCommand runs start, stop or status, not \"%1\"")
                .arg(arguments.value(0)));
        return 0;
    }
    QBuffer outBuffer;
    QBuffer errBuffer;
    outBuffer.open(QIODevice::WriteOnly);
    errBuffer.open(QIODevice::WriteOnly);
    WindowLink link(m_context, m_window);
    TimerCommandEnvironment environment { outBuffer, errBuffer, m_context.services.clock,
        m_context.settings, link };
    // For "start", "--client", "Acme" the command is "start" and its arguments are the other two.
    const int status = runTimerCommand(arguments.first(), arguments.mid(1), environment);
    out = QString::fromUtf8(outBuffer.data());
    err = QString::fromUtf8(errBuffer.data());
    return status;
}

// Returns nullopt only when there is no bus or nobody owns the name; every other failure throws.
std::optional<QString> TimerServiceLink::call(const QString &method, const QVariantList &arguments)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt; // no session bus: no program on it either
    QDBusMessage request
        = QDBusMessage::createMethodCall(kTimerService, kTimerPath, kTimerInterface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = bus.call(request, QDBus::Block, timerbus::kAnswerWaitMs);
    // A map inside a reply arrives still marshalled as a QDBusArgument, so qdbus_cast has to
    // unpack it.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        return visibleLine(
            qdbus_cast<QVariantMap>(reply.arguments().constFirst()).value(kTextKey).toString());
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return std::nullopt;
    if (reply.errorName() == kRefused || reply.errorName() == kFailed)
        throw CommandFailure { kExitDataError, visibleLine(reply.errorMessage()) };
    // A timeout ends here too, as does a reply without arguments. The program may already have
    // acted, so this must not look like nullopt.
    throw CommandFailure { kExitDataError,
        QString::fromLatin1(timerbus::kNoAnswer).arg(visibleLine(reply.errorMessage())) };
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
