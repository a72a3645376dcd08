/*
 * Carries out start and stop requests on the window's TimingSession and describes its state. Both
 * requests check the session first and throw CommandFailure with a message for the user when they
 * cannot go on. A start then fills in client, project and task in that order before the timer
 * runs; a stop settles the end and hands it to the session. timerStatus() builds its line from the
 * same RecordedTask form that the records use.
 */
#include "timing/TimerRequests.h"

#include "common/Command.h"
#include "common/Formats.h"
#include "data/ClientsTable.h"
#include "shell/AppContext.h"
#include "timing/LongTask.h"
#include "timing/TimingSession.h"

namespace tempolog {
namespace {

const QString kAlreadyRunning = QStringLiteral("A task is running already: %1");
const QString kChooseEmployee
    = QStringLiteral("Choose your name in Tempolog's window before you start a task.");
const QString kChooseEmployeeToStop = QStringLiteral(
    "Choose your name in Tempolog's window before you stop the task.  It keeps running until "
    "then.");
const QString kUnknownClient
    = QStringLiteral("There is no client \"%1\".  Add it in the Clients window first.");
const QString kBadEnd = QStringLiteral("\"%1\" is no time between the start of the task (%2) and "
                                       "now.  Type a time (5:30 PM) or a date and a time "
                                       "(%3 5:30 PM).");

[[noreturn]] void refuse(const QString &message)
{
    throw CommandFailure { kExitDataError, message };
}

RecordedTask runningTaskOf(const TimingSession &session)
{
    RecordedTask task;
    task.employee = session.taskEmployee();
    task.client = session.client();
    task.project = session.project();
    task.task = session.task();
    task.start = session.start().value_or(QDateTime());
    // Without a date of its own the task takes the day of its start.
    task.date = session.date().value_or(task.start.date());
    task.billable = session.billable();
    task.key = session.taskKey();
    return task;
}

} // namespace

TimerStatus timerStatus(const TimingSession &session, const QDateTime &now)
{
    TimerStatus status;
    status.running = session.isRunning();
    // This is the employee chosen in the window, while the line in `text` names the one the task
    // belongs to; the two are read separately.
    status.employee = session.employee() ? session.employee()->name : QString();
    status.client = session.client();
    status.project = session.project();
    status.task = session.task();
    if (status.running)
        status.start = session.start();
    status.text = status.running ? runningTaskLine(runningTaskOf(session), now) : kNoTaskRunning;
    return status;
}

TimerRequests::TimerRequests(AppContext &context, TimingSession &session)
    : m_context(context)
    , m_session(session)
{
}

void TimerRequests::start(const QString &client, const QString &project, const QString &task)
{
    // Everything is checked before anything changes: a refused start leaves the window as it was.
    if (m_session.isRunning())
        refuse(kAlreadyRunning.arg(timerStatus(m_session, m_context.services.clock.now()).text));
    if (!m_session.employee())
        refuse(kChooseEmployee);
    if (!client.isEmpty()) {
        // The session gets the name as listed, not as typed. The lookup comes before the first
        // change, so an unknown client leaves the choice alone.
        const std::optional<QString> listed = ClientsTable(m_context.db()).listedName(client);
        if (!listed)
            refuse(kUnknownClient.arg(visibleLine(client)));
        m_session.chooseClient(*listed);
    }
    // The project and task must follow the client, since choosing a client brings its latest
    // project and task and would overwrite them. An empty name keeps what is there.
    if (!project.isEmpty())
        m_session.setProject(project);
    if (!task.isEmpty())
        m_session.setTask(task);
    m_session.start(m_context.services.clock.now());
}

void TimerRequests::stopAt(const QString &typedEnd)
{
    if (!m_session.isRunning())
        refuse(kNoTaskRunning);
    const QDateTime now = m_context.services.clock.now();
    // Relies on a running session having a start; the check above must stay first.
    const QDateTime start = *m_session.start();
    std::optional<QDateTime> end = now;
    // Blank text leaves `end` at now. Otherwise typedEnd() decides, and gives none for an end
    // before the start or after now.
    if (!typedEnd.trimmed().isEmpty())
        end = longtask::typedEnd(typedEnd.trimmed(), start, now);
    if (!end)
        refuse(kBadEnd.arg(visibleLine(typedEnd), shownTaskStart(start, now.date()),
            formats::shownDate(start.date())));
    // A false result is reported as a missing employee, and the message says that the task keeps
    // running.
    if (!m_session.stopAt(*end))
        refuse(kChooseEmployeeToStop);
}

} // namespace tempolog
