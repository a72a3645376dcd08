/*
 * Keeps one JSON file for each window that times a task, and turns a recorded task into the line
 * shown for it. write() names the file after the window's own token, so a second call replaces the
 * first record and remove() finds it again. all() reads the folder's records back, and isRunning()
 * judges the writer of one: a window of this process by the set of live tokens, another process by
 * its stored identity. The constructor and destructor keep that set up to date.
 */
#include "timing/RunningTaskRecord.h"

#include "common/Command.h"
#include "common/Formats.h"
#include "data/StoredForms.h"
#include "settings/SettingsStore.h"
#include "timing/CarriedTask.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tempolog {
namespace {

// write(), remove() and all() share this ending; with a new one, records already on disk would no
// longer be found.
const QString kSuffix = QStringLiteral(".task");
constexpr qint64 kLongestRecord = 64 * 1024; // far beyond any real one; a bigger file is no record

// The main windows of this process that are alive, by their tokens.
QSet<QString> g_liveWindows;

// The keys must match those in fromJson(), which reads an unknown or misspelt one as empty instead
// of failing.
QJsonObject toJson(const CopyIdentity &copy, const RecordedTask &task, bool carried)
{
    return {
        { QStringLiteral("host"), copy.process.host },
        { QStringLiteral("bootId"), copy.process.bootId },
        { QStringLiteral("pid"), copy.process.pid },
        { QStringLiteral("processStart"), copy.process.startTicks },
        { QStringLiteral("window"), copy.window },
        { QStringLiteral("carried"), carried },
        { QStringLiteral("employee"), task.employee },
        { QStringLiteral("client"), task.client },
        { QStringLiteral("project"), task.project },
        { QStringLiteral("task"), task.task },
        { QStringLiteral("start"), stored::fromDateTime(task.start).toString() },
        { QStringLiteral("date"), stored::fromDate(task.date).toString() },
        { QStringLiteral("billable"), task.billable },
        { QStringLiteral("taskKey"), task.key },
    };
}

// A missing key, or one of the wrong type, reads as an empty string, 0 or false, so a record
// without "taskKey" still loads, with an empty key.
std::optional<RunningTaskRecords::Record> fromJson(const QString &file, const QJsonObject &o)
{
    RunningTaskRecords::Record r;
    r.file = file;
    r.copy.process.host = o.value(QStringLiteral("host")).toString();
    r.copy.process.bootId = o.value(QStringLiteral("bootId")).toString();
    r.copy.process.pid = o.value(QStringLiteral("pid")).toInteger();
    r.copy.process.startTicks = o.value(QStringLiteral("processStart")).toInteger();
    r.copy.window = o.value(QStringLiteral("window")).toString();
    r.carried = o.value(QStringLiteral("carried")).toBool();
    r.task.employee = o.value(QStringLiteral("employee")).toString();
    r.task.client = o.value(QStringLiteral("client")).toString();
    r.task.project = o.value(QStringLiteral("project")).toString();
    r.task.task = o.value(QStringLiteral("task")).toString();
    const std::optional<QDateTime> start
        = stored::toDateTime(o.value(QStringLiteral("start")).toString());
    r.task.date = stored::toDate(o.value(QStringLiteral("date")).toString()).value_or(QDate());
    r.task.billable = o.value(QStringLiteral("billable")).toBool();
    r.task.key = o.value(QStringLiteral("taskKey")).toString();
    // Without its start or its copy a record tells nothing that could be resumed or judged.
    if (!start || r.copy.process.pid <= 0 || r.copy.window.isEmpty())
        return std::nullopt;
    r.task.start = *start;
    if (!r.task.date.isValid())
        r.task.date = start->date();
    return r;
}

} // namespace

// The start is compared as text, built from the `date` field and the time of `start`. A change to
// either format breaks the match with carries already stored.
bool RecordedTask::isDescribedBy(const CarriedTask &carried) const
{
    return carried.user == employee && carried.client == client && carried.project == project
        && carried.task == task
        && carried.startTime
        == formats::dateShort(date) + QLatin1Char(' ') + formats::timeAmPm(start.time());
}

RunningTaskRecords::RunningTaskRecords(QString directory)
    : m_directory(std::move(directory))
    , m_self { platform::ProcessIdentity::ofThisProcess(),
        QUuid::createUuid().toString(QUuid::WithoutBraces) }
{
    // isRunning() looks this token up for records of this process, where the process identity
    // alone cannot tell one window from another.
    g_liveWindows.insert(m_self.window);
}

