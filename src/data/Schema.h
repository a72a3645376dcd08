#pragma once

#include <QString>

namespace tempolog {

class Database;

// Creates the tables, indexes and cascades of a new database file, and
// brings an older file up to the current schema version.
namespace schema {
void create(Database &db);
// Throws AppError when a table is missing or the file is newer than we are.
void verify(const Database &db);
// Brings a verified file of an older version up to the current one, in one
// transaction, and gives rows written without a client key theirs.
void upgrade(Database &db);
// What this program's connection keeps besides the file's own schema: the
// client key of every Times row, and the cascade of a client in any case.
void addConnectionTriggers(Database &db);
// The counter of a table, numbering its rows as they were added; Clients has
// none of the system's, and each store gives it one named as SQLite's own
// row key, "rowid".
QString counterOf(const QString &table);
} // namespace schema

} // namespace tempolog
