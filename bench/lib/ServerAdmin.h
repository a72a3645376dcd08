#pragma once

#include <QString>

namespace bench {

// Runs one statement on a server connection of its own, outside any
// transaction (CREATE and DROP DATABASE need that); a failure throws.
void onServer(const QString &server, const QString &statement);

} // namespace bench
