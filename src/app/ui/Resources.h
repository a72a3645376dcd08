#pragma once

namespace tempolog {

// Registers the icons compiled into the gui library; a static library's
// resources are not registered on their own.
void initResources();

} // namespace tempolog
