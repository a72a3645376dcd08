#include "timing/TimingSession.h"

#include "common/Formats.h"
#include "data/ClientsTable.h"
#include "data/EmployeesTable.h"
#include "data/TimesTable.h"
#include "shell/AppContext.h"
#include "timing/CarriedTask.h"

namespace tempolog {

TimingSession::TimingSession(AppContext &context, RunningTaskRecords &records)
    : m_context(context)
    , m_records(records)
{
}

void TimingSession::showLatest()
{
    const std::optional<TimeEntry> row = TimesTable(m_context.db()).latest();
    if (!row)
        return;
    // Its own times, also when its employee is gone (the choice brings the same row).
    m_times = { row->start, row->dateToday, row->end, row->hours };
    m_billable = row->billable;
    const std::optional<QString> name
        = row->employeeId ? EmployeesTable(m_context.db()).nameOf(*row->employeeId) : std::nullopt;
    if (name)
        chooseEmployee(*row->employeeId, *name);
}

QString TimingSession::taskEmployee() const
{
    return m_employee ? m_employee->name : m_unlistedEmployee;
}

void TimingSession::setEmployee(const std::optional<ChosenEmployee> &employee)
{
    m_employee = employee;
    m_context.state.currentEmployeeId = employee ? employee->id : 0;
    m_unlistedEmployee.clear();
}

void TimingSession::chooseEmployee(qint64 id, const QString &shownName)
{
    const Database &db = m_context.db();
    const std::optional<QString> name = EmployeesTable(db).nameOf(id);
    if (!name)
        throw AppError(ErrorCode::ItemNotFound, QStringLiteral("Employee '%1'.").arg(shownName));
    // A name chosen for a running task that has none listed says whose task
    // it is: its client and work stay as they are.
    const bool namesTheTask = m_running && !m_employee;
    setEmployee(ChosenEmployee { id, *name });
    if (namesTheTask)
        return;
    const std::optional<TimeEntry> latest = TimesTable(db).latestForEmployee(id);
    if (!latest)
        return;
    if (latest->client.isEmpty()) {
        // A task timed with no client chosen: no client to show, and none missing to report.
        m_client.clear();
    } else {
        const std::optional<QString> listed = ClientsTable(db).listedName(latest->client);
        if (!listed)
            throw AppError(
                ErrorCode::ItemNotFound, QStringLiteral("Client '%1'.").arg(latest->client));
        m_client = *listed;
    }
    takeEntry(*latest);
}

void TimingSession::chooseClient(const QString &client)
{
    m_client = client;
    if (!m_employee)
        return;
    const std::optional<TimeEntry> latest
        = TimesTable(m_context.db()).latestForEmployeeAndClient(m_employee->id, client);
    if (latest)
        takeEntry(*latest);
}

void TimingSession::clearClient()
{
    m_client.clear();
}

void TimingSession::chooseRecent(const RecentTask &recent)
{
    const Database &db = m_context.db();
    const std::optional<QString> name = EmployeesTable(db).nameOf(recent.employeeId);
    if (!name)
        throw AppError(
            ErrorCode::ItemNotFound, QStringLiteral("Employee '%1'.").arg(recent.employee));
    // Never started under another client than the one the menu showed.
    QString client;
    if (!recent.client.isEmpty()) {
        const std::optional<QString> listed = ClientsTable(db).listedName(recent.client);
        if (!listed)
            throw AppError(
                ErrorCode::ItemNotFound, QStringLiteral("Client '%1'.").arg(recent.client));
        client = *listed;
    }
    setEmployee(ChosenEmployee { recent.employeeId, *name });
    m_client = client;
    m_project = recent.project;
    m_task = recent.task;
    m_billable = recent.billable;
}

void TimingSession::takeEntry(const TimeEntry &entry)
{
    m_project = entry.project;
    m_task = entry.task;
    m_billable = entry.billable;
    // A running task keeps its own start; an idle window shows the chosen entry's times.
    if (!m_running)
        m_times = { entry.start, entry.dateToday, entry.end, entry.hours };
}

void TimingSession::refreshEmployee()
{
    const EmployeesTable employees(m_context.db());
    if (!m_employee) {
        if (m_unlistedEmployee.isEmpty())
            return;
        if (const std::optional<qint64> id = employees.idForName(m_unlistedEmployee))
            setEmployee(ChosenEmployee { *id, m_unlistedEmployee });
        return;
    }
    if (const std::optional<QString> name = employees.nameOf(m_employee->id)) {
        m_employee->name = *name;
        return;
    }
    const QString gone = m_employee->name;
    setEmployee(std::nullopt);
    // Whose task it is stays shown until a listed name is chosen for it.
    if (m_running)
        m_unlistedEmployee = gone;
}

void TimingSession::refreshClient()
{
    if (m_client.isEmpty())
        return;
    m_client = ClientsTable(m_context.db()).listedName(m_client).value_or(QString());
}

bool TimingSession::start(const QDateTime &now)
{
    if (!m_employee)
        return false;
    m_unlistedEmployee.clear(); // a cancelled task's
    begin(now, now.date(), TimesTable::newTaskKey());
    return true;
}

void TimingSession::begin(const QDateTime &start, const QDate &date, const QString &key)
{
    m_running = true;
    m_key = key;
    m_times = { start, date, std::nullopt, std::nullopt };
    m_unkept = m_records.write(recorded(), false);
}

RecordedTask TimingSession::recorded() const
{
    return { taskEmployee(), m_client, m_project, m_task, *m_times.start, *m_times.date, m_billable,
        m_key };
}

bool TimingSession::stopAt(const QDateTime &end)
{
    if (!m_employee)
        return false;
    const double hours
        = formats::hours(formats::elapsedHours(*m_times.start, end)).toDouble(); // as shown
    TimeEntry entry;
    entry.employeeId = m_employee->id;
    entry.client = m_client;
    entry.project = m_project;
    entry.task = m_task;
    entry.dateToday = m_times.date;
    entry.start = m_times.start;
    entry.end = end;
    entry.hours = hours;
    entry.billable = m_billable;
    entry.taskKey = m_key;
    // None added: the task was saved already under its key (by the copy that
    // left it behind). The window shows the row as it stands, not this Stop's.
    if (TimesTable::insert(m_context.db(), entry) == 0)
        entry = savedTask().value_or(entry);
    m_running = false;
    m_times = { entry.start, entry.dateToday, entry.end, entry.hours };
    // The session went on after all and the carried task is saved: nothing to
    // resume. The record goes last: until it does, the saved key tells a
    // later start that the task needs no offer.
    if (m_sessionEnd == SessionEnd::Carried)
        clearCarriedTask(m_context.settings);
    m_sessionEnd = SessionEnd::Undecided;
    m_records.remove();
    return true;
}

std::optional<TimeEntry> TimingSession::savedTask() const
{
    const TimesTable times(m_context.db());
    const std::optional<qint64> id = times.idOfTask(m_key);
    return id ? times.byId(*id) : std::nullopt;
}

void TimingSession::cancel()
{
    // A task carried over a session end that did not come is cancelled too.
    if (m_sessionEnd == SessionEnd::Carried)
        clearCarriedTask(m_context.settings);
    if (m_running)
        m_records.remove();
    m_running = false;
    m_unlistedEmployee.clear();
}

void TimingSession::closeWindow()
{
    if (m_running && m_sessionEnd != SessionEnd::Carried)
        m_records.remove();
    m_running = false;
}

void TimingSession::carry()
{
    const QString date = formats::dateShort(*m_times.date);
    CarriedTask { taskEmployee(), m_client, m_project, m_task,
        date + QLatin1Char(' ') + formats::timeAmPm(m_times.start->time()), date,
        m_billable ? QStringLiteral("1") : QStringLiteral("0") }
        .write(m_context.settings);
    // Best effort, as the settings themselves: the carry stands without it.
    (void)m_records.write(recorded(), true);
    m_sessionEnd = SessionEnd::Carried;
}

void TimingSession::keepAfterSessionEnd()
{
    if (m_sessionEnd == SessionEnd::Carried) {
        clearCarriedTask(m_context.settings);
        (void)m_records.write(recorded(), false);
    }
    m_sessionEnd = SessionEnd::Undecided;
}

void TimingSession::terminate()
{
    // Carried as it is now, also when an earlier end of the session carried it;
    // a task the user chose to cancel at that end stays cancelled.
    if (m_running && m_sessionEnd != SessionEnd::Dropped)
        carry();
    else if (m_running)
        m_records.remove();
    m_running = false;
}

QVector<RunningTaskRecords::Record> TimingSession::carriedRecords() const
{
    const CarriedTask carried = CarriedTask::read(m_context.settings);
    QVector<RunningTaskRecords::Record> found;
    for (const RunningTaskRecords::Record &r : m_records.all())
        if (r.carried && r.task.isDescribedBy(carried))
            found.append(r);
    return found;
}

std::optional<TaskToResume> TimingSession::carryToOffer()
{
    if (!carriedTaskPending(m_context.settings))
        return std::nullopt;
    const QVector<RunningTaskRecords::Record> records = carriedRecords();
    QString key;
    for (const RunningTaskRecords::Record &r : records) {
        // The carry of a copy that still runs describes that copy's running task.
        if (RunningTaskRecords::isRunning(r.copy))
            return std::nullopt;
        if (TimesTable(m_context.db()).hasTask(r.task.key)) {
            settleCarry();
            return std::nullopt;
        }
        key = r.task.key;
    }
    const CarriedTask carried = CarriedTask::read(m_context.settings);
    const QDate today = m_context.services.clock.today();
    return TaskToResume { carried.user, carried.client, carried.project, carried.task,
        carried.start(today), carried.startTime, carried.date(today), carried.isBillable(), key };
}

void TimingSession::settleCarry()
{
    const QVector<RunningTaskRecords::Record> records = carriedRecords();
    clearCarriedTask(m_context.settings);
    for (const RunningTaskRecords::Record &r : records)
        m_records.discard(r);
}

QVector<RunningTaskRecords::Record> TimingSession::leftBehind()
{
    QVector<RunningTaskRecords::Record> left;
    for (const RunningTaskRecords::Record &r : m_records.all()) {
        if (r.copy.window == m_records.self().window || RunningTaskRecords::isRunning(r.copy))
            continue;
        // Saved before its copy could remove the record (killed in between).
        if (TimesTable(m_context.db()).hasTask(r.task.key))
            m_records.discard(r);
        else
            left.append(r);
    }
    return left;
}

ResumeProblems TimingSession::resume(const TaskToResume &task)
{
    ResumeProblems problems;
    const Database &db = m_context.db();
    // Never the employee shown before: the Stop would save the task under them.
    setEmployee(std::nullopt);
    // An empty name was no choice when the task was carried: nothing to restore or report.
    if (!task.employee.isEmpty()) {
        const std::optional<qint64> id = EmployeesTable(db).idForName(task.employee);
        if (!id) {
            problems.missingEmployee = task.employee;
            m_unlistedEmployee = task.employee;
        } else {
            try {
                chooseEmployee(*id, task.employee);
            } catch (const AppError &) {
                // The latest entry's client is gone: the carried client is chosen next anyway.
            }
        }
    }
    // No client rather than the employee's latest one, also for a task
    // carried without one: the Stop would save it there.
    const std::optional<QString> listed
        = task.client.isEmpty() ? std::nullopt : ClientsTable(db).listedName(task.client);
    if (listed) {
        chooseClient(*listed);
    } else {
        clearClient();
        problems.missingClient = task.client;
    }
    m_project = task.project;
    m_task = task.task;
    m_billable = task.billable;
    const QString key = task.key.isEmpty() ? TimesTable::newTaskKey() : task.key;
    if (task.start) {
        // The date belongs to the start; a date that cannot be read is the start's own.
        begin(*task.start, task.date.value_or(task.start->date()), key);
    } else {
        const QDateTime now = m_context.services.clock.now();
        begin(now, now.date(), key);
        problems.unreadableStart = task.startText;
    }
    return problems;
}

} // namespace tempolog
