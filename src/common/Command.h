#pragma once

#include <QString>
#include <functional>

class QIODevice;

namespace tempolog {

// Exit statuses of the program's commands ("tempolog report", "tempolog copy-data").
inline constexpr int kExitOk = 0;
inline constexpr int kExitDataError
    = 1; // a missing, damaged or refused database, an unwritable output
inline constexpr int kExitUsageError = 2; // a bad option, value or date

// A failure a command reports in one line and ends with its status.
struct CommandFailure {
    int status;
    QString message;
};

// The program's version, as the build names it ("0.1.0").
QString programVersion();

// A terminal obeys a value's control characters (ESC starts its commands,
// BEL rings) and starts a new row at a line break inside one. Each becomes
// one visible character, so a line's columns stay where they are: a line
// break or a tab a space, any other control character U+FFFD.
QString visibleLine(QString line);

// Runs a command's work, which returns the exit status: a CommandFailure, or
// an AppError (a data error, told by its number and description), becomes one
// line on `err` after the command's name.
int runCommand(const QString &command, QIODevice &err, const std::function<int()> &work);

// How a command's failed write names its standard output.
inline const QString kStandardOutput = QStringLiteral("standard output");
// The bytes to an open device (standard output), every byte or an AppError
// naming `name`: a full disk or a closed pipe is a failure, not a success.
void writeAllTo(QIODevice &device, const QByteArray &bytes, const QString &name);

} // namespace tempolog
