/*
 * Derives the paths of delivered files and modules from the executable's directory. A directory
 * given to setDirectory takes precedence for files, while modulePath does not consult it.
 */
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString &overrideDirectory()
{
    static QString dir;
    return dir;
}
} // namespace

QString ProgramFiles::directory()
{
    if (!overrideDirectory().isEmpty())
        return overrideDirectory();
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString beside = bin.filePath(QStringLiteral("share/tempolog"));
    if (QFileInfo(beside).isDir())
        return beside;
    // From /usr/bin this gives /usr/share/tempolog; it is returned without a check that it exists.
    return QDir::cleanPath(bin.filePath(QStringLiteral("../share/tempolog")));
}

QString ProgramFiles::path(const QString &relativeName)
{
    return QDir(directory()).filePath(relativeName);
}

QString ProgramFiles::modulePath(const QString &name)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../lib/tempolog/") + name));
}

void ProgramFiles::setDirectory(const QString &directory)
{
    // An empty string brings back the lookup from the program's location.
    overrideDirectory() = directory;
}

} // namespace platform
