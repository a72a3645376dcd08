#include "common/Command.h"

#include "common/Errors.h"

#include <QIODevice>

namespace tempolog {

QString programVersion()
{
    return QStringLiteral(TEMPOLOG_VERSION);
}

int runCommand(const QString &command, QIODevice &err, const std::function<int()> &work)
{
    try {
        return work();
    } catch (const CommandFailure &failure) {
        err.write(QStringLiteral("%1: %2\n").arg(command, failure.message).toUtf8());
        return failure.status;
    } catch (const AppError &error) {
        err.write(QStringLiteral("%1: error %2: %3\n")
                      .arg(command)
                      .arg(error.number())
                      .arg(error.description())
                      .toUtf8());
        return kExitDataError;
    }
}

} // namespace tempolog
