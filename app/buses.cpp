// Trying the D-Bus session and accessibility buses before the toolkit starts (buses.h), with
// the client side of the D-Bus wire protocol that this takes: the addresses, the nul byte and
// EXTERNAL authentication, and one method call, Hello.

#include "app/buses.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// How long each address has to answer, from the connection to the reply to Hello, and how long
// all of them together may take. A bus answers in about a millisecond; the toolkit waits on its
// main thread, where a person waits for the window.
constexpr std::chrono::milliseconds answerTime(200);
constexpr std::chrono::milliseconds allAnswersTime(400);

// A connection to it fails at once (ENOTDIR), and names no program to start.
constexpr char unreachableAddress[] = "unix:path=/dev/null/no-bus";

std::string environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// One entry of a D-Bus address list: "transport:key=value,key=value".
struct Address {
    std::string text;
    std::string transport;
    std::vector<std::pair<std::string, std::string>> keys;

    std::optional<std::string> value(std::string_view key) const {
        for (const auto &[name, value] : keys)
            if (name == key)
                return value;
        return std::nullopt;
    }
};

// Undoes the %XX escapes of an address value.
std::string unescaped(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex(value.substr(i + 1, 2));
            char *end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                result += char(byte);
                i += 2;
                continue;
            }
        }
        result += value[i];
    }
    return result;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<Address> addresses(std::string_view list) {
    std::vector<Address> result;
    for (std::string_view entry : split(list, ';')) {
        Address address;
        address.text = std::string(entry);
        const std::size_t colon = entry.find(':');
        address.transport = std::string(entry.substr(0, colon));
        if (colon != std::string_view::npos) {
            for (std::string_view pair : split(entry.substr(colon + 1), ',')) {
                const std::size_t equals = pair.find('=');
                if (equals != std::string_view::npos)
                    address.keys.emplace_back(std::string(pair.substr(0, equals)),
                                              unescaped(pair.substr(equals + 1)));
            }
        }
        result.push_back(std::move(address));
    }
    return result;
}

int remainingMilliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits until the socket is ready for `events` or the deadline passes; says whether it is.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int result = poll(&entry, 1, remainingMilliseconds(deadline));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// A socket with one file descriptor, closed on destruction.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd)
        : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(Socket &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket &operator=(Socket &&other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// What trying one address came to.
enum class Outcome {
    Answered,   // the bus took part in the protocol
    Silent,     // connected, but no answer before the deadline
    Unreachable // no connection: no such socket, refused, a malformed address
};

struct Attempt {
    Outcome outcome = Outcome::Unreachable;
    std::string why; // for Silent and Unreachable
};

Attempt unreachable(std::string why) {
    return {Outcome::Unreachable, std::move(why)};
}

// Connects without blocking past the deadline. On failure, `why` says why.
Socket connectTo(const sockaddr *address, socklen_t length, int family, Clock::time_point deadline,
                 std::string &why) {
    Socket socket(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) {
        why = std::strerror(errno);
        return {};
    }
    if (connect(socket.fd(), address, length) == 0)
        return socket;
    if (errno == EAGAIN && family == AF_UNIX) {
        // A local server whose queue of connections is full: it is not taking them.
        why = "it takes no connection";
        return {};
    }
    if (errno != EINPROGRESS) {
        why = std::strerror(errno);
        return {};
    }
    if (!ready(socket.fd(), POLLOUT, deadline)) {
        why = "no connection within the time allowed";
        return {};
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
        why = std::strerror(error ? error : errno);
        return {};
    }
    return socket;
}

Socket connectUnix(const std::string &name, bool abstract, Clock::time_point deadline,
                   std::string &why) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0; // an abstract name follows a nul byte
    if (name.empty() || name.size() + offset >= sizeof address.sun_path) {
        why = "not a socket name";
        return {};
    }
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const socklen_t length =
        socklen_t(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    return connectTo(reinterpret_cast<const sockaddr *>(&address), length, AF_UNIX, deadline, why);
}

Socket connectTcp(const Address &entry, Clock::time_point deadline, std::string &why) {
    // The host name is resolved as the D-Bus library resolves it, without a deadline of its own.
    const std::string host = entry.value("host").value_or("localhost");
    const std::string port = entry.value("port").value_or("0");
    const std::string family = entry.value("family").value_or("");
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    addrinfo *found = nullptr;
    const int status = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (status != 0) {
        why = gai_strerror(status);
        return {};
    }
    Socket socket;
    for (const addrinfo *each = found; each && !socket; each = each->ai_next)
        socket = connectTo(each->ai_addr, each->ai_addrlen, each->ai_family, deadline, why);
    freeaddrinfo(found);
    return socket;
}

bool sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(std::size_t(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && errno == EAGAIN && ready(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

enum class Read { Done, TimedOut, Failed };

// Reads until `buffer` holds `wanted` bytes or, with wanted 0, a line ending in "\r\n".
Read receive(int fd, std::string &buffer, std::size_t wanted, Clock::time_point deadline) {
    for (;;) {
        if (wanted > 0 ? buffer.size() >= wanted : buffer.find("\r\n") != std::string::npos)
            return Read::Done;
        char chunk[512];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            buffer.append(chunk, std::size_t(got));
            continue;
        }
        if (got == 0)
            return Read::Failed; // closed by the bus
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return Read::Failed;
        if (!ready(fd, POLLIN, deadline))
            return Read::TimedOut;
    }
}

void pad(std::string &message, std::size_t alignment) {
    while (message.size() % alignment != 0)
        message += '\0';
}

void appendUint32(std::string &message, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    message.append(bytes, 4);
}

// A header field of a message, in the byte order of this machine.
void appendField(std::string &message, char code, char type, std::string_view value) {
    pad(message, 8);
    message += code;
    message += '\1'; // the signature of the variant: one type
    message += type;
    message += '\0';
    pad(message, 4);
    appendUint32(message, std::uint32_t(value.size()));
    message += value;
    message += '\0';
}

// The bus's Hello method call, the first message of every connection to a bus.
std::string helloMessage() {
    std::string fields;
    fields.reserve(160);
    // Fields start at offset 16 of the message, which keeps their alignment the same here.
    fields.assign(16, '\0');
    appendField(fields, 1, 'o', "/org/freedesktop/DBus");
    appendField(fields, 2, 's', "org.freedesktop.DBus");
    appendField(fields, 3, 's', "Hello");
    appendField(fields, 6, 's', "org.freedesktop.DBus");
    const std::uint32_t fieldsLength = std::uint32_t(fields.size() - 16);

    std::string message;
    const std::uint16_t probe = 1;
    char order = 'B';
    std::memcpy(&order, &probe, 1);
    message += order == 1 ? 'l' : 'B';
    message += '\1';          // a method call
    message += '\0';          // no flags
    message += '\1';          // protocol version
    appendUint32(message, 0); // no body
    appendUint32(message, 1); // serial
    appendUint32(message, fieldsLength);
    message.append(fields, 16, std::string::npos);
    pad(message, 8);
    return message;
}

std::string hexadecimal(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (const unsigned char c : text) {
        result += digits[c >> 4];
        result += digits[c & 15];
    }
    return result;
}

// What a read that did not get what it waited for comes to; nothing when it did.
std::optional<Attempt> unfinished(Read read, const std::string &silent) {
    if (read == Read::TimedOut)
        return Attempt{Outcome::Silent, silent};
    if (read == Read::Failed)
        return unreachable("the connection was closed");
    return std::nullopt;
}

// The protocol on a connected socket: authentication, then Hello and its reply.
Attempt converse(int fd, const std::string &nonce, Clock::time_point deadline) {
    const std::string silent = "no answer within " + std::to_string(answerTime.count()) + " ms";
    std::string greeting = nonce;
    greeting += '\0';
    greeting += "AUTH EXTERNAL " + hexadecimal(std::to_string(geteuid())) + "\r\n";
    if (!sendAll(fd, greeting, deadline))
        return {Outcome::Silent, silent};
    std::string buffer;
    if (const auto stopped = unfinished(receive(fd, buffer, 0, deadline), silent))
        return *stopped;
    // Any other reply (REJECTED, ERROR) is the bus answering: the D-Bus library then tries the
    // mechanisms it offers, and fails at once where none serves.
    if (buffer.compare(0, 3, "OK ") != 0)
        return {Outcome::Answered, {}};
    if (!sendAll(fd, "BEGIN\r\n" + helloMessage(), deadline))
        return {Outcome::Silent, silent};
    buffer.clear();
    if (const auto stopped = unfinished(receive(fd, buffer, 16, deadline), silent))
        return *stopped;
    // The first message is the reply to Hello: a method return, or an error.
    const char type = buffer[1];
    if ((buffer[0] == 'l' || buffer[0] == 'B') && (type == 2 || type == 3))
        return {Outcome::Answered, {}};
    return unreachable("not a D-Bus bus");
}

// The default session bus of the D-Bus library when DBUS_SESSION_BUS_ADDRESS is unset: the
// socket "bus" in XDG_RUNTIME_DIR, if it is there and this user's.
std::string runtimeBusPath() {
    const std::string directory = environment("XDG_RUNTIME_DIR");
    if (directory.empty())
        return {};
    const std::string path = directory + "/bus";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid())
        return {};
    return path;
}

std::optional<Attempt> tryAddress(const Address &entry, Clock::time_point deadline) {
    std::string why;
    Socket socket;
    std::string nonce;
    if (entry.transport == "unix") {
        if (const auto path = entry.value("path"))
            socket = connectUnix(*path, false, deadline, why);
        else if (const auto name = entry.value("abstract"))
            socket = connectUnix(*name, true, deadline, why);
        else if (entry.value("runtime") == "yes") {
            const std::string directory = environment("XDG_RUNTIME_DIR");
            if (directory.empty())
                return unreachable("XDG_RUNTIME_DIR is not set");
            socket = connectUnix(directory + "/bus", false, deadline, why);
        } else {
            // tmpdir= and dir= name where a server listens; a client cannot connect to them.
            return unreachable("not an address to connect to");
        }
    } else if (entry.transport == "tcp" || entry.transport == "nonce-tcp") {
        if (entry.transport == "nonce-tcp") {
            std::ifstream file(entry.value("noncefile").value_or(""), std::ios::binary);
            nonce.assign(std::istreambuf_iterator<char>(file), {});
            if (nonce.size() != 16)
                return unreachable("no nonce file");
        }
        socket = connectTcp(entry, deadline, why);
    } else {
        return std::nullopt; // a kind of address left to the toolkit
    }
    if (!socket)
        return unreachable(why);
    return converse(socket.fd(), nonce, deadline);
}

struct BusCheck {
    bool answered = true;
    std::string why;         // when it did not answer
    std::string replacement; // the list the variable is to hold instead, if any
};

// Tries the entries of an address list in order, against one deadline. When an entry answers
// after others did not, it is to become the whole list, so the D-Bus library never takes one that
// connects and then hangs. When none answers, the list is to be the address that fails at once.
BusCheck checkAddressList(const std::string &list, Clock::time_point end) {
    const std::vector<Address> entries = addresses(list);
    // What the first address came to, which is what the D-Bus library would have met.
    std::string why = "no address";
    for (std::size_t i = 0; i < entries.size() && Clock::now() < end; ++i) {
        const std::optional<Attempt> attempt =
            tryAddress(entries[i], std::min(Clock::now() + answerTime, end));
        if (!attempt)
            return {}; // the toolkit's to try
        if (attempt->outcome == Outcome::Answered)
            return {true, {}, i > 0 ? entries[i].text : std::string()};
        if (i == 0)
            why = entries[i].text + ": " + attempt->why;
    }
    if (entries.size() > 1)
        why += ", and the other " + std::to_string(entries.size() - 1) + " addresses";
    return {false, why, unreachableAddress};
}

// Tries the list that `variable` holds and puts the replacement, if any, in its place.
BusCheck checkVariable(const char *variable, const std::string &list, Clock::time_point end) {
    const BusCheck check = checkAddressList(list, end);
    if (!check.replacement.empty())
        setenv(variable, check.replacement.c_str(), 1);
    return check;
}

// The accessibility bus address that the X root window's AT_SPI_BUS property names, as the
// toolkit reads it on X11; empty when there is none.
std::string rootWindowAccessibilityBus(xcb_connection_t *x11) {
    static const char name[] = "AT_SPI_BUS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(x11, xcb_intern_atom(x11, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return {};
    const xcb_atom_t property = atom->atom;
    std::free(atom);
    if (property == XCB_ATOM_NONE)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x11)).data;
    if (!screen)
        return {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        x11, xcb_get_property(x11, 0, screen->root, property, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (!reply)
        return {};
    std::string address(static_cast<const char *>(xcb_get_property_value(reply)),
                        std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return address;
}

const char *const bothOff = "the screen-reader bridge and desktop settings are off for this run";

} // namespace

std::string checkMessageBuses(xcb_connection_t *x11) {
    const Clock::time_point end = Clock::now() + allAnswersTime;
    // The session bus, as the D-Bus library finds it.
    std::string session = environment("DBUS_SESSION_BUS_ADDRESS");
    std::string sessionProblem;
    if (session.empty()) {
        const std::string path = runtimeBusPath();
        if (path.empty()) {
            // Where the D-Bus library would start a bus of its own (autolaunch).
            setenv("DBUS_SESSION_BUS_ADDRESS", unreachableAddress, 1);
            sessionProblem = environment("XDG_RUNTIME_DIR").empty()
                                 ? "there is no session bus (DBUS_SESSION_BUS_ADDRESS and "
                                   "XDG_RUNTIME_DIR are not set)"
                                 : "there is no session bus (DBUS_SESSION_BUS_ADDRESS is not "
                                   "set, and there is no $XDG_RUNTIME_DIR/bus)";
        } else {
            // Tried as the library would take it; left unset when it answers.
            const Clock::time_point deadline = std::min(Clock::now() + answerTime, end);
            Address entry;
            entry.transport = "unix";
            entry.keys.emplace_back("path", path);
            const Attempt attempt = *tryAddress(entry, deadline);
            if (attempt.outcome != Outcome::Answered) {
                setenv("DBUS_SESSION_BUS_ADDRESS", unreachableAddress, 1);
                sessionProblem =
                    "the session bus did not answer (" + path + ": " + attempt.why + ")";
            }
        }
    } else {
        const BusCheck check = checkVariable("DBUS_SESSION_BUS_ADDRESS", session, end);
        if (!check.answered)
            sessionProblem = "the session bus did not answer (" + check.why + ")";
    }

    // The accessibility bus: the variable overrides everything else; the root window's
    // property is read on X11, and only where the session bus answers.
    std::string accessibilityProblem;
    const std::string accessibility = environment("AT_SPI_BUS_ADDRESS");
    bool accessibilityAnswers = false;
    if (!accessibility.empty()) {
        const BusCheck check = checkVariable("AT_SPI_BUS_ADDRESS", accessibility, end);
        accessibilityAnswers = check.answered;
        if (!check.answered)
            accessibilityProblem = "the accessibility bus did not answer (" + check.why + ")";
    } else if (x11 && sessionProblem.empty()) {
        const std::string property = rootWindowAccessibilityBus(x11);
        if (!property.empty()) {
            // The variable, which the toolkit reads first, takes the property's place where the
            // property's list is not to be used as it is.
            const BusCheck check = checkVariable("AT_SPI_BUS_ADDRESS", property, end);
            if (!check.answered)
                accessibilityProblem = "the accessibility bus did not answer (" + check.why + ")";
        }
    }

    if (!sessionProblem.empty() && accessibilityAnswers)
        return sessionProblem +
               "; desktop settings are off for this run (the screen-reader bridge uses "
               "AT_SPI_BUS_ADDRESS)";
    if (!sessionProblem.empty() && !accessibilityProblem.empty())
        return sessionProblem + ", nor did the accessibility bus; " + bothOff;
    if (!sessionProblem.empty())
        return sessionProblem + "; " + bothOff;
    if (!accessibilityProblem.empty())
        return accessibilityProblem + "; the screen-reader bridge is off for this run";
    return {};
}

} // namespace app
