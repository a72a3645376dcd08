/*
 * Gives the commands their common frame: runCommand turns an exception from the work into one line
 * of text and an exit status, and the other helpers prepare or write output. A short write in
 * writeAllTo throws an AppError, so inside runCommand it ends as kExitDataError.
 */
#include "common/Command.h"

#include "common/Errors.h"

#include <QIODevice>

namespace tempolog {
namespace {

bool isLineBreakOrTab(QChar c)
{
    switch (c.unicode()) {
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case 0x85: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

} // namespace

QString programVersion()
{
    return QStringLiteral(TEMPOLOG_VERSION);
}

// Exceptions of other types pass through to the caller.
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

void writeAllTo(QIODevice &device, const QByteArray &bytes, const QString &name)
{
    // A failed write returns -1 and a partial one a smaller count; both differ from the size.
    if (device.write(bytes) != bytes.size())
        throw AppError(
            ErrorCode::CannotWriteFile, QStringLiteral("%1: %2").arg(name, device.errorString()));
}

QString visibleLine(QString line)
{
    for (QChar &c : line) {
        // Tested first: tabs and most breaks are control characters too and would become U+FFFD,
        // while U+2028 and U+2029 are not and would pass unchanged.
        if (isLineBreakOrTab(c))
            c = QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return line;
}

} // namespace tempolog
