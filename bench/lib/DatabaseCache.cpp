#include "lib/DatabaseCache.h"

#include "data/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <stdexcept>

namespace bench {
namespace {

// Raised whenever the generator writes other rows for the same options.
constexpr int kGeneratorRevision = 2;

QString cacheName(const GeneratorOptions &o)
{
    // The schema version too: a file of an older one would be upgraded by every run.
    return QStringLiteral("times%1-emp%2-cli%3-years%4-seed%5-r%6-v%7.db")
        .arg(o.timesRows)
        .arg(o.employees)
        .arg(o.clients)
        .arg(o.years)
        .arg(o.seed)
        .arg(kGeneratorRevision)
        .arg(tempolog::Database::kSchemaVersion);
}

} // namespace

QString defaultCacheDirectory()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tempolog-bench"));
}

QString cachedDatabase(
    const QString &cacheDirectory, const GeneratorOptions &options, QTextStream &log)
{
    const QDir dir(cacheDirectory);
    const QString file = dir.filePath(cacheName(options));
    if (QFile::exists(file))
        return file;
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot create " + cacheDirectory.toStdString());
    // Written under another name and renamed when complete: an interrupted
    // run leaves no half-filled file behind the cache's name.
    const QString partial = file + QStringLiteral(".partial");
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
    log << "Generating " << options.timesRows << " Times rows into " << file << " ... "
        << Qt::flush;
    QElapsedTimer timer;
    timer.start();
    generateDatabase(partial, options);
    if (!QFile::rename(partial, file))
        throw std::runtime_error("cannot rename " + partial.toStdString());
    log << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
    return file;
}

DataDirectoryCopy::DataDirectoryCopy(const QString &databaseFile)
{
    if (!m_directory.isValid())
        throw std::runtime_error("cannot create a temporary directory");
    const QString copy = QDir(m_directory.path()).filePath(tempolog::Database::kFileName);
    if (!QFile::copy(databaseFile, copy))
        throw std::runtime_error("cannot copy " + databaseFile.toStdString());
}

} // namespace bench
