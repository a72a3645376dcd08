#pragma once

#include "shell/AppContext.h"

namespace tempolog {

// The main window load's settings and database steps, without the window.
// Reads "DataDir"; on the very first run (no value) creates the settings
// key, writes the current directory and creates a new database there,
// standing in for the installer. Later runs only open the file, so a missing
// or damaged file is reported and nothing is created. A settings file that
// cannot be read, or a "DataDir" too long to be a path, is reported the same
// way: it is no first run. With a server named ("Database", or --database for
// this run) the store is that server instead.
// Fills context.state.dataDirectory and context.database; throws AppError.
void openDataDirectory(AppContext &context, const QString &currentDirectory);

// A Times table without rows gains one blank row, the row the window then
// shows. The load does this after filling its lists.
void addFirstTimesRow(Database &db);

// "OnTop" as the load reads it: an empty value is written as "False" first.
bool readOnTopSetting(SettingsStore &settings);
// "OnTop" as the main window stores it when it closes: "True" or "False".
void writeOnTopSetting(SettingsStore &settings, bool onTop);

} // namespace tempolog
