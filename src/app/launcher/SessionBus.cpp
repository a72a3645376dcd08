/*
 * Makes one method call over the D-Bus session bus on a plain socket, without a D-Bus library.
 * callMethod picks a Unix socket out of the address, connects a Channel, authenticates and says
 * Hello, then sends the call and waits for the reply that names its serial. Writer lays out what
 * is sent, and Reader takes apart what arrives. The Channel buffers received bytes until they are
 * consumed, so one message must be consumed before the next can be read. A single deadline, fixed
 * when the Channel is made, covers all its polls together.
 */
#include "app/launcher/SessionBus.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace launcher::bus {
namespace {

using Clock = std::chrono::steady_clock;

// The protocol's message types and header fields.
constexpr std::uint8_t kMethodCallType = 1;
constexpr std::uint8_t kMethodReturnType = 2;
constexpr std::uint8_t kErrorType = 3;
constexpr std::uint8_t kPathField = 1;
constexpr std::uint8_t kInterfaceField = 2;
constexpr std::uint8_t kMemberField = 3;
constexpr std::uint8_t kErrorNameField = 4;
constexpr std::uint8_t kReplySerialField = 5;
constexpr std::uint8_t kDestinationField = 6;
constexpr std::uint8_t kSignatureField = 8;
// Serials must not be zero and must differ on one connection: a reply names the serial it answers,
// which keeps Hello's reply apart from the call's.
constexpr std::uint32_t kHelloSerial = 1;
constexpr std::uint32_t kCallSerial = 2;
constexpr std::size_t kFixedHeaderSize = 16; // up to and with the header fields' length
constexpr std::uint32_t kMaxMessageSize = 1U << 27; // the protocol's own limit

// ---- Addresses ------------------------------------------------------------

struct SocketAddress {
    std::string name;
    bool abstract = false; // in the abstract namespace, not the file system
};

// Gives -1 for anything but a hex digit, so that a broken escape differs from the digit 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An address's value with its %xx escapes undone; nullopt for a broken escape.
std::optional<std::string> unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text.push_back(value[i]);
            continue;
        }
        // Both digits must lie inside the value. "%2" has size 2, so 0 + 2 >= 2 refuses it; "%2f"
        // has size 3 and gives 2 * 16 + 15 = 47, a slash.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = hexDigit(value[i + 1]);
        const int low = hexDigit(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text.push_back(char(high * 16 + low));
        // Passes the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return text;
}

// The first entry of `address` (entries apart by ';', each
// "transport:key=value,key=value") that names a Unix socket to connect to.
std::optional<SocketAddress> unixSocketOf(std::string_view address)
{
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view entry = address.substr(0, end);
        // The entry is cut off before it is looked at, so each continue below moves on to the next
        // one. Without a further ';' the rest becomes empty and the loop ends.
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (entry.substr(0, 5) != "unix:")
            continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, equals);
            // In "unix:path=/run/user/1000/bus,guid=ab" the first pair is used; a key such as guid
            // names no socket and is passed over.
            if (key != "path" && key != "abstract")
                continue;
            const std::optional<std::string> name = unescaped(pair.substr(equals + 1));
            // A broken escape or an empty name does not end the search: later pairs and entries
            // are still tried.
            if (name && !name->empty())
                return SocketAddress { *name, key == "abstract" };
        }
    }
    return std::nullopt;
}

// ---- The socket -----------------------------------------------------------

// The connection to the bus, closed with its owner; every wait ends at the deadline.
class Channel {
public:
    // Nothing is thrown on failure: a name that is too long, or a socket that cannot be made or
    // connected, leaves m_fd at -1, so connected() must be asked before anything is sent.
    Channel(const SocketAddress &address, Clock::time_point deadline)
        : m_deadline(deadline)
    {
        // Zeroed as a whole, which supplies both the NUL that ends a path and the NUL that leads
        // an abstract name.
        sockaddr_un socketAddress {};
        socketAddress.sun_family = AF_UNIX;
        const std::size_t offset = address.abstract ? 1 : 0; // a leading NUL names an abstract one
        if (offset + address.name.size() >= sizeof socketAddress.sun_path)
            return;
        std::memcpy(socketAddress.sun_path + offset, address.name.data(), address.name.size());
        // A path's length counts its closing NUL, an abstract name's must not, since there every
        // counted byte belongs to the name. On Linux "/run/user/1000/bus" gives 2 + 0 + 18 + 1 =
        // 21.
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + address.name.size()
            + (address.abstract ? 0 : 1));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd >= 0
            && ::connect(m_fd, reinterpret_cast<const sockaddr *>(&socketAddress), length) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Channel()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns the descriptor; a copy would close it a second time.
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    bool connected() const { return m_fd >= 0; }

