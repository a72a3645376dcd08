#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IdleSource.h"
#include "platform/Notifications.h"
#include "platform/Processes.h"
#include "platform/Sound.h"

namespace platform {

// The platform services one run of the program uses; the real set is made in
// main(), tests hand in fakes.
struct Services {
    Clock &clock;
    Dialogs &dialogs;
    Sound &sound;
    Processes &processes;
    // None where the desktop has no notification service to speak to.
    Notifications *notifications = nullptr;
    // None where nothing tells the desktop's idle time: time away is not watched.
    IdleSource *idle = nullptr;

    // The same services with a window's own boxes (its activation filter)
    // in place of the program's.
    Services withDialogs(Dialogs &windowDialogs) const
    {
        return { clock, windowDialogs, sound, processes, notifications, idle };
    }
};

} // namespace platform
