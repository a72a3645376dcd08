#pragma once

#include "support/TrayHost.h"
#include "timing/TimingFixture.h"
#include "timing/TrayMenu.h"
#include "timing/ui/TimerForm.h"

namespace testing {

// Bob timed Acme's roof this morning, Ann Acme's audit yesterday; the load chooses Bob.
struct TrayDesk {
    TimerFixture f;
    tempolog::TimerForm *form = nullptr;

    // Waits for the icon where the watcher has a host (`trayThere`).
    explicit TrayDesk(const QString &closeToTray = QString(), bool trayThere = StandInWatcher::host)
    {
        const qint64 ann = f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
        const qint64 bob = f.addEmployee(QStringLiteral("Ross"), QStringLiteral("Bob"));
        f.addClient(QStringLiteral("Acme"));
        f.addWork(ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -1));
        f.addWork(bob, "Acme", "Build", "Roof", at(8, 0));
        if (!closeToTray.isEmpty())
            f.env.settings.write(tempolog::tray::kCloseToTraySetting, closeToTray);
        f.env.clock.set(at(10, 0));
        const qsizetype before = StandInWatcher().items().size();
        form = &f.open();
        form->show();
        if (trayThere && !iconRegistered(before))
            qWarning("the icon did not register with the watcher");
    }
};

} // namespace testing
