#pragma once

namespace tempolog {

// What the command line asks for before any window: "report" runs the
// report command without a display, "copy-data" copies the tables between
// stores, "--help" describes the commands.
// isCommandLineRequest tells; runCommandLine does it and returns the exit status.
bool isCommandLineRequest(int argc, char *argv[]);
int runCommandLine(int argc, char *argv[]);

} // namespace tempolog
