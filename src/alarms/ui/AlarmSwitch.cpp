#include "alarms/ui/AlarmSwitch.h"

#include "shell/AppContext.h"
#include "shell/ui/MainWindowLink.h"

namespace tempolog {

void toggleAlarms(AppContext &context, MainWindowLink &mainWindow)
{
    context.state.alarmsOn = !context.state.alarmsOn;
    mainWindow.setAlarmPanel(context.state.alarmsOn ? QStringLiteral("Alarm: On")
                                                    : QStringLiteral("Alarm: Off"));
}

} // namespace tempolog
