#include "app/ui/Startup.h"

#include "app/DataHome.h"
#include "app/ui/CommandLine.h"
#include "app/ui/Resources.h"
#include "common/Command.h"
#include "platform/SignalWatcher.h"
#include "platform/ui/DBusNotifications.h"
#include "platform/ui/DesktopIdle.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/QtSound.h"
#include "shell/AppContext.h"
#include "shell/ui/AboutForm.h"
#include "timing/ui/TimerForm.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <memory>

namespace tempolog {

int runProgram(int argc, char *argv[])
{
    // Nothing to show on: say so in one line rather than abort inside Qt.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("tempolog: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n", stderr);
        return 1;
    }
    QApplication app(argc, argv); // takes Qt's own options out of argv
    if (const int refused = refuseStrayArguments(argc, argv))
        return refused;
    if (!enterDataHomeIfAsked(argc, argv))
        return kExitDataError;
    setUpApplication();

    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::QtSound sound;
    platform::SystemProcesses processes;
    platform::DBusNotifications notifications;
    platform::DesktopIdle idle;
    SettingsStore settings;
    AppContext context { platform::Services {
                             clock, dialogs, sound, processes, &notifications, &idle },
        settings, nullptr, {} };
    return runMainWindow(app, context);
}

void setUpApplication()
{
    initResources();
    QApplication::setOrganizationName(QStringLiteral("Tempolog"));
    QApplication::setApplicationName(QStringLiteral("Tempolog"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tempolog.svg")));
}

int runMainWindow(QApplication &app, AppContext &context)
{
    platform::SignalWatcher signals;
    TimerForm mainWindow(context);
    // Before any event is let through: a signal that comes during the splash or
    // a box of the load still carries a running task and ends the program.
    QObject::connect(&signals, &platform::SignalWatcher::terminationRequested, &mainWindow,
        &TimerForm::terminationRequested);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &mainWindow, &TimerForm::sessionEnding);

    // The splash: topmost and centred, painted before the main window loads.
    auto splash = std::make_unique<AboutForm>();
    splash->hideOkButton();
    splash->show();
    QApplication::processEvents();

    mainWindow.load(splash.get()); // the splash stays on top: its reports must open over it
    if (mainWindow.isEnding())
        return 0; // a signal came during the load; no event loop was left to end
    mainWindow.show();
    splash.reset();
    return app.exec();
}

} // namespace tempolog
