#pragma once

#include <QStringList>

class QIODevice;

namespace tempolog {

class SettingsStore;

// What "tempolog copy-data" needs from the program around it.
struct CopyDataEnvironment {
    QIODevice &out; // standard output: the summary
    QIODevice &err; // standard error: the progress, a line per table, and failures
    const SettingsStore &settings; // read only: the data directory
};

// Runs "tempolog copy-data" with its arguments (those after "copy-data"):
// every table of one store merged into another, as Import merges a file, a
// transaction per table. A store is a database file or a PostgreSQL server
// (a connection string or URI); the source is only read. Returns the exit
// status of the report command's kinds.
int runCopyDataCommand(const QStringList &arguments, CopyDataEnvironment &environment);

QString copyDataCommandHelp();

} // namespace tempolog
