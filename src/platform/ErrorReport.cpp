/*
 * Shows an AppError as a message box with a single OK button, in three forms that differ in text,
 * title or icon. reportingErrors runs a command and uses the standard form when it throws.
 */
#include "platform/ErrorReport.h"

namespace platform {

void showStandardError(Dialogs &dialogs, const tempolog::AppError &error)
{
    dialogs.message({ tempolog::standardErrorText(error), tempolog::kStandardErrorTitle,
        Icon::Critical, Buttons::Ok, Answer::Ok });
}

void showPlainError(Dialogs &dialogs, const tempolog::AppError &error)
{
    dialogs.message(
        { tempolog::plainErrorText(error), kProgramTitle, Icon::None, Buttons::Ok, Answer::Ok });
}

void showErrorMessage(Dialogs &dialogs, const tempolog::AppError &error)
{
    dialogs.message({ error.description(), kProgramTitle, Icon::None, Buttons::Ok, Answer::Ok });
}

bool reportingErrors(Dialogs &dialogs, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const tempolog::AppError &error) {
        // Only an AppError becomes false; an exception of another type passes on to the caller.
        showStandardError(dialogs, error);
        return false;
    }
}

} // namespace platform
