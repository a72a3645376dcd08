// A helper program for the test server's test: starts its test server, says
// where its cluster is on stdout, and ends as it is told on stdin, without
// any of its own clean-up: "abort" or "segfault"; told nothing, it waits to
// be killed. Should its test end first, stdin ends and so does it, cleanly.
#include "support/TestServer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testing::TestServer &server = testing::TestServer::instance();
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.whyNot()));
        return 2;
    }
    std::printf("%s\n", qPrintable(server.dataDirectory()));
    std::fflush(stdout);
    char how[32] = {};
    if (!std::fgets(how, sizeof how, stdin))
        return 0;
    if (std::string(how) == "abort\n")
        std::abort();
    if (std::string(how) == "segfault\n")
        std::raise(SIGSEGV);
    return 1;
}
