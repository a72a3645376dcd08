#pragma once

#include "support/TestEnvironment.h"

#include <memory>

namespace testing {

// A context as the program has it before the main window's load: the
// environment's fakes and settings file as they are, no database open and the
// shared state at its start values. The load itself opens the database.
std::unique_ptr<tempolog::AppContext> contextBeforeLoad(TestEnvironment &env);
// The same with other message and file dialogs than the environment's.
std::unique_ptr<tempolog::AppContext> contextBeforeLoad(
    TestEnvironment &env, platform::Dialogs &dialogs);

} // namespace testing
