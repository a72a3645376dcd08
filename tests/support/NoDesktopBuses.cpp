// Every test program starts with no session bus and no system bus, before
// its main(): a test that needs a bus starts its own (PrivateBus) and names
// it, so neither the test nor any program it starts (the ones tested, and the
// tools they run) can reach the desktop session of whoever runs the tests, or
// take a lock from the machine's login manager.
#include <QByteArray>
#include <QtGlobal>

namespace {

// A socket that cannot exist: /dev/null is no directory.
const QByteArray kNoBus("unix:path=/dev/null/no-bus-in-tests");

void leaveTheDesktopsBuses()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", kNoBus);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(leaveTheDesktopsBuses)
