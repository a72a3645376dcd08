/*
 * Takes the database option out first, because the command test looks only at argv[1]; the data
 * directory is entered only when no command was asked for.
 */
#include "app/DataHome.h"
#include "app/DatabaseOption.h"
#include "app/ui/CommandLine.h"
#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    if (!tempolog::takeDatabaseOption(argc, argv))
        return 1;
    if (tempolog::isCommandLineRequest(argc, argv))
        return tempolog::runCommandLine(argc, argv);
    if (!tempolog::enterDataHomeIfAsked(argc, argv))
        return 1;
    return tempolog::runProgram(argc, argv);
}
