#include "app/CommandStart.h"

#include "common/Command.h"
#include "platform/Clock.h"
#include "settings/SettingsStore.h"
#include "timing/TimerCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <cstdio>
#include <unistd.h>

namespace tempolog {

void dropQtNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

bool openStandardStreams(QFile &out, QFile &err)
{
    return out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)
        && err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int runCoreCommand(int argc, char *argv[], const CoreCommand &command)
{
    qInstallMessageHandler(dropQtNotes);
    const QCoreApplication app(argc, argv);
    // Qt's logging is set up here, before a bus's thread starts: its first
    // note, made up there while this thread reads the running-task records,
    // would set it up in both at once and corrupt the heap.
    QLoggingCategory::defaultCategory();
    QFile out;
    QFile err;
    if (!openStandardStreams(out, err))
        return kExitDataError;
    const SettingsStore settings;
    return command(QCoreApplication::arguments().mid(2), out, err, settings);
}

// A core application only: a desktop shortcut's start and stop should be as
// quick as the key.
int runTimerCommandLine(int argc, char *argv[], TimerLink &link)
{
    return runCoreCommand(argc, argv,
        [&](const QStringList &arguments, QFile &out, QFile &err, const SettingsStore &settings) {
            platform::SystemClock clock;
            TimerCommandEnvironment environment { out, err, clock, settings, link };
            return runTimerCommand(QString::fromLocal8Bit(argv[1]), arguments, environment);
        });
}

} // namespace tempolog
