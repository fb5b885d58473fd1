/*
 * Answers host and port questions with plain socket calls. Address texts go through MakeAddress
 * into a SocketAddress, which the other helpers then bind, connect or compare, and an empty text
 * stands for all IPv4 addresses throughout. IsLocalHost tries names first and falls back to
 * addresses and the machine's interfaces. IsPortInUse and IsIpv6Usable test by binding a fresh
 * socket, while ConnectTo and WaitUntilPortClosed test by connecting.
 */
#include "components/vhiiscontrol/NetTools.h"

#include "components/vhiiscontrol/TextTools.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
CUniqueFd OpenStreamSocket(int family)
{
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    return CUniqueFd(socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// length holds the size of the sockaddr variant actually filled in, which bind and connect need.
struct SocketAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// "[::1]" becomes "::1". A text without brackets at both ends is returned unchanged.
std::string StripBrackets(const std::string& address)
{
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        return address.substr(1, address.size() - 2);
    return address;
}

// "" means all IPv4 addresses, as nginx's "listen <port>" does.
bool MakeAddress(const std::string& text, long port, SocketAddress& result)
{
    const std::string address = StripBrackets(text);
    // Both views alias the same zeroed storage, so the family field set below decides which one is
    // valid.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&result.storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&result.storage);
    // IPv4 is tried first. An empty text never reaches inet_pton and becomes INADDR_ANY below.
    if (address.empty() || inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1)
    {
        v4->sin_family = AF_INET;
        // The port is cast to 16 bits, so callers need an in-range value. The other helpers pass 0
        // where only the address matters.
        v4->sin_port = htons(static_cast<uint16_t>(port));
        if (address.empty())
            v4->sin_addr.s_addr = htonl(INADDR_ANY);
        result.length = sizeof(sockaddr_in);
        return true;
    }
    if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1)
    {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        result.length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

bool IsLoopbackOrOwnAddress(const std::string& host)
{
    SocketAddress wanted;
    // An empty host would parse as the IPv4 wildcard, so it is refused here rather than matched
    // against the interfaces.
    if (!MakeAddress(host, 0, wanted) || host.empty())
        return false;
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&wanted.storage);
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&wanted.storage);
    if (wanted.storage.ss_family == AF_INET && (ntohl(v4->sin_addr.s_addr) >> 24) == 127)
        return true;
    if (wanted.storage.ss_family == AF_INET6 && IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr))
        return true;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    // Only entries of the wanted family are compared, and the loop stops at the first match.
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != wanted.storage.ss_family)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET)
            found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr ==
                    v4->sin_addr.s_addr;
        else if (entry->ifa_addr->sa_family == AF_INET6)
            found = std::memcmp(&reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr,
                                &v6->sin6_addr, sizeof(in6_addr)) == 0;
    }
    freeifaddrs(list);
    return found;
}
} // namespace

bool IsLocalHost(const std::string& host)
{
    const std::string name = ToLowerAscii(TrimSpace(host));
    if (name.empty() || name == "." || name == "localhost" || name == "localhost.localdomain")
        return true;
    char buffer[256] = {};
    // One byte is held back so the zeroed buffer stays terminated even when the name fills it.
    if (gethostname(buffer, sizeof buffer - 1) == 0)
    {
        const std::string own = ToLowerAscii(buffer);
        // The short form is the part before the first dot, so "web1.example.lan" also accepts
        // "web1". Without a dot, find returns npos and substr takes the whole name.
        if (name == own || name == own.substr(0, own.find('.')))
            return true;
    }
    // The trimmed, lower-cased text is what gets parsed as an address.
    return IsLoopbackOrOwnAddress(name);
}

bool IsIpAddress(const std::string& address)
{
    SocketAddress parsed;
    // MakeAddress would accept empty text as the wildcard, so it is rejected first.
    return !address.empty() && MakeAddress(address, 0, parsed);
}

std::string MakeListenText(const std::string& address, long port)
{
    const std::string bare = StripBrackets(address);
    if (bare.empty())
        return std::to_string(port);
    if (bare.find(':') != std::string::npos)
        return "[" + bare + "]:" + std::to_string(port);
    return bare + ":" + std::to_string(port);
}

bool IsPortInUse(const std::string& address, long port)
{
    SocketAddress target;
    // An address that does not parse, or a socket that cannot be opened, reports the port as free.
    if (!MakeAddress(address, port, target))
        return false;
    const CUniqueFd probe = OpenStreamSocket(target.storage.ss_family);
    if (probe.Get() < 0)
        return false;
    const int on = 1;
    // SO_REUSEADDR lets the probe bind over connections that are only waiting to expire, so those
    // do not count as use.
    setsockopt(probe.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Only EADDRINUSE means taken. Any other bind failure, and a successful bind, report the port
    // as free.
    if (bind(probe.Get(), reinterpret_cast<const sockaddr*>(&target.storage), target.length) != 0)
        return errno == EADDRINUSE;
    return false;
}

bool IsIpv6Usable()
{
    SocketAddress loopback;
    if (!MakeAddress("::1", 0, loopback))
        return false;
    const CUniqueFd probe = OpenStreamSocket(AF_INET6);
    // Binding ::1 on port 0 is the whole test of whether IPv6 works.
    return probe.Get() >= 0 &&
           bind(probe.Get(), reinterpret_cast<const sockaddr*>(&loopback.storage),
                loopback.length) == 0;
}

std::string ConnectAddress(const std::string& listenAddress)
{
    const std::string bare = StripBrackets(listenAddress);
    // The wildcards map to the loopback of their family. "[::]" is stripped to "::" first and
    // becomes "::1".
    if (bare.empty() || bare == "0.0.0.0" || bare == "*")
        return "127.0.0.1";
    return bare == "::" ? "::1" : bare;
}

CUniqueFd ConnectTo(const std::string& address, long port, int& failure)
{
    SocketAddress target;
    if (!MakeAddress(address, port, target))
    {
        // A text that is not an address reports EINVAL, as a failed call would report its errno.
        failure = EINVAL;
        return CUniqueFd();
    }
    CUniqueFd client = OpenStreamSocket(target.storage.ss_family);
    if (client.Get() < 0 ||
        connect(client.Get(), reinterpret_cast<const sockaddr*>(&target.storage), target.length) !=
            0)
    {
        // errno is saved before Close, which may change it. The returned object is then not open.
        failure = errno;
        client.Close();
    }
    return client;
}

bool WaitUntilPortClosed(const std::string& listenAddress, long port, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int failure = 0;
        // Each round makes a fresh connection. A connected socket is dropped at once, and only a
        // failure to connect ends the wait.
        if (ConnectTo(ConnectAddress(listenAddress), port, failure).Get() < 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Polling every 100 ms, a 5000 ms timeout allows about 50 attempts. The deadline is
        // checked after each attempt, so even a timeout of 0 makes one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
