#pragma once

#include "timing/RunningTaskRecord.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

struct AppContext;
class TimingSession;

// What "tempolog status" tells when nothing runs.
inline const QString kNoTaskRunning = QStringLiteral("No task is running.");

// The timer as a script sees it: the task that runs, or the one the main
// window shows (what a Start would start), and the line that tells.
struct TimerStatus {
    bool running = false;
    QString employee; // "LastName, FirstName"; empty when none is chosen
    QString client;
    QString project;
    QString task;
    std::optional<QDateTime> start; // the running task's
    QString text; // the running task's line, or kNoTaskRunning
};

// The session's timer at `now`.
TimerStatus timerStatus(const TimingSession &session, const QDateTime &now);

// A script's requests of the running program's timer (over the session
// bus): the acts of the main window's Start/Stop on its session, so every
// rule of a click holds. A request that cannot be done changes nothing and
// throws CommandFailure (status 1) with the line to tell; a failure of the
// database throws AppError.
class TimerRequests {
public:
    TimerRequests(AppContext &context, TimingSession &session);

    // Starts a task for the chosen employee. A client given must be listed
    // (in any case) and is chosen as in the window: its latest entry brings
    // project and task. A project or task given replaces the one shown;
    // nothing given starts the task the window shows.
    void start(const QString &client, const QString &project, const QString &task);
    // Stops and saves the running task now, or at a typed time ("5:30 PM",
    // "1/2/27 5:30 PM") between its start and now.
    void stopAt(const QString &typedEnd = QString());

private:
    AppContext &m_context;
    TimingSession &m_session;
};

} // namespace tempolog
