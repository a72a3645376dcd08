/*
 * Carries a signal out of its handler through a socket pair: the handler writes one byte to one
 * end, and the notifier on the other end makes the event loop call readSignal, which emits the Qt
 * signal. A C handler gets no object to work on, so the pair is shared by the whole file, and only
 * one watcher may exist at a time.
 */
#include "platform/SignalWatcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int g_fds[2] = { -1, -1 };

extern "C" void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const auto written = ::write(g_fds[0], &byte, 1);
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : { SIGTERM, SIGHUP, SIGINT })
        sigaction(sig, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    // The handlers go before the descriptors, so a late signal cannot write to a number already
    // closed.
    for (const int sig : { SIGTERM, SIGHUP, SIGINT })
        std::signal(sig, SIG_DFL);
    delete m_notifier;
    for (int &fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SignalWatcher::readSignal()
{
    char byte = 0;
    [[maybe_unused]] const auto got = ::read(g_fds[1], &byte, 1);
    Q_EMIT terminationRequested();
}

} // namespace platform
