#include "app/ui/Startup.h"

#include "shell/AppContext.h"
#include "shell/ui/AboutForm.h"
#include "app/ui/Resources.h"
#include "timing/ui/TimerForm.h"
#include "platform/SignalWatcher.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/QtSound.h"
#include "platform/ui/DBusNotifications.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>

namespace tempolog {

int runProgram(int argc, char *argv[])
{
    // Nothing to show on: say so in one line rather than abort inside Qt.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("tempolog: no display found (DISPLAY and WAYLAND_DISPLAY are unset).\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    initResources();
    QApplication::setOrganizationName(QStringLiteral("Tempolog"));
    QApplication::setApplicationName(QStringLiteral("Tempolog"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tempolog.svg")));

    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::QtSound sound;
    platform::SystemProcesses processes;
    platform::DBusNotifications notifications;
    SettingsStore settings;
    AppContext context{platform::Services{clock, dialogs, sound, processes, &notifications},
                       settings, nullptr, {}};

    platform::SignalWatcher signals;

    // The splash: topmost and centred, painted before the main window loads.
    auto *splash = new AboutForm;
    splash->hideOkButton();
    splash->show();
    QApplication::processEvents();

    TimerForm mainWindow(context);
    mainWindow.load();
    QObject::connect(&signals, &platform::SignalWatcher::terminationRequested, &mainWindow,
                     &TimerForm::terminationRequested);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow,
                     &TimerForm::sessionEnding);
    mainWindow.show();
    delete splash;
    return app.exec();
}

} // namespace tempolog
