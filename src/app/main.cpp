/*
 * Settles the database option first, ending with the usage status if that fails, then runs a
 * command or the window program.
 */
#include "app/DatabaseOption.h"
#include "app/ui/CommandLine.h"
#include "app/ui/Startup.h"
#include "common/Command.h"

int main(int argc, char *argv[])
{
    if (!tempolog::takeDatabaseOption(argc, argv))
        return tempolog::kExitUsageError;
    if (tempolog::isCommandLineRequest(argc, argv))
        return tempolog::runCommandLine(argc, argv);
    return tempolog::runProgram(argc, argv);
}
