#pragma once

#include "common/Command.h"

#include <QStringList>
#include <optional>

class QIODevice;

namespace platform {
class Clock;
}

namespace tempolog {

class SettingsStore;

// The running program's timer, as the command reaches it (the session bus).
// Each request answers with the status line after it, or none when no
// program answers; what the program refuses or fails at throws CommandFailure.
class TimerLink {
public:
    virtual ~TimerLink() = default;
    virtual std::optional<QString> status() = 0;
    virtual std::optional<QString> start(
        const QString &client, const QString &project, const QString &task)
        = 0;
    // An empty `end`: now.
    virtual std::optional<QString> stopAt(const QString &end) = 0;
};

// What "tempolog start|stop|status" needs from the program around it.
struct TimerCommandEnvironment {
    QIODevice &out; // standard output: the status line
    QIODevice &err; // standard error: one line per failure
    const platform::Clock &clock;
    const SettingsStore &settings; // only where the running-task records lie
    TimerLink &link;
};

// "start", "stop" or "status".
bool isTimerCommand(const QString &word);
// Runs "tempolog <command>" with the arguments after the command word.
// With no program running, "status" prints the running-task records and
// "start" and "stop" fail. Returns the exit status.
int runTimerCommand(
    const QString &command, const QStringList &arguments, TimerCommandEnvironment &environment);
// The text of "tempolog start --help" (and of stop and status).
QString timerCommandHelp();

} // namespace tempolog
