#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts another program detached; never through a shell.
class Processes {
public:
    virtual ~Processes() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

class SystemProcesses final : public Processes {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

} // namespace platform
