#pragma once

#include "lib/DatabaseGenerator.h"

#include <QTemporaryDir>
#include <QTextStream>

namespace bench {

// Generated databases are kept by their options in a cache directory, so a
// second run of a benchmark does not wait for the generator again. Returns
// the cached file, generating it first (and telling `log`) when it is missing.
QString cachedDatabase(
    const QString &cacheDirectory, const GeneratorOptions &options, QTextStream &log);

// A private data directory holding a copy of a database file, so that what a
// benchmark writes never reaches the cache. Removed at the end.
class DataDirectoryCopy {
public:
    explicit DataDirectoryCopy(const QString &databaseFile);
    QString path() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
};

QString defaultCacheDirectory();

} // namespace bench
