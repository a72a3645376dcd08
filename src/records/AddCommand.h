#pragma once

#include "common/Command.h"

#include <QStringList>

class QIODevice;

namespace platform {
class Clock;
}

namespace tempolog {

class SettingsStore;

// What "tempolog add" needs from the program around it.
struct AddCommandEnvironment {
    QIODevice &out; // standard output: the saved entry
    QIODevice &err; // standard error: one line per failure
    const platform::Clock &clock; // today, for two-digit years
    const SettingsStore &settings; // read only: the data directory or the server
};

// Runs "tempolog add" with its arguments (those after "add"): one entry of
// hours that were not timed, checked as the entry editor checks it, saved as
// a new row with a task key of its own. Returns the exit status.
int runAddCommand(const QStringList &arguments, AddCommandEnvironment &environment);

// The text of "tempolog add --help".
QString addCommandHelp();

} // namespace tempolog
