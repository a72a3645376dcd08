#include "app/ui/Startup.h"

int main(int argc, char *argv[])
{
    return tempolog::Main(argc, argv);
}
