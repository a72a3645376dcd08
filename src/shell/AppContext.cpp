#include "shell/AppContext.h"

namespace tempolog {

const Database &AppContext::db() const
{
    if (!database)
        throw AppError(ErrorCode::FileNotFound,
                       QStringLiteral("'%1'").arg(Database::filePathIn(state.dataDirectory)));
    return *database;
}

} // namespace tempolog
