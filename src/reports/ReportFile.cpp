#include "reports/ReportFile.h"

#include "common/Errors.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tempolog {
namespace {

// Unbuffered: each write reaches the system at once, so its failure is the
// failure of that write, with the system's reason.
constexpr QIODevice::OpenMode kWriteMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

bool isOtherThanRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

} // namespace

ReportFile::ReportFile(const QString &path)
    : m_path(path)
    , m_inPlace(isOtherThanRegularFile(path))
    , m_replacement(path)
    , m_existing(path)
{
    const bool opened = m_inPlace ? m_existing.open(kWriteMode) : m_replacement.open(kWriteMode);
    if (!opened)
        fail(device().errorString());
}

QIODevice &ReportFile::device()
{
    if (m_inPlace)
        return m_existing;
    return m_replacement;
}

void ReportFile::write(const QByteArray &bytes)
{
    if (device().write(bytes) != bytes.size())
        fail(device().errorString());
}

void ReportFile::commit()
{
    QFileDevice &file = m_inPlace ? static_cast<QFileDevice &>(m_existing) : m_replacement;
    // A failed write of a writer of its own (the PDF's) is kept by the file.
    if (file.error() != QFileDevice::NoError || !file.flush())
        fail(file.errorString());
    if (m_inPlace) {
        file.close();
        return;
    }
    // QSaveFile's own sync ignores a failure; a disk that took the bytes into
    // its cache may still find no room for them.
    if (::fsync(m_replacement.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!m_replacement.commit())
        fail(m_replacement.errorString());
}

void ReportFile::fail(const QString &reason) const
{
    throw AppError(ErrorCode::CannotWriteFile, QStringLiteral("'%1': %2").arg(m_path, reason));
}

void writeReportFile(const QString &path, const QByteArray &bytes)
{
    ReportFile file(path);
    file.write(bytes);
    file.commit();
}

} // namespace tempolog
