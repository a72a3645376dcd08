#pragma once

namespace tempolog {

// The splash, the main window, and the run of the program.
int runProgram(int argc, char *argv[]);

} // namespace tempolog
