/*
 * Builds a process's identity from the host name and Linux's /proc, and judges from it whether a
 * recorded process still runs. livenessOf compares host, then boot, then start ticks, because a
 * process id and its ticks mean something only within one boot of one machine.
 */
#include "platform/ProcessIdentity.h"

#include <QFile>
#include <QSysInfo>
#include <unistd.h>

namespace platform {
namespace {

QString currentBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

// Field 22 of /proc/<pid>/stat. The command name (field 2) is in parentheses
// and may hold blanks and parentheses itself, so counting starts after the last ")".
std::optional<qint64> startTicksOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = file.readAll();
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    // simplified() drops the blank after the parenthesis; left in, it would give an empty first
    // item and shift each index by one.
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    // Field 3 has index 0, so field 22 has index 19 and the list needs at least 20 items.
    constexpr int kStartTimeAfterName = 22 - 3; // fields 3 (state) onwards follow the name
    if (fields.size() <= kStartTimeAfterName)
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = fields.at(kStartTimeAfterName).toLongLong(&ok);
    return ok ? std::optional<qint64>(ticks) : std::nullopt;
}

} // namespace

ProcessIdentity ProcessIdentity::ofThisProcess()
{
    // Read once, at the first call; later calls return a copy. Start ticks that cannot be read
    // become 0.
    static const ProcessIdentity self = [] {
        const qint64 pid = ::getpid();
        return ProcessIdentity { QSysInfo::machineHostName(), currentBootId(), pid,
            startTicksOf(pid).value_or(0) };
    }();
    return self;
}

std::optional<ProcessIdentity> ProcessIdentity::ofRunningProcess(qint64 pid)
{
    const std::optional<qint64> ticks = startTicksOf(pid);
    if (!ticks)
        return std::nullopt;
    return ProcessIdentity { QSysInfo::machineHostName(), currentBootId(), pid, *ticks };
}

Liveness livenessOf(const ProcessIdentity &process)
{
    const ProcessIdentity self = ProcessIdentity::ofThisProcess();
    if (process.host != self.host)
        return Liveness::Unknown;
    if (process.bootId != self.bootId)
        return Liveness::Ended;
    const std::optional<ProcessIdentity> now = ProcessIdentity::ofRunningProcess(process.pid);
    // The id alone is not enough: if process 500 was recorded with 1000 ticks and 500 now shows
    // 9000, the id was given again and the recorded process has ended.
    return now && now->startTicks == process.startTicks ? Liveness::Running : Liveness::Ended;
}

} // namespace platform
