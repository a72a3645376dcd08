#pragma once

#include <QString>

namespace tempolog {

struct AppContext;

// Where this run keeps its data, as the About window tells it: a first start
// makes the database in a directory the user never chose (the desktop entry's
// hidden data home), and nothing else names it.
struct DataInUse {
    QString directory; // the data directory, or "none" when none was read
    // The database file, or "server " and the connection text, its passwords
    // as "***"; what the load could not open is marked "(not open)".
    QString database;
};

DataInUse dataInUse(const AppContext &context);

} // namespace tempolog
