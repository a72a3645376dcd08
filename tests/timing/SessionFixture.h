#pragma once

#include "timing/CarriedTask.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimingFixture.h"

#include <QDir>

// A running task on the main window, with the questions of the session end
// and of resumption.
namespace testing {

inline const QString kSessionQuestion = QStringLiteral(
    "This desktop session is closing and a task is in progress.  Do you wish to continue the "
    "timing of the current task after the desktop session restarts?");
inline const QString kResumeQuestion
    = QStringLiteral("A task was cancelled when the desktop session was last ended.  Do you wish "
                     "to continue the timing of the task?");

inline QString sessionQuestion()
{
    return describe({ kSessionQuestion, QStringLiteral("Arbelon"), platform::Icon::Question,
        platform::Buttons::YesNo, platform::Answer::Yes });
}

inline QString resumeQuestion()
{
    return describe({ kResumeQuestion, QStringLiteral("Tempolog 96"), platform::Icon::Question,
        platform::Buttons::YesNo, platform::Answer::Yes });
}

// Ann works for Acme and Beta; Bob's row is the latest, so the window opens on him.
// Ann's task is running from 4:50 PM, billable.
struct RunningTask {
    TimerFixture f;
    qint64 ann = 0;

    RunningTask()
    {
        ann = f.addEmployee("Lee", "Ann");
        const qint64 bob = f.addEmployee("Ross", "Bob");
        for (const char *client : { "Acme", "Beta" })
            f.addClient(QString::fromLatin1(client));
        f.addWork(ann, "Acme", "Audit", "Ledgers", at(9, 0, 0, -2));
        f.addWork(ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
        f.addWork(bob, "Beta", "Bob's", "Roof", at(8, 0));
        tempolog::TimerForm &form = f.open();
        f.selectEmployee("Lee, Ann");
        f.selectClient("Acme");
        ui(form).project->setText(QStringLiteral("Year-end audit"));
        ui(form).task->setText(QStringLiteral("Inventory count"));
        ui(form).billable->setChecked(true);
        f.clickStartStopAt(at(16, 50, 37));
    }
    tempolog::TimerForm &form() { return *f.form; }

    // What the settings hold of a carried task, "Cancelled" first.
    QList<std::pair<QString, QString>> carriedValues() const
    {
        QList<std::pair<QString, QString>> values;
        for (const auto &[name, value] : tempolog::CarriedTask::read(f.env.settings).values())
            values.append({ name, f.setting(name) });
        return values;
    }

    // Stops the task an hour after it started: the start the row is saved with.
    QString stoppedStart()
    {
        f.clickStartStopAt(at(17, 50));
        return f.rows().last().start;
    }

    // The program started again on the same settings and file.
    tempolog::TimerForm &restart(const QDateTime &now)
    {
        f.env.clock.set(now);
        return f.open();
    }
};

inline const QList<std::pair<QString, QString>> kAnnsCarriedTask
    = { { "Cancelled", "True" }, { "User", "Lee, Ann" }, { "Client", "Acme" },
          { "Project", "Year-end audit" }, { "Task", "Inventory count" },
          { "StartTime", "12/18/26 4:50 PM" }, { "StartDate", "12/18/26" }, { "Billable", "1" } };

inline bool nothingCarried(const TimerFixture &f)
{
    for (const auto &value : kAnnsCarriedTask)
        if (f.hasSetting(value.first))
            return false;
    return true;
}

// The durable records of running tasks, by file name, beside the environment's settings.
inline QStringList recordFiles(const TimerFixture &f)
{
    return QDir(tempolog::RunningTaskRecords::directoryBeside(f.env.settings))
        .entryList({ QStringLiteral("*.task") }, QDir::Files);
}

} // namespace testing