    // A stream socket may take only part of the bytes, so the part sent is cut from the front and
    // the rest waits for its turn.
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (!waitFor(POLLOUT))
                return false;
            // Without MSG_NOSIGNAL, a bus that has closed its end would kill the process with
            // SIGPIPE; with it, send returns an error.
            const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            bytes.remove_prefix(std::size_t(sent));
        }
        return true;
    }

    // Reads until the bytes received hold `count`; false at the end of the
    // stream, an error or the deadline.
    bool receive(std::size_t count)
    {
        char chunk[4096];
        while (m_received.size() < count) {
            if (!waitFor(POLLIN))
                return false;
            // May bring more than was asked for, even the start of a later message; the surplus
            // stays in m_received for the next read.
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            m_received.append(chunk, std::size_t(got));
        }
        return true;
    }

    // The authentication's answer: one line ending in CR LF, without it.
    std::optional<std::string> receiveLine()
    {
        for (;;) {
            const std::size_t end = m_received.find("\r\n");
            if (end != std::string::npos) {
                std::string line = m_received.substr(0, end);
                m_received.erase(0, end + 2);
                return line;
            }
            // Asking for one byte more than is held forces a fresh read. The size limit stops a
            // peer that keeps sending without ever ending its line.
            if (m_received.size() > 4096 || !receive(m_received.size() + 1))
                return std::nullopt;
        }
    }

    const std::string &received() const { return m_received; }
    // Views into the buffer, such as Received::body, are no longer valid after this.
    void consume(std::size_t count) { m_received.erase(0, count); }

private:
    bool waitFor(short events)
    {
        for (;;) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now())
                      .count();
            // Less than a whole millisecond is cut to 0 and counts as expired. A negative time
            // must not reach poll, which would then wait without limit.
            if (left <= 0)
                return false;
            pollfd descriptor { m_fd, events, 0 };
            const int ready = ::poll(&descriptor, 1, int(left));
            // After a signal the time left is worked out anew, so interruptions do not extend the
            // deadline.
            if (ready < 0 && errno == EINTR)
                continue;
            // An error or a hang-up also makes poll return a positive count; the send or recv that
            // follows then reports it.
            return ready > 0;
        }
    }

    int m_fd = -1;
    Clock::time_point m_deadline;
    std::string m_received;
};

// ---- Messages -------------------------------------------------------------

// A message's bytes, written little-endian, each value at its alignment from
// the start of the message (or of its body).
class Writer {
public:
    // Padding bytes must be zero in this protocol, and Reader::align refuses others.
    void align(std::size_t boundary)
    {
        while (m_bytes.size() % boundary != 0)
            m_bytes.push_back('\0');
    }
    void byte(std::uint8_t value) { m_bytes.push_back(char(value)); }
    void uint32(std::uint32_t value)
    {
        align(4);
        // Lowest byte first: 258 is written as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(char((value >> shift) & 0xff));
    }
    // The length leaves out the closing NUL: "ab" is written as the length 2, two letters and a
    // NUL, 7 bytes after alignment.
    void string(const std::string &text)
    {
        uint32(std::uint32_t(text.size()));
        m_bytes += text;
        m_bytes.push_back('\0');
    }
    // Unlike a string, a signature has a one-byte length and needs no alignment, so its text may
    // hold 255 bytes at most.
    void signature(const std::string &text)
    {
        byte(std::uint8_t(text.size()));
        m_bytes += text;
        m_bytes.push_back('\0');
    }
    // A header field: the struct (code, variant) at its 8-byte boundary.
    void field(std::uint8_t code, char type, const std::string &value)
    {
        align(8);
        byte(code);
        signature(std::string(1, type));
        // Strings and object paths share one layout; only a signature differs.
        if (type == 'g')
            signature(value);
        else
            string(value);
    }
    // Fills in a length that is known only once what it measures has been written. The four bytes
    // at `at` must already exist.
    void patchUint32(std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xff);
    }
    std::size_t size() const { return m_bytes.size(); }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

