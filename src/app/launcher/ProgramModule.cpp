#include "app/launcher/ProgramModule.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace launcher {
namespace {

using Entry = int (*)(int, char **);

// <bin>/../lib/tempolog/<file>, from the launcher's own file (a desktop
// starts it anywhere), as ProgramFiles::modulePath finds the sound's.
std::string modulePath(const char *file)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string program(self, std::size_t(length));
    return program.substr(0, program.rfind('/')) + "/../lib/tempolog/" + file;
}

// The module's entry point, or none (dlerror() says why, when it can).
Entry entryOf(const char *file, const char *entryName)
{
    const std::string path = modulePath(file);
    // Bound as its functions are first called, as the program's own were.
    void *module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    return module ? reinterpret_cast<Entry>(::dlsym(module, entryName)) : nullptr;
}

} // namespace

int runProgramModule(int argc, char *argv[])
{
    const Entry entry = entryOf("tempolog_program.so", "tempolog_program_main");
    if (!entry) {
        const char *why = ::dlerror();
        std::fprintf(stderr, "tempolog: the program's module cannot be loaded: %s\n",
            why ? why : "the launcher's own file was not found");
        return 1;
    }
    return entry(argc, argv);
}

int runTimerModule(int argc, char *argv[])
{
    if (const Entry entry = entryOf("tempolog_timer.so", "tempolog_timer_main"))
        return entry(argc, argv);
    ::dlerror(); // not the program's module's failure, should that fail too
    return runProgramModule(argc, argv);
}

} // namespace launcher
