/*
 * Prepares settings and services for the program's main window, then builds and loads it. The
 * constructor records the data directory; open() must run before window(), since only it creates
 * the window.
 */
#include "lib/MainWindowRun.h"

#include "timing/ui/TimerForm.h"

#include <QDir>
#include <stdexcept>

namespace bench {

MainWindowRun::MainWindowRun(const QString &dataDirectory, const QDateTime &now)
    : clock(now)
    , m_settings(QDir(m_settingsDirectory.path()).filePath(QStringLiteral("Tempolog.conf")))
    , m_context { platform::Services { clock, dialogs, m_sound, m_processes }, m_settings, nullptr,
        {} }
{
    m_settings.createSettingsKey(tempolog::SettingsStore::kKeyPath);
    m_settings.write(QStringLiteral("DataDir"), dataDirectory);
}

// Defined here, where TimerForm is a complete type: the unique_ptr needs that to delete it.
MainWindowRun::~MainWindowRun() = default;

tempolog::TimerForm &MainWindowRun::open()
{
    m_window = std::make_unique<tempolog::TimerForm>(m_context);
    m_window->load();
    return *m_window;
}

void MainWindowRun::requireNoMessages() const
{
    if (!dialogs.shown.isEmpty())
        throw std::runtime_error(
            "the program showed a message: " + dialogs.shown.first().toStdString());
}

} // namespace bench
