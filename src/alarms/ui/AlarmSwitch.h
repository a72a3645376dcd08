#pragma once

namespace tempolog {

struct AppContext;
class MainWindowLink;

// Flips alarm monitoring and shows the state in the main window's alarm
// panel; the only place that changes AlarmsOn.
void toggleAlarms(AppContext &context, MainWindowLink &mainWindow);

} // namespace tempolog
