#include "platform/ui/WavPlayer.h"

#include <QPluginLoader>

namespace platform {

WavPlayerModule *loadWavPlayerModule(const QString &path)
{
    // The loader's end does not unload the library: its players stay valid.
    QPluginLoader loader(path);
    auto *module = qobject_cast<WavPlayerModule *>(loader.instance());
    if (!module)
        qWarning("No sound module, so sounds beep: %s", qPrintable(loader.errorString()));
    return module;
}

} // namespace platform
