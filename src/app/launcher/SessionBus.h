#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// One method call on the desktop's session bus, for the command line's
// quickest path: the D-Bus wire protocol over the bus's Unix socket, without
// Qt or libdbus, whose loading would cost more than the call. Only what that
// call needs: the addresses unix:path= and unix:abstract=, the EXTERNAL
// authentication, a body of one string array, a reply of an int32 and two
// strings. Anything else is left to the program's own bus connection.
namespace bus {

struct MethodCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> arguments; // sent as one "as"; each valid UTF-8
};

// The answer to a call. `errorName` is empty for a reply, whose body read
// as "iss" is `status`, `first` and `second`; an error's message is `first`.
struct Reply {
    std::string errorName;
    std::int32_t status = 0;
    std::string first;
    std::string second;
};

// Why no answer came.
enum class Failure {
    UnusableAddress, // no address of a kind this client speaks: nothing was sent
    NotConnected, // no session bus reached: nothing was sent
    NoAnswer, // the call went out, but no reply came (in time, or readable)
};

struct Outcome {
    std::optional<Reply> reply;
    Failure failure = Failure::NotConnected;
    std::string why; // for NoAnswer: what went wrong, in a few words
};

// The session bus's address: $DBUS_SESSION_BUS_ADDRESS, else the user's bus
// at $XDG_RUNTIME_DIR/bus; empty when neither is set.
std::string sessionBusAddress();

// Connects to `address`, says Hello, sends `call` and waits up to `waitMs`
// for its reply.
Outcome callMethod(const std::string &address, const MethodCall &call, int waitMs);

// Whether `text` is valid UTF-8, as the bus requires of every string.
bool isValidUtf8(const std::string &text);

} // namespace bus
} // namespace launcher
