#include "maintenance/ImportMerge.h"

#include "data/ClientsTable.h"
#include "data/Database.h"
#include "data/EmployeesTable.h"
#include "data/ImportSource.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <filesystem>
#include <tuple>

namespace tempolog {
namespace {

const QString kClients = QStringLiteral("Clients");
const QString kEmployees = QStringLiteral("Employees");
const QString kTimes = QStringLiteral("Times");
const QString kAlarms = QStringLiteral("ALARMS");

// The client windows let no two clients share a name in any case of any
// letter; the import keeps to the same rule.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

QString employeeKey(const EmployeeFullName &e)
{
    // The null character keeps the two names apart: without it "Lee", "Ann" and "Leea", "nn" would
    // both give "leeann".
    return nameKey(e.lastName) + QChar(0) + nameKey(e.firstName);
}

qint64 mergeClients(Database &db, ImportSource &source, const ImportProgress &progress)
{
    source.checkTable(kClients);
    return db.inTransaction([&] {
        QSet<QString> ours; // our clients' keys
        for (const QString &name : ClientsTable(db).names())
            ours.insert(nameKey(name));
        const QVector<SourceClient> theirs = source.clients();
        progress(kClients, 0, theirs.size());
        qint64 added = 0;
        for (const SourceClient &client : theirs) {
            // The store keeps no client without a name.
            if (client.name.isEmpty())
                continue;
            if (ours.contains(nameKey(client.name)))
                continue;
            source.appendClient(client.key);
            ours.insert(nameKey(client.name));
            ++added;
        }
        source.mapClientsToOurs();
        progress(kClients, theirs.size(), theirs.size());
        return added;
    });
}

qint64 mergeEmployees(Database &db, ImportSource &source, const ImportProgress &progress)
{
    source.checkTable(kEmployees);
    return db.inTransaction([&] {
        QHash<QString, qint64> ours; // key -> our EmployeeID, the first one of a name
        for (const EmployeeFullName &e : EmployeesTable(db).fullNames())
            if (!ours.contains(employeeKey(e)))
                ours.insert(employeeKey(e), e.id);
        const QVector<EmployeeFullName> theirs = source.employees();
        progress(kEmployees, 0, theirs.size());
        qint64 added = 0;
        for (const EmployeeFullName &employee : theirs) {
            const QString key = employeeKey(employee);
            auto match = ours.constFind(key);
            if (match == ours.constEnd()) {
                // Two of theirs of one name become one of ours, as a second
                // import would match them both to it anyway.
                match = ours.insert(key, source.appendEmployee(employee.id));
                ++added;
            }
            source.mapEmployee(employee.id, *match);
        }
        progress(kEmployees, theirs.size(), theirs.size());
        return added;
    });
}

// A table whose rows follow their employee (and Times their client), in
// steps of kImportBatchRows; how many were added and how many were there.
std::pair<qint64, qint64> mergeFollowing(
    Database &db, ImportSource &source, const QString &table, const ImportProgress &progress)
{
    source.checkTable(table);
    return db.inTransaction([&] {
        const qint64 total = source.rowCount(table);
        // Rows appended by this import are not "already present": two equal
        // rows of the source both arrive, whichever step they fall in.
        const qint64 presentUpTo = source.lastCounter(table);
        progress(table, 0, total);
        qint64 after = ImportSource::kBeforeFirstRow;
        qint64 done = 0;
        qint64 added = 0;
        for (;;) {
            const CopyBatch batch = source.appendRows(table, after, kImportBatchRows, presentUpTo);
            added += batch.added;
            if (batch.rows == 0)
                break;
            after = batch.lastKey;
            done += batch.rows;
            progress(table, done, total);
        }
        return std::pair { added, done - added - source.rowsLeftOut(table) };
    });
}

ImportSummary merge(
    Database &db, ImportSource &source, const ImportProgress &progress, bool withAlarms)
{
    ImportSummary summary;
    summary.clientsAdded = mergeClients(db, source, progress);
    summary.employeesAdded = mergeEmployees(db, source, progress);
    std::tie(summary.entriesAdded, summary.entriesPresent)
        = mergeFollowing(db, source, kTimes, progress);
    if (withAlarms)
        std::tie(summary.alarmsAdded, summary.alarmsPresent)
            = mergeFollowing(db, source, kAlarms, progress);
    return summary;
}

} // namespace

ImportSummary mergeDatabase(Database &db, const QString &filePath, const ImportProgress &progress)
{
    return merge(
        db, *ImportSource::ofFile(db, filePath, ImportSource::TimesRows::Entries), progress, false);
}

ImportSummary copyDatabase(Database &db, const QString &filePath, const ImportProgress &progress)
{
    return merge(
        db, *ImportSource::ofFile(db, filePath, ImportSource::TimesRows::Every), progress, true);
}

ImportSummary copyDatabase(Database &db, const Database &source, const ImportProgress &progress)
{
    return merge(db, *ImportSource::ofStore(db, source), progress, true);
}

QStringList importSummaryLines(const ImportSummary &summary, bool withAlarms)
{
    QStringList lines = {
        QStringLiteral("Clients added: %1").arg(summary.clientsAdded),
        QStringLiteral("Employees added: %1").arg(summary.employeesAdded),
        QStringLiteral("Entries added: %1").arg(summary.entriesAdded),
        QStringLiteral("Entries already present: %1").arg(summary.entriesPresent),
    };
    if (withAlarms)
        lines << QStringLiteral("Alarms added: %1").arg(summary.alarmsAdded)
              << QStringLiteral("Alarms already present: %1").arg(summary.alarmsPresent);
    return lines;
}

QString importSummaryText(const ImportSummary &summary)
{
    return QStringLiteral("The import is complete.\r\r")
        + importSummaryLines(summary, false).join(QLatin1Char('\r'));
}

bool isSameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(
        QFile::encodeName(a).toStdString(), QFile::encodeName(b).toStdString(), error);
}

} // namespace tempolog
