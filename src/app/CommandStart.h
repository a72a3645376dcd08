#pragma once

#include <QtGlobal>

class QFile;
class QMessageLogContext;
class QString;

namespace tempolog {

class TimerLink;

// The command's failures are its own one-line messages; Qt's notes about
// the desktop session it does not use would only garble them.
void dropQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message);

// The standard streams by their descriptors: through C's buffered streams, a
// write that fails (a full disk under a redirection) would fail only at the
// exit, unseen. False when either cannot be opened.
bool openStandardStreams(QFile &out, QFile &err);

// "tempolog start|stop|status ..." (argv[1] the command) in a core
// application, asking the running program through `link`: the program's
// module links the session bus, the timer's module one that finds no
// program. Returns the exit status.
int runTimerCommandLine(int argc, char *argv[], TimerLink &link);

} // namespace tempolog
