/*
 * Arguments travel as a list, so blanks in them need no quoting.
 */
#include "platform/Processes.h"

#include <QProcess>

namespace platform {

bool SystemProcesses::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace platform
