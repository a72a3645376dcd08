#pragma once

namespace tempolog {

// What the command line asks for before any window: "report" runs the
// report command without a display, "copy-data" copies the tables between
// stores, "add" saves hours worked, "start", "stop" and "status" ask the
// running program's timer, "--help" describes the commands and "--version"
// names the version; any other word is refused. isCommandLineRequest tells;
// runCommandLine does it and returns the exit status.
bool isCommandLineRequest(int argc, char *argv[]);
int runCommandLine(int argc, char *argv[]);

// The window program's arguments once Qt has taken its own (-platform,
// -style, -session...): "--data-home" alone. Anything else is refused with
// the usage line on stderr: the exit status (2), or 0 when all is well.
int refuseStrayArguments(int argc, char *argv[]);

} // namespace tempolog
