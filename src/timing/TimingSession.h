#pragma once

#include "timing/RunningTaskRecord.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace tempolog {

struct AppContext;
struct RecentTask;
struct TimeEntry;

// The employee chosen on the main window.
struct ChosenEmployee {
    qint64 id = 0;
    QString name; // "LastName, FirstName"
};

// What a resumption restores, from a carry over a session end or from the
// record of a copy that no longer runs.
struct TaskToResume {
    QString employee;
    QString client;
    QString project;
    QString task;
    std::optional<QDateTime> start; // none: the carried start could not be read
    QString startText;
    std::optional<QDate> date;
    bool billable = false;
    QString key; // none: a task carried without its record
};

// What a resumption could not restore; empty names where it could.
struct ResumeProblems {
    QString missingEmployee;
    QString missingClient;
    std::optional<QString> unreadableStart;

    bool any() const
    {
        return !missingEmployee.isEmpty() || !missingClient.isEmpty() || unreadableStart;
    }
};

// The main window's task without the window: the chosen employee and
// client, the project, task and Billable typed, the entry whose times are
// shown, and the running task with its key and durable record. Its methods
// are the user's acts; the window shows what it holds, so what is shown is
// what is saved. Database failures throw AppError.
class TimingSession {
public:
    TimingSession(AppContext &context, RunningTaskRecords &records);

    const std::optional<ChosenEmployee> &employee() const { return m_employee; }
    // The running task's employee while no listed one is chosen for it: the
    // task was resumed under a name the list no longer holds, or its employee
    // was removed while it ran. The Stop waits for a listed name. Empty
    // otherwise.
    const QString &unlistedEmployee() const { return m_unlistedEmployee; }
    // The name the running task goes by: the chosen employee's, or the unlisted one.
    QString taskEmployee() const;
    // As the Clients table spells it; empty when no client is chosen.
    const QString &client() const { return m_client; }
    const QString &project() const { return m_project; }
    const QString &task() const { return m_task; }
    bool billable() const { return m_billable; }
    // The running task's, or those of the entry last chosen or stopped.
    std::optional<QDateTime> start() const { return m_times.start; }
    std::optional<QDate> date() const { return m_times.date; }
    std::optional<QDateTime> end() const { return m_times.end; }
    std::optional<double> hours() const { return m_times.hours; }
    bool isRunning() const { return m_running; }
    QString taskKey() const { return m_key; }

    // The load: the latest entry of all, its employee chosen when there is one.
    void showLatest();
    // The employee's latest entry brings its client, project, task and
    // Billable, and while no task runs its times; an employee without
    // entries changes nothing else; so does a name chosen for a running task
    // that had no listed one. Throws when the employee is gone or the
    // entry's client is no longer listed (the employee stays chosen).
    void chooseEmployee(qint64 id, const QString &shownName);
    // The client as listed (any case); its latest entry for the employee
    // brings the project, task and Billable (and the times while idle).
    void chooseClient(const QString &client);
    void clearClient();
    // A task timed before, to start again: its employee, client, project,
    // task and Billable. Throws, and changes nothing, when its employee or
    // its client is no longer listed.
    void chooseRecent(const RecentTask &recent);
    void setProject(const QString &project) { m_project = project; }
    void setTask(const QString &task) { m_task = task; }
    void setBillable(bool billable) { m_billable = billable; }
    // After the employee or client windows changed the lists: a chosen one
    // that is gone is chosen no more (a running task keeps the name as
    // unlisted); a renamed one keeps its choice; an unlisted name listed
    // again is chosen, the task's work left as it is.
    void refreshEmployee();
    void refreshClient();

    // Starts a task at `now` under a new key: false, and nothing started,
    // when no employee is chosen.
    bool start(const QDateTime &now);
    // Why the running task's record could not be kept at its start (none: it was).
    const std::optional<QString> &unkeptReason() const { return m_unkept; }
    // Saves the running task ending at `end`: false, and the task runs on,
    // when no employee is chosen. A save that fails throws and the task runs
    // on; a task already saved under its key is not saved again, and the
    // session then shows that row's times.
    bool stopAt(const QDateTime &end);
    // The task is dropped (a cancel): its record and any carry of it go.
    void cancel();
    // The window closes: a task carried over the session end keeps its
    // record, which marks the carry as this copy's; any other is dropped.
    void closeWindow();

    // The end of the desktop session.
    enum class SessionEnd { Undecided, Carried, Dropped };
    SessionEnd sessionEnd() const { return m_sessionEnd; }
    // Writes the running task to the settings, and its record as carried.
    void carry();
    // The user kept the task at a session end that may not come: an earlier carry no longer stands.
    void keepAfterSessionEnd();
    // The user cancelled the task at a session end that may still not come.
    void dropAtSessionEnd() { m_sessionEnd = SessionEnd::Dropped; }
    // A termination signal: the task is carried unless it was cancelled at a session end.
    void terminate();

    // The carry over a session end to offer, if any: none when nothing is
    // carried, when a copy that still runs carried it, or when its task is
    // saved already (then the carry and its record go unasked).
    std::optional<TaskToResume> carryToOffer();
    // The carry was answered: it and its records go.
    void settleCarry();
    // The records of copies that no longer run, oldest start first; records
    // of tasks saved already are removed unasked.
    QVector<RunningTaskRecords::Record> leftBehind();
    void discard(const RunningTaskRecords::Record &record) { m_records.discard(record); }
    // Chooses the task's employee and client by name, sets its work, and
    // runs it from its start (now when the start cannot be read), under its
    // key. An employee not listed is chosen by no one, never by whoever was
    // shown before: the task keeps the name as unlisted.
    ResumeProblems resume(const TaskToResume &task);

private:
    // The employee chosen (none: no one), and no unlisted name any more.
    void setEmployee(const std::optional<ChosenEmployee> &employee);
    void begin(const QDateTime &start, const QDate &date, const QString &key);
    void takeEntry(const TimeEntry &entry);
    RecordedTask recorded() const;
    // The row saved under the running task's key, if there is one.
    std::optional<TimeEntry> savedTask() const;
    QVector<RunningTaskRecords::Record> carriedRecords() const;

    AppContext &m_context;
    RunningTaskRecords &m_records;
    std::optional<ChosenEmployee> m_employee;
    QString m_unlistedEmployee;
    QString m_client;
    QString m_project;
    QString m_task;
    bool m_billable = false;
    struct Times {
        std::optional<QDateTime> start;
        std::optional<QDate> date;
        std::optional<QDateTime> end;
        std::optional<double> hours;
    };
    Times m_times;
    bool m_running = false;
    QString m_key;
    std::optional<QString> m_unkept;
    SessionEnd m_sessionEnd = SessionEnd::Undecided;
};

} // namespace tempolog
