#pragma once

#include "lib/SilentServices.h"
#include "shell/AppContext.h"

#include <QTemporaryDir>
#include <memory>

namespace tempolog {
class TimerForm;
}

namespace bench {

// One start of the program's main window on a data directory: silent
// services, a settings file of its own whose "DataDir" names the directory,
// and the clock set to `now`.
class MainWindowRun {
public:
    MainWindowRun(const QString &dataDirectory, const QDateTime &now);
    ~MainWindowRun();
    MainWindowRun(const MainWindowRun &) = delete;
    MainWindowRun &operator=(const MainWindowRun &) = delete;

    // Builds the main window and runs its load: what a start of the program costs.
    tempolog::TimerForm &open();
    tempolog::TimerForm &window() const { return *m_window; }
    tempolog::AppContext &context() { return m_context; }

    // Throws std::runtime_error with the text of the first message the
    // program showed: a figure measured around an error report is no figure.
    void requireNoMessages() const;

    SteppingClock clock;
    SilentDialogs dialogs;

private:
    SilentSound m_sound;
    NoProcesses m_processes;
    QTemporaryDir m_settingsDirectory;
    tempolog::SettingsStore m_settings;
    tempolog::AppContext m_context;
    std::unique_ptr<tempolog::TimerForm> m_window; // last: it refers to the context
};

} // namespace bench
