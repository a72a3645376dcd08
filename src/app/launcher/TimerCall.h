#pragma once

namespace launcher {

// Who answered "tempolog start|stop|status ...", or who must.
enum class TimerAnswerer {
    Program, // the running program over the session bus: `status` is the command's
    NoProgram, // the call found no program to take it: the timer's module answers
    ProgramModule, // another command, or one the program's own command line must ask
};

struct TimerAnswer {
    TimerAnswerer answerer = TimerAnswerer::ProgramModule;
    int status = 0;
};

// "tempolog start|stop|status ..." handed whole to the running program over
// the session bus (its RunCommand), what it wrote written out. Where no call
// reached a program (no session bus, or no program on it), the timer's module
// answers: status reads the running-task records, start and stop say it is
// not running. The program's own command line answers every other command,
// and those its bus connection may still put to a program: an option the
// program's start takes itself (--database), an argument the bus cannot carry
// (no UTF-8), a bus address the launcher cannot use, a program older than
// RunCommand.
TimerAnswer answerTimerCommand(int argc, char *argv[]);

} // namespace launcher
