// The timer's module (app/launcher/main.cpp loads it): "tempolog
// start|stop|status" when no program was there to ask over the session bus,
// answered without the libraries of the windows and the database.
#include "app/CommandStart.h"
#include "app/launcher/ProgramModule.h"
#include "timing/TimerCommand.h"

namespace {

// No program answers: status reads the running-task records, start and stop
// fail, as the program's own command line does when none is on the bus.
class NoProgramLink final : public tempolog::TimerLink {
public:
    std::optional<QString> status() override { return std::nullopt; }
    std::optional<QString> start(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> stopAt(const QString &) override { return std::nullopt; }
};

} // namespace

extern "C" int tempolog_timer_main(int argc, char *argv[])
{
    NoProgramLink link;
    return tempolog::runTimerCommandLine(argc, argv, link);
}