std::string methodCallMessage(std::uint32_t serial, const MethodCall &call)
{
    // The body is built first because the header states its size. It has its own Writer, so its
    // alignment counts from its own start.
    Writer body;
    if (!call.arguments.empty()) {
        body.uint32(0); // the array's length, in bytes
        for (const std::string &argument : call.arguments)
            body.string(argument);
        // The array's length does not count the length field itself: for the one argument "ab" the
        // body has 4 + 7 = 11 bytes and the field says 7.
        body.patchUint32(0, std::uint32_t(body.size() - 4));
    }
    Writer message;
    message.byte('l');
    message.byte(kMethodCallType);
    message.byte(0); // flags: a reply is expected
    message.byte(1); // the protocol's version
    message.uint32(std::uint32_t(body.size()));
    message.uint32(serial);
    message.uint32(0); // the header fields' length, in bytes
    message.field(kPathField, 'o', call.path);
    message.field(kInterfaceField, 's', call.interface);
    message.field(kMemberField, 's', call.member);
    message.field(kDestinationField, 's', call.destination);
    // The signature describes the body, so a call without arguments carries neither.
    if (!call.arguments.empty())
        message.field(kSignatureField, 'g', "as");
    // Offset 12 holds the fields' length. It is patched before the final padding, which the length
    // must not include.
    message.patchUint32(12, std::uint32_t(message.size() - kFixedHeaderSize));
    // The body has to begin at a multiple of 8, even when it is empty.
    message.align(8);
    return message.bytes() + body.bytes();
}

// A received message's values in either byte order; any read past its end
// or out of form leaves it failed.
class Reader {
public:
    // Only a view is kept: the bytes must outlive the Reader.
    Reader(std::string_view bytes, bool bigEndian)
        : m_bytes(bytes)
        , m_bigEndian(bigEndian)
    {
    }

    bool ok() const { return m_ok; }
    std::size_t position() const { return m_position; }

