#pragma once

#include <QString>

namespace platform {

// Files delivered beside the program (help, icons, the default sound): found
// from the program's own location, never from the current directory, since a
// desktop launcher starts programs in the home directory.
class ProgramFiles {
public:
    // The directory that holds them: <bin>/share/tempolog in the build tree,
    // <prefix>/share/tempolog when installed.
    static QString directory();
    static QString path(const QString &relativeName);
    // A module loaded at run time (name without its suffix): <bin>/../lib/tempolog
    // in the build tree and installed alike.
    static QString modulePath(const QString &name);
    // Tests and installs in odd places can point elsewhere.
    static void setDirectory(const QString &directory);
};

} // namespace platform
