#include "app/launcher/ProgramModule.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace launcher {
namespace {

constexpr char kEntryName[] = "tempolog_program_main";

// <bin>/../lib/tempolog/tempolog_program.so, from the launcher's own file (a
// desktop starts it anywhere), as ProgramFiles::modulePath finds the sound's.
std::string modulePath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string program(self, std::size_t(length));
    return program.substr(0, program.rfind('/')) + "/../lib/tempolog/tempolog_program.so";
}

} // namespace

int runProgramModule(int argc, char *argv[])
{
    const std::string path = modulePath();
    // Bound as its functions are first called, as the program's own were.
    void *module = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry
        = module ? reinterpret_cast<int (*)(int, char **)>(::dlsym(module, kEntryName)) : nullptr;
    if (!entry) {
        const char *why = ::dlerror();
        std::fprintf(stderr, "tempolog: the program's module cannot be loaded: %s\n",
            why ? why : "the launcher's own file was not found");
        return 1;
    }
    return entry(argc, argv);
}

} // namespace launcher