    void align(std::size_t boundary)
    {
        // Padding that runs past the end or holds a nonzero byte fails the message.
        while (m_ok && m_position % boundary != 0)
            m_ok = m_position++ < m_bytes.size() && m_bytes[m_position - 1] == '\0';
    }
    // Once failed, each further read gives 0 or an empty text, so callers can read several values
    // in a row and ask ok() once.
    std::uint8_t byte()
    {
        if (!m_ok || m_position >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return std::uint8_t(m_bytes[m_position++]);
    }
    std::uint32_t uint32()
    {
        align(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = byte();
            value |= m_bigEndian ? b << (8 * (3 - i)) : b << (8 * i);
        }
        return value;
    }
    std::string string() { return text(uint32()); }
    std::string signature() { return text(byte()); }

private:
    // `length` bytes and the NUL after them.
    std::string text(std::uint32_t length)
    {
        // With >= there is always room for the closing NUL. The subtraction cannot wrap, because
        // m_position does not pass the end while m_ok holds.
        if (!m_ok || length >= m_bytes.size() - m_position) {
            m_ok = false;
            return {};
        }
        std::string value(m_bytes.substr(m_position, length));
        m_position += length;
        m_ok = byte() == 0;
        return value;
    }

    std::string_view m_bytes;
    bool m_bigEndian;
    std::size_t m_position = 0;
    bool m_ok = true;
};

// What this call reads of a received message.
struct Received {
    std::uint8_t type = 0;
    std::uint32_t replySerial = 0;
    std::string errorName;
    std::string signature;
    std::string_view body; // valid until the message is consumed
    bool bigEndian = false;
    std::size_t size = 0; // the whole message's, in bytes
};

// The next whole message; nullopt when none came or it is out of form.
std::optional<Received> receiveMessage(Channel &channel)
{
    if (!channel.receive(kFixedHeaderSize))
        return std::nullopt;
    // The first byte tells the sender's byte order, so it must be known before any number is read.
    const char order = channel.received()[0];
    if (order != 'l' && order != 'B')
        return std::nullopt;
    Reader fixed(std::string_view(channel.received()).substr(0, kFixedHeaderSize), order == 'B');
    fixed.uint32(); // order, type, flags, version
    const std::uint32_t bodyLength = fixed.uint32();
    fixed.uint32(); // its serial
    const std::uint32_t fieldsLength = fixed.uint32();
    // Checked before these lengths are used, so a malformed header cannot make the buffer grow
    // towards gigabytes.
    if (bodyLength > kMaxMessageSize || fieldsLength > kMaxMessageSize)
        return std::nullopt;
    // Rounds up to a multiple of 8, where the body starts: with 109 bytes of fields, (16 + 109 +
    // 7) / 8 * 8 = 128, so 3 bytes are padding.
    const std::size_t headerLength = (kFixedHeaderSize + fieldsLength + 7) / 8 * 8;
    if (!channel.receive(headerLength + bodyLength))
        return std::nullopt;

    // Taken only after the last receive, since appending to the buffer may move it and leave
    // earlier views dangling.
    const std::string_view bytes(channel.received().data(), headerLength + bodyLength);
    Received message;
    message.type = std::uint8_t(bytes[1]);
    message.bigEndian = order == 'B';
    message.body = bytes.substr(headerLength);
    message.size = bytes.size();
    // Starts at the message's first byte and not at the fields, because alignment counts from
    // there; the loop below skips the fixed 16 bytes.
    Reader header(bytes.substr(0, kFixedHeaderSize + fieldsLength), message.bigEndian);
    for (int i = 0; i < 4; ++i)
        header.uint32();
    // ok() is needed as well: a failed Reader may stop advancing, and the position alone would
    // then never end the loop.
    while (header.ok() && header.position() < kFixedHeaderSize + fieldsLength) {
        header.align(8);
        const std::uint8_t code = header.byte();
        const std::string type = header.signature();
        if (type == "u") {
            // The value is read even when its code is of no interest, since that is what moves the
            // Reader on to the next field.
            const std::uint32_t value = header.uint32();
            if (code == kReplySerialField)
                message.replySerial = value;
        } else if (type == "s" || type == "o") {
            const std::string value = header.string();
            if (code == kErrorNameField)
                message.errorName = value;
        } else if (type == "g") {
            const std::string value = header.signature();
            if (code == kSignatureField)
                message.signature = value;
        } else {
            return std::nullopt; // no header field of the protocol has another type
        }
    }
    if (!header.ok())
        return std::nullopt;
    return message;
}

// The reply to `serial`, the messages before it (the bus's signals) passed
// over; the caller consumes it.
std::optional<Received> receiveReplyTo(Channel &channel, std::uint32_t serial)
{
    for (;;) {
        std::optional<Received> message = receiveMessage(channel);
        if (!message)
            return std::nullopt;
        // Returned without being consumed, because the body is still a view into the channel's
        // buffer.
        if ((message->type == kMethodReturnType || message->type == kErrorType)
            && message->replySerial == serial)
            return message;
        channel.consume(message->size);
    }
}

std::optional<Reply> readReply(const Received &message)
{
    Reader body(message.body, message.bigEndian);
    Reply reply;
    if (message.type == kErrorType) {
        // An error that came without a name still gets one, so it can be told from a normal reply.
        reply.errorName = message.errorName.empty() ? std::string("unnamed") : message.errorName;
        // An error's text is optional: first is filled only when the body begins with a string.
        if (message.signature.substr(0, 1) == "s")
            reply.first = body.string();
        return body.ok() ? std::optional<Reply>(reply) : std::nullopt;
    }
    // A normal reply is accepted in one shape only, a 32-bit integer and two strings; otherwise
    // the reads below would misread the body.
    if (message.signature != "iss")
        return std::nullopt;
    reply.status = std::int32_t(body.uint32());
    reply.first = body.string();
    reply.second = body.string();
    return body.ok() ? std::optional<Reply>(reply) : std::nullopt;
}

// Two digits for each byte of the text, not of the number: the user id "1000" becomes "31303030".
std::string hexOf(const std::string &text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 0xf]);
    }
    return hex;
}

