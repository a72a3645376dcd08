#pragma once

#include <string_view>

// Where the running program's timer is found on the session bus, in plain
// characters: the command line's launcher (app/launcher) reaches it without Qt.
namespace tempolog::timerbus {

inline constexpr char kService[] = "org.tempolog.Tempolog";
inline constexpr char kPath[] = "/Timer";
inline constexpr char kInterface[] = "org.tempolog.Tempolog.Timer";
// "tempolog start|stop|status" run by the program itself (TimerService::RunCommand).
inline constexpr char kRunCommand[] = "RunCommand";
// How long a command waits for the program's answer.
inline constexpr int kAnswerWaitMs = 10000;
// The command's line when the program took its call and gave no answer; %1 says why.
inline constexpr char kNoAnswer[] = "Tempolog did not answer (%1).";

// The command's line when its answer could not be written out; %1 says why.
// The same as the catalogue's error 75 for standard output, which the
// program's own commands say.
inline constexpr char kOutputUnwritten[]
    = "error 75: The file could not be written. standard output: %1";

// "start", "stop" or "status".
inline bool isTimerCommand(std::string_view word)
{
    return word == "start" || word == "stop" || word == "status";
}

} // namespace tempolog::timerbus
