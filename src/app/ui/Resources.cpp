/*
 * Registers the resources through a helper at global scope, because Q_INIT_RESOURCE cannot be used
 * inside a namespace.
 */
#include "app/ui/Resources.h"

#include <QtGlobal>

static void registerTempologResources()
{
    Q_INIT_RESOURCE(tempolog);
}

namespace tempolog {

void initResources()
{
    registerTempologResources();
}

} // namespace tempolog