// The EXTERNAL authentication (the bus reads who we are from the socket),
// then Hello, which the bus requires before any other message.
bool sayHello(Channel &channel)
{
    const std::string uid = std::to_string(::geteuid());
    // The protocol wants a single NUL byte ahead of the first authentication line.
    if (!channel.send(std::string(1, '\0') + "AUTH EXTERNAL " + hexOf(uid) + "\r\n"))
        return false;
    const std::optional<std::string> answer = channel.receiveLine();
    if (!answer || answer->substr(0, 3) != "OK ")
        return false;
    const MethodCall hello { "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "Hello", {} };
    // BEGIN has no answer: it ends the text lines, and binary messages follow at once, so Hello
    // can go out in the same send.
    if (!channel.send("BEGIN\r\n" + methodCallMessage(kHelloSerial, hello)))
        return false;
    const std::optional<Received> reply = receiveReplyTo(channel, kHelloSerial);
    if (!reply || reply->type != kMethodReturnType)
        return false;
    // Removes Hello's reply, so that the search for the call's reply starts at the message after
    // it.
    channel.consume(reply->size);
    return true;
}

} // namespace

// The environment's own address comes first, then the socket "bus" in the runtime directory. An
// empty result means neither was found, and callMethod answers it with UnusableAddress.
std::string sessionBusAddress()
{
    if (const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return address;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat status { };
    // Only an existing socket counts, so a missing or ordinary file is not offered as an address.
    if (::stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return {};
    return "unix:path=" + path;
}

Outcome callMethod(const std::string &address, const MethodCall &call, int waitMs)
{
    Outcome outcome;
    const std::optional<SocketAddress> socket = unixSocketOf(address);
    if (!socket) {
        outcome.failure = Failure::UnusableAddress;
        return outcome;
    }
    // The waiting time starts here and is shared by authentication, Hello and the call; it does
    // not start again for each step.
    Channel channel(*socket, Clock::now() + std::chrono::milliseconds(waitMs));
    // Returns with the failure an Outcome starts with: the call itself has not been sent at this
    // point.
    if (!channel.connected() || !sayHello(channel))
        return outcome;
    // Set before sending, because from here on the bus may have received the call even if no reply
    // is read. It also stays set when a reply is stored, so the reply must be looked at first.
    outcome.failure = Failure::NoAnswer;
    if (!channel.send(methodCallMessage(kCallSerial, call))) {
        outcome.why = "the session bus took no call";
        return outcome;
    }
    const std::optional<Received> message = receiveReplyTo(channel, kCallSerial);
    if (!message) {
        outcome.why = "no reply came";
        return outcome;
    }
    outcome.reply = readReply(*message);
    if (!outcome.reply)
        outcome.why = "its reply was unreadable";
    return outcome;
}

// Checks each character's lead byte, its continuation bytes and the resulting code point. Empty
// text is valid.
bool isValidUtf8(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            // ASCII is complete in one byte and skips the checks for longer forms.
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            point = lead & 0x07;
        } else {
            // Covers stray continuation bytes, the leads c0 and c1, which could only start
            // overlong forms, and f5 and above, which lie beyond the last code point.
            return false;
        }
        // A character cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: c3 a9 gives 3 * 64 + 41 = 233.
            point = (point << 6) | (next & 0x3f);
        }
        // A longer form than needed is refused: e0 9f bf gives 7ff, which fits in two bytes.
        // Two-byte forms need no test, as their leads start at c2.
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        // The last range holds the surrogates, which UTF-8 may not encode: ed a0 80 gives d800 and
        // is refused.
        if (overlong || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

} // namespace launcher::bus
