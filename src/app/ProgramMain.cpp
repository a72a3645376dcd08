// The program behind the launcher (app/launcher/main.cpp), in the module it
// loads: every start but the timer commands the running program answered.
#include "app/DatabaseOption.h"
#include "app/launcher/ProgramModule.h"
#include "app/ui/CommandLine.h"
#include "app/ui/Startup.h"
#include "common/Command.h"

extern "C" int tempolog_program_main(int argc, char *argv[])
{
    if (!tempolog::takeDatabaseOption(argc, argv))
        return tempolog::kExitUsageError;
    if (tempolog::isCommandLineRequest(argc, argv))
        return tempolog::runCommandLine(argc, argv);
    return tempolog::runProgram(argc, argv);
}
