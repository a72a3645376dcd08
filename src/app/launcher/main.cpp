// The installed "tempolog": the timer commands a desktop's shortcut runs are
// answered by the running program over the session bus, quickly, or with no
// program there by the timer's small module; every other start loads the
// program's module and runs it there.
#include "app/launcher/ProgramModule.h"
#include "app/launcher/TimerCall.h"

int main(int argc, char *argv[])
{
    const launcher::TimerAnswer answer = launcher::answerTimerCommand(argc, argv);
    switch (answer.answerer) {
    case launcher::TimerAnswerer::Program:
        return answer.status;
    case launcher::TimerAnswerer::NoProgram:
        return launcher::runTimerModule(argc, argv);
    case launcher::TimerAnswerer::ProgramModule:
        break;
    }
    return launcher::runProgramModule(argc, argv);
}
