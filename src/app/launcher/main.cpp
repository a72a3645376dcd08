// The installed "tempolog": the timer commands a desktop's shortcut runs are
// answered by the running program over the session bus, quickly; every other
// start loads the program's module and runs it there.
#include "app/launcher/ProgramModule.h"
#include "app/launcher/TimerCall.h"

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = launcher::answerTimerCommand(argc, argv))
        return *status;
    return launcher::runProgramModule(argc, argv);
}
