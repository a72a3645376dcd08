#include "app/ui/CommandLine.h"
#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    if (tempolog::isCommandLineRequest(argc, argv))
        return tempolog::runCommandLine(argc, argv);
    return tempolog::runProgram(argc, argv);
}
