#pragma once

namespace tempolog {

// Main: the splash, the main window, and the run of the program.
int Main(int argc, char *argv[]);

} // namespace tempolog
