#pragma once

// The program itself (its windows and every command) lives in a module the
// launcher loads, lib/tempolog/tempolog_program.so beside its bin/: the
// launcher answers "tempolog start|stop|status" without loading the seventy
// libraries the windows need.
extern "C" int tempolog_program_main(int argc, char *argv[]);
// The same timer commands when no program runs to answer them, in
// lib/tempolog/tempolog_timer.so: Qt Core and the running-task records only.
extern "C" int tempolog_timer_main(int argc, char *argv[]);

namespace launcher {

// Loads the module and runs the program in it: its exit status. A module that
// cannot be loaded is told in one line on stderr, with status 1.
int runProgramModule(int argc, char *argv[]);

// Runs the timer command in argv in the timer's module; where that module
// cannot be loaded, in the program's, which answers it the same.
int runTimerModule(int argc, char *argv[]);

} // namespace launcher
