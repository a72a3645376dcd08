#pragma once

class QApplication;

namespace tempolog {

struct AppContext;

// The program: its arguments checked (a stray one refused before anything
// is chosen or made), the data home entered when asked, the real services,
// then runMainWindow.
int runProgram(int argc, char *argv[]);

// The application's names, icon and resources, once the QApplication exists.
void setUpApplication();

// The run over a context: termination signals are honoured from the first
// moment (also while a box of the load is open), then the splash, the main
// window's load and the event loop. Returns the exit status.
int runMainWindow(QApplication &app, AppContext &context);

} // namespace tempolog
