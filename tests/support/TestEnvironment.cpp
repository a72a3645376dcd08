/*
 * Gives a test a temporary directory that holds both its settings file and its database, and
 * builds one AppContext over the fakes on the first call of context(). Later calls return that
 * same object, so whatever a test changes in it stays changed.
 */
#include "support/TestEnvironment.h"

#include "app/ui/Resources.h"

#include <QDir>

namespace testing {

TestEnvironment::TestEnvironment()
    : settings(QDir(m_dir.path()).filePath(QStringLiteral("config/Tempolog.conf")))
{
    tempolog::initResources();
}

QString TestEnvironment::databasePath() const
{
    return QDir(m_dir.path()).filePath(tempolog::Database::kFileName);
}

QString TestEnvironment::settingsPath() const
{
    return settings.filePath();
}

std::unique_ptr<tempolog::Database> TestEnvironment::createDatabase() const
{
    return tempolog::Database::create(databasePath());
}

tempolog::AppContext &TestEnvironment::context()
{
    if (!m_context) {
        settings.createSettingsKey(tempolog::SettingsStore::kKeyPath);
        settings.write(QStringLiteral("DataDir"), dataDirectory());
        m_context.reset(
            new tempolog::AppContext { platform::Services { clock, dialogs, sound, processes },
                settings, createDatabase(), {} });
        // Both directories are filled in after construction, because the context starts with a
        // default state; they match the DataDir written above.
        m_context->state.dataDirectory = dataDirectory();
        m_context->state.startupDirectory = dataDirectory();
    }
    return *m_context;
}

} // namespace testing
