#include "app/launcher/TimerCall.h"

#include "app/launcher/SessionBus.h"
#include "timing/TimerBus.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <unistd.h>

namespace launcher {
namespace {

using namespace tempolog;

constexpr int kNotAnswered = 1; // as the program's own command exits when no answer came

// Errors of a call that nothing received: no program on the bus, or one
// older than RunCommand, which the program's own command line asks as it can.
bool nothingWasDone(std::string_view errorName)
{
    for (const std::string_view name :
        { "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
            "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownObject",
            "org.freedesktop.DBus.Error.UnknownInterface" })
        if (errorName == name)
            return true;
    return false;
}

void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(std::size_t(written));
    }
}

int sayNotAnswered(std::string_view command, const std::string &why)
{
    std::string line = timerbus::kNoAnswer;
    line.replace(line.find("%1"), 2, why);
    writeAll(STDERR_FILENO, "tempolog " + std::string(command) + ": " + line + "\n");
    return kNotAnswered;
}

} // namespace

std::optional<int> answerTimerCommand(int argc, char *argv[])
{
    if (argc < 2 || !timerbus::isTimerCommand(argv[1]))
        return std::nullopt;
    bus::MethodCall call { timerbus::kService, timerbus::kPath, timerbus::kInterface,
        timerbus::kRunCommand, {} };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--database", 0) == 0 || !bus::isValidUtf8(argument))
            return std::nullopt;
        call.arguments.push_back(argument);
    }
    const std::string address = bus::sessionBusAddress();
    if (address.empty())
        return std::nullopt;
    const bus::Outcome outcome = bus::callMethod(address, call, timerbus::kAnswerWaitMs);
    if (!outcome.reply) {
        if (outcome.failure == bus::Failure::NotConnected)
            return std::nullopt;
        return sayNotAnswered(argv[1], outcome.why);
    }
    const bus::Reply &reply = *outcome.reply;
    if (nothingWasDone(reply.errorName))
        return std::nullopt;
    if (!reply.errorName.empty())
        return sayNotAnswered(argv[1], reply.errorName + ": " + reply.first);
    writeAll(STDOUT_FILENO, reply.first);
    writeAll(STDERR_FILENO, reply.second);
    return reply.status;
}

} // namespace launcher
