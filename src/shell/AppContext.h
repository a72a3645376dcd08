#pragma once

#include "data/Database.h"
#include "platform/Services.h"
#include "settings/SettingsStore.h"

#include <QString>
#include <memory>

namespace tempolog {

// The program's shared globals, in one place rather than scattered.
struct AppState {
    QString startupDirectory; // the working directory when the main window loaded
    QString dataDirectory; // without a trailing separator
    qint64 currentEmployeeId = 0; // 0 until an employee is chosen
    QString currentClientName; // the main window's client while the client windows are open
    bool onTopPending = false; // the main window gave up On Top for a child window
    bool alarmsOn = false; // alarm monitoring; off at every start
    QString alarmSoundFile; // sound of the alarm being shown
    QString lastClientFindText; // the client detail's last Find text, kept for the whole run
};

// What every window of one run shares: the platform services, the settings,
// the open database (AppDatabase; empty when the load failed) and the state.
struct AppContext {
    platform::Services services;
    SettingsStore &settings;
    std::unique_ptr<Database> database;
    AppState state;
    // The reports' own reader, when "ReportDatabase" names one; opened at
    // the first report and kept.
    std::unique_ptr<Database> reportDatabase = nullptr;

    // The open database. After a failed load it tries the file again: one
    // that opens now is kept for the rest of the run; otherwise it throws what
    // stands in the way now (the settings file; the database file missing,
    // damaged or locked). The program's one writer: what changes the data goes
    // through it.
    Database &db();
    // Where the report window reads its rows: the "ReportDatabase" server
    // (read only) when the setting names one, else db(). Everything else,
    // the hours list and every write, stays on db().
    const Database &reportDb();
};

} // namespace tempolog
