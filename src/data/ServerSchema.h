#pragma once

namespace tempolog {

class Database;

// The tables of a PostgreSQL store: the same tables, fields and indexes as a
// database file, with the server's own counters, collations and triggers.
namespace serverschema {
// An empty database gains the full schema in one transaction; a database of
// our layout is checked; any other is refused (AppError), nothing written.
void openOrCreate(Database &db);
// For a reader: a database of our layout is checked; an empty one is refused
// as a missing file is, and gains nothing.
void openExisting(const Database &db);
} // namespace serverschema

} // namespace tempolog
