#pragma once

#include <experimental/propagate_const>

namespace tempolog {

class Database;

// How an object that reads and writes holds the Database it changes: in its
// const functions the Database is const too, so the compiler keeps them to
// reads (a reference member would hand them one they could write).
using WritableDatabase = std::experimental::propagate_const<Database *>;

} // namespace tempolog
