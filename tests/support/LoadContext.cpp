/*
 * Builds an AppContext from the environment's fakes and settings with a null database pointer, so
 * nothing may use its database until the load has opened one.
 */
#include "support/LoadContext.h"

namespace testing {

std::unique_ptr<tempolog::AppContext> contextBeforeLoad(TestEnvironment &env)
{
    return contextBeforeLoad(env, env.dialogs);
}

std::unique_ptr<tempolog::AppContext> contextBeforeLoad(
    TestEnvironment &env, platform::Dialogs &dialogs)
{
    return std::unique_ptr<tempolog::AppContext>(new tempolog::AppContext {
        platform::Services { env.clock, dialogs, env.sound, env.processes }, env.settings, nullptr,
        {} });
}

} // namespace testing
