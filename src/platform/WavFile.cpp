#include "platform/WavFile.h"

#include <QFile>
#include <QtEndian>

namespace platform {

bool isWavFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return false;
    bool format = false;
    // Chunks follow one another: a four-letter name, a little-endian length, the body.
    while (true) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return false;
        const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
        const QByteArray name = header.left(4);
        if (name == "data")
            return format && length > 0 && file.pos() < file.size();
        if (name == "fmt ") {
            if (length < 16 || file.size() - file.pos() < qint64(length))
                return false;
            format = true;
        }
        // Bodies of odd length are padded to an even one.
        if (!file.seek(file.pos() + qint64(length) + (length & 1)))
            return false;
    }
}

} // namespace platform
