#pragma once

#include "common/Errors.h"
#include "platform/Dialogs.h"

#include <functional>

namespace platform {

// The standard error report: stop icon, OK, title "Arbelon", contact line.
void showStandardError(Dialogs &dialogs, const tempolog::AppError &error);
// The plain variant: no icon, no contact line, the program's title.
void showPlainError(Dialogs &dialogs, const tempolog::AppError &error);
// Only the description, OK, no icon, the program's title.
void showErrorMessage(Dialogs &dialogs, const tempolog::AppError &error);

// Runs a window's command; an error it raises ends it with the standard
// error report. False when it did.
bool reportingErrors(Dialogs &dialogs, const std::function<void()> &command);

// The standard error report over `dialogs`, for a part that hands its errors
// to the window it serves.
inline std::function<void(const tempolog::AppError &)> standardErrorReport(Dialogs &dialogs)
{
    return [&dialogs](const tempolog::AppError &error) { showStandardError(dialogs, error); };
}

} // namespace platform
