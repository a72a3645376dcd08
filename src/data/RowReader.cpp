#include "data/RowReader.h"

#include "data/Database.h"
#include "data/DirectReader.h"
#include "data/ServerReader.h"

namespace tempolog {

std::unique_ptr<RowReader> readRows(
    const Database &db, const QString &sql, const QVariantList &values)
{
    if (db.engine().isFile()) {
        auto reader = std::make_unique<DirectReader>(db.filePath());
        reader->run(sql, values);
        return reader;
    }
    auto reader = std::make_unique<ServerReader>(db);
    reader->run(sql, values);
    return reader;
}

} // namespace tempolog
