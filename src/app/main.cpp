#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    return tempolog::runProgram(argc, argv);
}
