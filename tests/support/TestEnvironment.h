#pragma once

#include "shell/AppContext.h"
#include "support/Fakes.h"

#include <QTemporaryDir>
#include <memory>

namespace testing {

// A private data directory and settings file with fake platform services.
// Build the context with a database (seeded or not) or without one.
class TestEnvironment {
    QTemporaryDir m_dir; // first: the settings path lies inside it

public:
    TestEnvironment();

    QString dataDirectory() const { return m_dir.path(); }
    QString databasePath() const;
    QString settingsPath() const;

    // A new database file with the full schema in the data directory.
    std::unique_ptr<tempolog::Database> createDatabase() const;
    // A context whose settings key exists with "DataDir" set, its database open.
    tempolog::AppContext &context();

    FakeClock clock;
    FakeDialogs dialogs;
    FakeSound sound;
    FakeProcesses processes;
    tempolog::SettingsStore settings;

private:
    std::unique_ptr<tempolog::AppContext> m_context;
};

} // namespace testing
