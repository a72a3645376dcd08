#include "app/DataHome.h"
#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    if (!tempolog::enterDataHomeIfAsked(argc, argv))
        return 1;
    return tempolog::runProgram(argc, argv);
}
