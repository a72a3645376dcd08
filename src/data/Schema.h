#pragma once

namespace tempolog {

class Database;

// Creates the tables, indexes and cascades of a new database file, and
// brings an older file up to the current schema version.
namespace schema {
void create(const Database &db);
// Throws AppError when a table is missing or the file is newer than we are.
void verify(const Database &db);
} // namespace schema

} // namespace tempolog
