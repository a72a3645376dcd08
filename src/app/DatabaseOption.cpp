/*
 * Takes the first --database option, in either form, out of argv and passes its value to
 * ServerConnection for this run; without the option argv stays unchanged.
 */
#include "app/DatabaseOption.h"

#include "data/ServerConnection.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace tempolog {

bool takeDatabaseOption(int &argc, char *argv[])
{
    static const char kOption[] = "--database";
    const std::size_t length = std::strlen(kOption);
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // The character after the name must end it or be '=', so "--databases" does not match.
        if (std::strncmp(argument, kOption, length) != 0
            || (argument[length] != '\0' && argument[length] != '='))
            continue;
        int taken = 1;
        QString value;
        if (argument[length] == '=') {
            value = QString::fromLocal8Bit(argument + length + 1);
        } else if (i + 1 < argc && argv[i + 1][0] != '-') { // not the next option
            value = QString::fromLocal8Bit(argv[i + 1]);
            taken = 2;
        }
        // An empty value would quietly mean the file: the option names a server.
        if (value.trimmed().isEmpty()) {
            std::fputs("tempolog: --database needs a connection string or URI\n", stderr);
            return false;
        }
        ServerConnection::chooseForThisRun(value);
        // The bound includes argc, so the closing null moves too: with argc 4, i 1 and taken 2,
        // argv[3] and argv[4] move down.
        for (int j = i; j + taken <= argc; ++j)
            argv[j] = argv[j + taken];
        argc -= taken;
        return true;
    }
    return true;
}

} // namespace tempolog
