#pragma once

#include "platform/ProcessIdentity.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace tempolog {

class SettingsStore;
struct CarriedTask;

// A running task as the main window shows it at its start.
struct RecordedTask {
    QString employee; // "LastName, FirstName"
    QString client;
    QString project;
    QString task;
    QDateTime start;
    QDate date;
    bool billable = false;
    QString key; // the task's key, saved with its row (none in records of older versions)

    // Whether a carry in the settings describes this task.
    bool isDescribedBy(const CarriedTask &carried) const;
};

// The copy of the program that times a task: its process and, as one process
// may hold more than one main window (tests do), the window's own token.
struct CopyIdentity {
    platform::ProcessIdentity process;
    QString window;
};

// The durable records of running tasks: one small file per copy that times a
// task, written when the task starts and removed when it is saved or
// cancelled, so that a task whose copy was killed, crashed, lost its display
// or lost its power is still known at the next start. The files lie in a
// folder beside the settings file (see docs/data-format.md).
class RunningTaskRecords {
public:
    // The records in `directory`, this copy's among them.
    explicit RunningTaskRecords(QString directory);
    ~RunningTaskRecords();
    RunningTaskRecords(const RunningTaskRecords &) = delete;
    RunningTaskRecords &operator=(const RunningTaskRecords &) = delete;

    // The folder beside the settings file.
    static QString directoryBeside(const SettingsStore &settings);

    const CopyIdentity &self() const { return m_self; }

    // This copy's record, written in one piece: at the start of a task, and
    // again with `carried` when the task is carried in the settings. No
    // value when it was written; otherwise why it could not be (a full or
    // read-only disk), and no record is left.
    [[nodiscard]] std::optional<QString> write(const RecordedTask &task, bool carried);
    void remove();

    struct Record {
        QString file;
        CopyIdentity copy;
        RecordedTask task;
        bool carried = false;
    };
    // The records that can be read, oldest start first.
    QVector<Record> all() const;
    // Whether the copy that wrote a record still runs. A copy on another
    // machine cannot be asked and counts as running.
    static bool isRunning(const CopyIdentity &copy);
    void discard(const Record &record);

private:
    QString m_directory;
    CopyIdentity m_self;
};

// A task's start as its lines show it: the time, with the date before it
// when it is not `today`.
QString shownTaskStart(const QDateTime &start, const QDate &today);
// The time a task started at `start` has run at `now`, as "h:mm" (a clock
// set back shows "0:00").
QString elapsedText(const QDateTime &start, const QDateTime &now);
// One line for a running task at `now`: "Lee, Ann / Acme / Website /
// Layout, since 9:05 AM (1:25 elapsed)", the start's date before its time
// when it began on another day. Safe for a terminal.
QString runningTaskLine(const RecordedTask &task, const QDateTime &now);

} // namespace tempolog
