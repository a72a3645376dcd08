/*
 * Points the program at another database file and starts it again; the file itself is neither
 * copied nor moved. The steps run from the server check through the file dialog and the name check
 * to the question, and leaving at any of them keeps the setting as it was. Once the setting is
 * written there is no way back: the run ends even if the new start fails.
 */
#include "maintenance/DataLocation.h"

#include "data/ServerConnection.h"
#include "shell/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tempolog {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

const QString kDialogTitle = QStringLiteral("Data Location");
const QString kDialogFilter = QStringLiteral("Tempolog data (Tempodat.mdb)");
const QString kDatabaseName = QStringLiteral("Tempodat.mdb");
const QString kDataDir = QStringLiteral("DataDir");
// The place is filled with the full path of the chosen file, not with the directory that gets
// stored.
const QString kQuestion = QStringLiteral(
    "You have chosen to change the data location to:\r%1.\r\r"
    "If you confirm the change, Tempolog will be restarted without regard to any current "
    "tasks.\rDo you wish to continue?");
const QString kChanged
    = QStringLiteral("The data location has been changed.\r\rTempolog will now restart for the\r"
                     "changes to take effect.");
const QString kNotRestarted = QStringLiteral(
    "Tempolog could not be started again.\rStart it yourself to open the data in its new "
    "location.");

const QString kServerStore
    = QStringLiteral("Tempolog keeps its data on a database server (the Database setting).\r"
                     "Data Location applies to a database file only; nothing has been changed.");

} // namespace

std::optional<QString> dataDirectoryOf(const QString &chosenFile)
{
    // Looks at the name alone and does not check that the file exists. On Windows,
    // C:/Data/TEMPODAT.MDB gives C:\Data, and C:/Data/Other.mdb gives nothing.
    const QFileInfo file(chosenFile);
    if (file.fileName().compare(kDatabaseName, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // absolutePath() keeps no trailing separator, except for the root itself,
    // which an empty "DataDir" would not name: that means a first start.
    return QDir::toNativeSeparators(file.absolutePath());
}

void changeDataLocation(
    AppContext &context, platform::Dialogs &boxes, const std::function<void()> &endAtOnce)
{
    const QString server = context.settings.read(ServerConnection::kSetting).text();
    if (ServerConnection::isServer(ServerConnection::chosen(server))) {
        boxes.message(
            { kServerStore, platform::kProgramTitle, Icon::Information, Buttons::Ok, Answer::Ok });
        return;
    }
    const std::optional<QString> chosen
        = boxes.openFile({ kDialogTitle, context.state.dataDirectory, kDialogFilter, QString() });
    // A native file dialog can change the process's current directory. It is set back before the
    // test below, so a cancelled dialog is covered too.
    QDir::setCurrent(context.state.startupDirectory);
    if (!chosen || chosen->isEmpty())
        return;
    // A file of another name ends the command without a message.
    const std::optional<QString> directory = dataDirectoryOf(*chosen);
    if (!directory)
        return;
    if (boxes.message({ kQuestion.arg(*chosen), platform::kProgramTitle, Icon::Exclamation,
            Buttons::YesNo, Answer::No })
        != Answer::Yes)
        return;
    // Written before the new process starts, so that process finds the new directory when it reads
    // its settings.
    context.settings.write(kDataDir, *directory);
    boxes.message(
        { kChanged, platform::kProgramTitle, Icon::Information, Buttons::Ok, Answer::Ok });
    // The program's own file, never a name looked up on a search path.
    if (!context.services.processes.startDetached(QCoreApplication::applicationFilePath(), {}))
        boxes.message(
            { kNotRestarted, platform::kProgramTitle, Icon::Exclamation, Buttons::Ok, Answer::Ok });
    // Reached after a failed start as well, because this run still works with the old directory
    // while the setting already names the new one.
    endAtOnce();
}

} // namespace tempolog
