#include "app/DataHome.h"
#include "app/ui/CommandLine.h"
#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    if (tempolog::isCommandLineRequest(argc, argv))
        return tempolog::runCommandLine(argc, argv);
    if (!tempolog::enterDataHomeIfAsked(argc, argv))
        return 1;
    return tempolog::runProgram(argc, argv);
}
