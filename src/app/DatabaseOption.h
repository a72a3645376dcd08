#pragma once

namespace tempolog {

// `--database CONNECTION` (or `--database=CONNECTION`): this run uses that
// PostgreSQL server, whatever the "Database" setting says, and writes no
// setting. Takes the option out of argv; false (after a line on stderr) when
// it has no value or an empty one, which would quietly mean the file.
bool takeDatabaseOption(int &argc, char *argv[]);

} // namespace tempolog
