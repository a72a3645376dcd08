#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>

namespace testing {

// A file system with no room left: a small tmpfs of the test's own, filled
// to the last block. Mounting one needs root; without it, mounted() is false.
class FullDisk {
public:
    FullDisk()
        : m_mounted(::mount("tmpfs", qPrintable(m_dir.path()), "tmpfs", 0, "size=64k") == 0)
    {
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(qPrintable(m_dir.path()), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Leaves no block free.
    void fill() const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) { }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted;
};

} // namespace testing
