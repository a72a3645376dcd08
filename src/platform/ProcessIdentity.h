#pragma once

#include <QString>
#include <optional>

namespace platform {

// What tells one process from every other, also after it has ended: the
// machine, its boot, the process id and the moment the process started (in
// clock ticks after the boot), so that an id the system gave again to a later
// process is not taken for the one that had it.
struct ProcessIdentity {
    QString host;
    QString bootId;
    qint64 pid = 0;
    qint64 startTicks = 0;

    static ProcessIdentity ofThisProcess();
    // The process of that id on this machine now; none when there is none.
    static std::optional<ProcessIdentity> ofRunningProcess(qint64 pid);
    bool operator==(const ProcessIdentity &) const = default;
};

enum class Liveness {
    Running,
    Ended, // this machine and boot, and no such process any more; or an earlier boot
    Unknown, // another machine: it cannot be asked
};
Liveness livenessOf(const ProcessIdentity &process);

} // namespace platform
