/*
 * Picks the reader by the store's engine and runs the query before returning it, so the caller's
 * first step is next() to reach a row.
 */
#include "data/RowReader.h"

#include "data/Database.h"
#include "data/DirectReader.h"
#include "data/ServerReader.h"

namespace tempolog {

std::unique_ptr<RowReader> readRows(
    const Database &db, const QString &sql, const QVariantList &values)
{
    std::unique_ptr<RowReader> reader;
    if (db.engine().isFile())
        reader = std::make_unique<DirectReader>(db.filePath());
    else
        reader = std::make_unique<ServerReader>(db);
    reader->run(sql, values);
    return reader;
}

} // namespace tempolog
