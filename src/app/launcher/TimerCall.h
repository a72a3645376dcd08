#pragma once

#include <optional>

namespace launcher {

// "tempolog start|stop|status ..." handed whole to the running program over
// the session bus (its RunCommand), what it wrote written out: the command's
// exit status. nullopt where the program's own command line must answer, as
// it answers every other: another command, an option the program's start
// takes itself (--database), an argument the bus cannot carry (no UTF-8),
// no session bus, or no program on it (status then reads the running-task
// records; start and stop say it is not running).
std::optional<int> answerTimerCommand(int argc, char *argv[]);

} // namespace launcher
