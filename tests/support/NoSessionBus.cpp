// Every test program starts with no session bus, before its main(): a test
// that needs one starts its own (PrivateBus) and names it, so neither the test
// nor any program it starts (the ones tested, and the tools they run) can
// reach the desktop session of whoever runs the tests.
#include <QByteArray>
#include <QtGlobal>

namespace {

// A socket that cannot exist: /dev/null is no directory.
void leaveTheDesktopsSessionBus()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/dev/null/no-session-bus"));
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(leaveTheDesktopsSessionBus)
