#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tempolog {

class Database;

// What an import took in, told to the user at its end.
struct ImportSummary {
    qint64 clientsAdded = 0;
    qint64 employeesAdded = 0;
    qint64 entriesAdded = 0;
    qint64 entriesPresent = 0;
    qint64 alarmsAdded = 0; // by a copy of every table only
    qint64 alarmsPresent = 0;
};

// Called as the import goes: the table being taken in, its rows done and in all.
using ImportProgress = std::function<void(const QString &table, qint64 done, qint64 total)>;

// Merges another database file of our layout into ours (a file or a server),
// table by table in the order Clients, Employees, Times, each table in one
// transaction. Clients are
// matched by name and employees by last and first name, in any case of their
// letters, as the client windows compare names; the others are appended, the
// employees under new numbers. Each Times row follows its employee and client,
// named as our Clients table spells it, and is left out when the same entry is
// already there; a row that holds no entry (the blank first row of every file)
// is neither taken in nor counted. The file is only read.
// Throws AppError at the first failure; the tables merged before it stay merged.
ImportSummary mergeDatabase(Database &db, const QString &filePath, const ImportProgress &progress);

// The same for every table, ALARMS too (each alarm follows its employee and
// is left out when the same alarm is already there), and for every Times
// row, one that holds no entry too: a database file, or
// another store read through its own connection (a server's).
ImportSummary copyDatabase(Database &db, const QString &filePath, const ImportProgress &progress);
ImportSummary copyDatabase(Database &db, const Database &source, const ImportProgress &progress);

// The rows one Times step appends: small enough that the window answers
// between steps, large enough that the steps cost nothing.
constexpr qint64 kImportBatchRows = 20000;

// What was taken in, a line per count; the alarms' counts when asked.
QStringList importSummaryLines(const ImportSummary &summary, bool withAlarms);
// The message that tells what the import took in.
QString importSummaryText(const ImportSummary &summary);

// Whether two paths name the one file (links included).
bool isSameFile(const QString &a, const QString &b);

} // namespace tempolog
