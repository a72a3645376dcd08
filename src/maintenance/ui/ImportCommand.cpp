/*
 * Runs the import from the choice of a file to the closing message. The chosen path is compared
 * with the open database's own file, then handed to mergeDatabase, whose progress callback drives
 * a dialog over the window. An AppError raised on the way ends in an error box in place of the
 * summary.
 */
#include "maintenance/ui/ImportCommand.h"

#include "maintenance/ImportMerge.h"
#include "maintenance/ui/ImportProgressDialog.h"
#include "platform/ErrorReport.h"
#include "platform/ui/BusyPointer.h"
#include "shell/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <optional>

namespace tempolog {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

const QString kDialogTitle = QStringLiteral("Import");
// Colleagues send their file under any name, so any .mdb is offered, and any file besides.
const QString kDialogFilter = QStringLiteral("Tempolog databases (*.mdb *.MDB);;All files (*)");
const QString kOwnFile = QStringLiteral("The chosen file is the database Tempolog is using now.\r"
                                        "A database cannot be imported into itself.");

} // namespace

void importDatabase(AppContext &context, platform::Dialogs &boxes, QWidget *window)
{
    // No drive letters here: the dialog starts in the user's home.
    const std::optional<QString> chosen
        = boxes.openFile({ kDialogTitle, QDir::homePath(), kDialogFilter, QString() });
    // Held in an optional so that the busy pointer can be ended before a box opens, not only when
    // the function returns.
    std::optional<platform::BusyPointer> busy(std::in_place);
    QCoreApplication::processEvents();
    // Done before the choice is looked at, so a cancelled dialog leaves the same current directory
    // as a completed one.
    QDir::setCurrent(context.state.startupDirectory);
    if (!chosen || chosen->isEmpty())
        return;
    try {
        Database &db = context.db();
        if (isSameFile(*chosen, db.filePath())) {
            busy.reset();
            boxes.message(
                { kOwnFile, platform::kProgramTitle, Icon::Exclamation, Buttons::Ok, Answer::Ok });
            return;
        }
        ImportSummary summary;
        {
            // The inner block destroys the progress dialog, which is application modal once shown,
            // before the closing message opens.
            ImportProgressDialog progress(window);
            summary = mergeDatabase(
                db, *chosen, [&progress](const QString &table, qint64 done, qint64 total) {
                    progress.show(table, done, total);
                });
        }
        busy.reset();
        boxes.message({ importSummaryText(summary), platform::kProgramTitle, Icon::Information,
            Buttons::Ok, Answer::Ok });
    } catch (const AppError &error) {
        // An error can arrive with the pointer still busy, so it is ended here too.
        busy.reset();
        platform::showErrorMessage(boxes, error);
    }
}

} // namespace tempolog
