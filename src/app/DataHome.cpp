/*
 * Strips the data-home switch from the command line and, if it was there, makes the Tempolog data
 * directory current, so relative paths used afterwards resolve inside it.
 */
#include "app/DataHome.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>

namespace tempolog {
namespace {

// Removes every occurrence of the switch; true when there was one.
bool takeSwitch(int &argc, char *argv[])
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kDataHomeSwitch) != 0)
            argv[kept++] = argv[i];
    }
    const bool found = kept != argc;
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

} // namespace

bool enterDataHomeIfAsked(int &argc, char *argv[])
{
    if (!takeSwitch(argc, argv))
        return true;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString home = QDir(base).filePath(QStringLiteral("Tempolog"));
    // The empty base is tested first: home would then be the relative "Tempolog", and mkpath would
    // create it under the current directory.
    if (base.isEmpty() || !QDir().mkpath(home) || !QDir::setCurrent(home)) {
        std::fprintf(stderr, "tempolog: cannot use the data directory %s.\n",
            qUtf8Printable(QDir::toNativeSeparators(home)));
        return false;
    }
    return true;
}

} // namespace tempolog