// Only the token goes. The record file stays, so a task that was neither saved nor cancelled is
// still found by all().
RunningTaskRecords::~RunningTaskRecords()
{
    g_liveWindows.remove(m_self.window);
}

QString RunningTaskRecords::directoryBeside(const SettingsStore &settings)
{
    return QFileInfo(settings.filePath()).dir().filePath(QStringLiteral("RunningTasks"));
}

std::optional<QString> RunningTaskRecords::write(const RecordedTask &task, bool carried)
{
    const auto failed = [this](const QString &reason) {
        // An older record of this task would tell what is no longer so.
        remove();
        return QStringLiteral("its record could not be written in \"%1\" (%2)")
            .arg(QDir::toNativeSeparators(m_directory), reason);
    };
    if (!QDir().mkpath(m_directory))
        return failed(QStringLiteral("the folder cannot be made"));
    // Written beside and renamed over: a record is whole or absent, also after a power cut.
    QSaveFile file(QDir(m_directory).filePath(m_self.window + kSuffix));
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    const QByteArray text
        = QJsonDocument(toJson(m_self, task, carried)).toJson(QJsonDocument::Indented);
    // A full disk may take the bytes and refuse them only at the flush or the sync.
    if (file.write(text) != text.size() || !file.flush())
        return failed(file.errorString());
    // The bytes must reach the disk before commit() renames the file, or a power cut could leave
    // the new name without its content. The text for errno is made before failed() runs, as its
    // argument, so the remove() in there cannot change the reason.
    if (::fdatasync(file.handle()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    // Until this succeeds the data lies in a temporary file, which QSaveFile drops on an early
    // return.
    if (!file.commit())
        return failed(file.errorString());
    return std::nullopt;
}

void RunningTaskRecords::remove()
{
    QFile::remove(QDir(m_directory).filePath(m_self.window + kSuffix));
}

QVector<RunningTaskRecords::Record> RunningTaskRecords::all() const
{
    QVector<Record> records;
    const QDir dir(m_directory);
    for (const QFileInfo &info : dir.entryInfoList({ QLatin1Char('*') + kSuffix }, QDir::Files)) {
        QFile file(info.filePath());
        // A file that cannot be read or is no record is left as it is and not offered.
        if (info.size() > kLongestRecord || !file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (!doc.isObject())
            continue;
        if (std::optional<Record> record = fromJson(info.filePath(), doc.object()))
            records.append(std::move(*record));
    }
    // Tasks with the same start keep the order of the folder listing.
    std::stable_sort(records.begin(), records.end(),
        [](const Record &a, const Record &b) { return a.task.start < b.task.start; });
    return records;
}

bool RunningTaskRecords::isRunning(const CopyIdentity &copy)
{
    if (copy.process == platform::ProcessIdentity::ofThisProcess())
        return g_liveWindows.contains(copy.window);
    // Only a certain end counts as ended. A copy whose state cannot be found out is taken as
    // running, so its task is not treated as left behind while it may still be timed.
    return platform::livenessOf(copy.process) != platform::Liveness::Ended;
}

void RunningTaskRecords::discard(const Record &record)
{
    QFile::remove(record.file);
}

QString shownTaskStart(const QDateTime &start, const QDate &today)
{
    const QString time = formats::timeAmPm(start.time());
    return start.date() == today ? time
                                 : formats::shownDate(start.date()) + QLatin1Char(' ') + time;
}

QString elapsedText(const QDateTime &start, const QDateTime &now)
{
    const qint64 minutes = std::max<qint64>(0, formats::elapsedMinutes(start, now));
    // 65 minutes give "1:05", the minutes padded to two digits. Hours do not wrap at a day: 1500
    // minutes give "25:00".
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString runningTaskLine(const RecordedTask &task, const QDateTime &now)
{
    const QString noClient = QStringLiteral("(no client)");
    // One arg() call puts in all six texts in a single pass, so a client named "%5" stays as it
    // is; chained calls would replace it.
    return visibleLine(
        QStringLiteral("%1 / %2 / %3 / %4, since %5 (%6 elapsed)")
            .arg(task.employee.isEmpty() ? QStringLiteral("(no employee)") : task.employee,
                task.client.isEmpty() ? noClient : task.client, task.project, task.task,
                shownTaskStart(task.start, now.date()), elapsedText(task.start, now)));
}

} // namespace tempolog
