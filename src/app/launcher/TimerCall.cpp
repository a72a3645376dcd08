#include "app/launcher/TimerCall.h"

#include "app/launcher/SessionBus.h"
#include "timing/TimerBus.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace launcher {
namespace {

using namespace tempolog;

constexpr int kNotAnswered = 1; // as the program's own command exits when no answer came
constexpr int kOutputLost = 1; // as the program's own commands exit on an unwritable output

// Errors of a call that no program received: none on the bus.
bool noProgramOnTheBus(std::string_view errorName)
{
    return errorName == "org.freedesktop.DBus.Error.ServiceUnknown"
        || errorName == "org.freedesktop.DBus.Error.NameHasNoOwner";
}

// Errors of a program older than RunCommand, which the program's own command
// line asks as it can.
bool olderProgram(std::string_view errorName)
{
    for (const std::string_view name :
        { "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownObject",
            "org.freedesktop.DBus.Error.UnknownInterface" })
        if (errorName == name)
            return true;
    return false;
}

// False, with errno set, when not every byte could be written.
bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(std::size_t(written));
    }
    return true;
}

std::string withReason(std::string line, const std::string &why)
{
    line.replace(line.find("%1"), 2, why);
    return line;
}

TimerAnswer answered(int status)
{
    return { TimerAnswerer::Program, status };
}

TimerAnswer sayNotAnswered(std::string_view command, const std::string &why)
{
    writeAll(STDERR_FILENO,
        "tempolog " + std::string(command) + ": " + withReason(timerbus::kNoAnswer, why) + "\n");
    return answered(kNotAnswered);
}

} // namespace

TimerAnswer answerTimerCommand(int argc, char *argv[])
{
    constexpr TimerAnswer programModule { TimerAnswerer::ProgramModule };
    constexpr TimerAnswer noProgram { TimerAnswerer::NoProgram };
    if (argc < 2 || !timerbus::isTimerCommand(argv[1]))
        return programModule;
    bus::MethodCall call { timerbus::kService, timerbus::kPath, timerbus::kInterface,
        timerbus::kRunCommand, {} };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--database", 0) == 0 || !bus::isValidUtf8(argument))
            return programModule;
        call.arguments.push_back(argument);
    }
    const std::string address = bus::sessionBusAddress();
    // With none set, the program's bus library would ask the X display for
    // the bus a program started there.
    if (address.empty())
        return std::getenv("DISPLAY") ? programModule : noProgram;
    const bus::Outcome outcome = bus::callMethod(address, call, timerbus::kAnswerWaitMs);
    if (!outcome.reply) {
        if (outcome.failure == bus::Failure::NotConnected)
            return noProgram;
        if (outcome.failure == bus::Failure::UnusableAddress)
            return programModule;
        return sayNotAnswered(argv[1], outcome.why);
    }
    const bus::Reply &reply = *outcome.reply;
    if (noProgramOnTheBus(reply.errorName))
        return noProgram;
    if (olderProgram(reply.errorName))
        return programModule;
    if (!reply.errorName.empty())
        return sayNotAnswered(argv[1], reply.errorName + ": " + reply.first);
    // The program has acted: a lost answer is told, never asked again.
    if (!writeAll(STDOUT_FILENO, reply.first)) {
        const std::string why = std::strerror(errno);
        writeAll(STDERR_FILENO, reply.second);
        writeAll(STDERR_FILENO,
            "tempolog " + std::string(argv[1]) + ": " + withReason(timerbus::kOutputUnwritten, why)
                + "\n");
        return answered(kOutputLost);
    }
    writeAll(STDERR_FILENO, reply.second);
    return answered(reply.status);
}

} // namespace launcher
