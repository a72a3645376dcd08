#pragma once

#include <QStringList>
#include <QtGlobal>
#include <functional>

class QFile;
class QMessageLogContext;

namespace tempolog {

class SettingsStore;
class TimerLink;

// The command's failures are its own one-line messages; Qt's notes about
// the desktop session it does not use would only garble them.
void dropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The standard streams by their descriptors: through C's buffered streams, a
// write that fails (a full disk under a redirection) would fail only at the
// exit, unseen. False when either cannot be opened.
bool openStandardStreams(QFile &out, QFile &err);

// A command of a core application: given its arguments after the command's
// name, the standard streams checked, and the settings only read. Returns
// the exit status.
using CoreCommand = std::function<int(
    const QStringList &arguments, QFile &out, QFile &err, const SettingsStore &settings)>;
int runCoreCommand(int argc, char *argv[], const CoreCommand &command);

// "tempolog start|stop|status ..." (argv[1] the command) in a core
// application, asking the running program through `link`: the program's
// module links the session bus, the timer's module one that finds no
// program. Returns the exit status.
int runTimerCommandLine(int argc, char *argv[], TimerLink &link);

} // namespace tempolog
