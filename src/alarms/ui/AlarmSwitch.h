#pragma once

namespace tempolog {

struct AppContext;
class TimerForm;

// Flips alarm monitoring and shows the state in the main window's alarm
// panel; the only place that changes AlarmsOn.
void ToggleAlarms(AppContext &context, TimerForm &mainWindow);

} // namespace tempolog
