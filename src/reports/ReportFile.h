#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

class QIODevice;

namespace tempolog {

// The file a report is written to, every failure told (AppError,
// CannotWriteFile, naming the file): a write, the flush to the disk, the
// rename. A regular file, or a new one, is replaced whole or not at all: the
// bytes go to a temporary file beside it, which takes its place once all are
// on the disk, so a full disk leaves an older report as it was. A file that
// exists and is no regular file (a FIFO, a device such as /dev/null, a
// terminal) is written into as it stands, as cp and tee do: replacing it
// would put a regular file where the system keeps its device.
class ReportFile {
public:
    explicit ReportFile(const QString &path); // opens it; throws AppError
    ReportFile(const ReportFile &) = delete;
    ReportFile &operator=(const ReportFile &) = delete;

    // For a writer of its own (the PDF writer); commit() finds its failures.
    QIODevice &device();
    void write(const QByteArray &bytes);
    // Ends the file: flushed, on the disk, in its place. Not committed, a
    // regular file is left as it was.
    void commit();

private:
    [[noreturn]] void fail(const QString &reason) const;
    QString m_path;
    bool m_inPlace;
    QSaveFile m_replacement;
    QFile m_existing;
};

// The bytes as a whole file at `path`, by the rules above; throws AppError.
void writeReportFile(const QString &path, const QByteArray &bytes);

} // namespace tempolog
