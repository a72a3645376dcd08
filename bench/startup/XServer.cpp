/*
 * Times how long a program takes to get a window onto an X screen. The constructor connects to the
 * server DISPLAY names, or to an Xvfb it starts itself, selects the root window's child events and
 * checks for DAMAGE. waitForWindow then works through the event queue: a window created on the
 * root gets its own map and damage reports, the first map event with the wanted title decides
 * which window counts, and that window's damage report ends the wait. The object owns the
 * connection and the helper processes, and its destructor ends them.
 */
#include "startup/XServer.h"

#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace bench {
namespace {

// Limits the wait for Xvfb and, separately, the wait for openbox.
constexpr int kServerStartMs = 10000;

// xcb hands out replies and events allocated with malloc, so they have to be released with free,
// not delete.
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The 0 asks the server to create the atom if it does not exist yet, so a property can be looked
// for before a program has set it. Without a reply the result is XCB_ATOM_NONE.
unsigned internAtom(xcb_connection_t *connection, const char *name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : unsigned(XCB_ATOM_NONE);
}

// The length of 256 counts 32-bit units, so up to 1024 bytes come back. A property that is missing
// or has another type gives an empty array, which callers take as "not there".
QByteArray propertyOf(
    xcb_connection_t *connection, unsigned window, unsigned property, unsigned type)
{
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr),
        &std::free);
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

// Asks politely first and kills the process after three seconds. A null pointer or a process that
// has already ended is accepted, so callers need not know which helpers were started.
void stop(QProcess *process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished();
    }
}

} // namespace

XServer::XServer()
{
    m_display = qEnvironmentVariable("DISPLAY");
    if (m_display.isEmpty())
        startXvfb();
    m_connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(m_connection)) {
        stop(m_xvfb.get());
        throw std::runtime_error("cannot connect to the X server " + m_display.toStdString());
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // This mask on the root reports the creation and mapping of its direct children, which is how
    // waitForWindow hears of new top-level windows.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_netWmName = internAtom(m_connection, "_NET_WM_NAME");
    m_utf8String = internAtom(m_connection, "UTF8_STRING");
    const xcb_query_extension_reply_t *damage
        = xcb_get_extension_data(m_connection, &xcb_damage_id);
    // The DAMAGE protocol expects a client to announce its version before it makes other requests
    // of the extension.
    const ReplyPtr<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr),
        &std::free);
    if (!damage || !damage->present || !version) {
        xcb_disconnect(m_connection);
        stop(m_xvfb.get());
        throw std::runtime_error("the X server has no DAMAGE extension");
    }
    // Extension event numbers are assigned by the server at run time, so the number to compare
    // with is computed from the base it reports.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    xcb_flush(m_connection);
    // A server named by DISPLAY is left as it is; a window manager is started just for the private
    // one.
    if (m_xvfb)
        startWindowManager();
}

XServer::~XServer()
{
    // Openbox is a client of Xvfb, so it is stopped before the server it draws on.
    xcb_disconnect(m_connection);
    stop(m_windowManager.get());
    stop(m_xvfb.get());
}

void XServer::startXvfb()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        throw std::runtime_error(
            "no DISPLAY, and no Xvfb to start (apt-get install -y xvfb openbox)");
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb->setStandardErrorFile(QProcess::nullDevice());
    // -displayfd 1: the server picks a free display and writes its number to stdout.
    m_xvfb->start(xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    // The loop waits for a whole line, since the number may arrive in pieces, and looks at the
    // time at least every 100 ms or so. A line of "99" becomes the display ":99".
    QElapsedTimer waited;
    waited.start();
    while (!m_xvfb->canReadLine() && waited.elapsed() < kServerStartMs)
        m_xvfb->waitForReadyRead(100);
    const QByteArray number = m_xvfb->readLine().trimmed();
    if (number.isEmpty()) {
        stop(m_xvfb.get());
        throw std::runtime_error("Xvfb did not start");
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
}

void XServer::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    // Openbox is optional: m_windowManager stays null and hasWindowManager() tells the caller.
    if (openbox.isEmpty())
        return;
    m_windowManager = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The private display is not in this process's own environment, so openbox has to be given it.
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start(openbox, { QStringLiteral("--sm-disable") });
    // It manages the screen once it names itself on the root window.
    const unsigned check = internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    QElapsedTimer waited;
    waited.start();
    while (propertyOf(m_connection, m_root, check, XCB_ATOM_WINDOW).isEmpty()) {
        if (waited.elapsed() > kServerStartMs)
            throw std::runtime_error("openbox did not start");
        QThread::msleep(20);
    }
}

// Prefers the UTF-8 title and falls back to the older Latin-1 property when that one is empty.
QString XServer::titleOf(unsigned window)
{
    const QByteArray name = propertyOf(m_connection, window, m_netWmName, m_utf8String);
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    return QString::fromLatin1(propertyOf(m_connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

void XServer::watch(unsigned window)
{
    // A window manager reparents a window before it maps it: its own map
    // event is reported to whoever listens on the window itself.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // One report when the window is first drawn into; it is never reset.
    xcb_damage_create(
        m_connection, xcb_generate_id(m_connection), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(m_connection);
}

// Map events still queued from an earlier run could otherwise be taken for the next program's
// window.
void XServer::discardEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        std::free(event);
}

XServer::Shown XServer::waitForWindow(
    const QString &title, const QElapsedTimer &since, int timeoutMs)
{
    const auto elapsed = [&] { return double(since.nsecsElapsed()) / 1e6; };
    pollfd server { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
    unsigned shownWindow = 0;
    Shown shown;
    while (elapsed() < timeoutMs) {
        // Queued events are taken first; the poll below sleeps until the socket has data, but at
        // most 10 ms, so that the timeout is still noticed on a quiet server.
        const ReplyPtr<xcb_generic_event_t> event(xcb_poll_for_event(m_connection), &std::free);
        if (!event) {
            if (xcb_connection_has_error(m_connection))
                throw std::runtime_error("lost the X server");
            ::poll(&server, 1, 10);
            continue;
        }
        // The top bit marks events sent by another client and is no part of the event type.
        const unsigned type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event.get());
            if (created->parent == m_root)
                watch(created->window);
        } else if (type == XCB_MAP_NOTIFY && !shownWindow) {
            const auto *mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (titleOf(mapped->window) == title) {
                shownWindow = mapped->window;
                shown.mappedMs = elapsed();
            }
        } else if (type == m_damageEvent && shownWindow) {
            // Other watched windows report damage too, so the drawable is compared before the time
            // is taken.
            const auto *damaged = reinterpret_cast<const xcb_damage_notify_event_t *>(event.get());
            if (damaged->drawable == shownWindow) {
                shown.paintedMs = elapsed();
                return shown;
            }
        }
    }
    throw std::runtime_error("no window titled \"" + title.toStdString() + "\" was shown");
}

} // namespace bench
