#include "alarms/ui/AlarmSwitch.h"

#include "app/AppContext.h"
#include "app/ui/TimerForm.h"

namespace tempolog {

void ToggleAlarms(AppContext &context, TimerForm &mainWindow)
{
    context.state.alarmsOn = !context.state.alarmsOn;
    mainWindow.setAlarmPanel(context.state.alarmsOn ? QStringLiteral("Alarm: On")
                                                    : QStringLiteral("Alarm: Off"));
}

} // namespace tempolog
