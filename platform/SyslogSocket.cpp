/*
 * Sends each given line as its own message to the log daemon's Unix socket. Send resolves the path
 * and connects with a datagram socket, retrying as a stream only when the first attempt reports a
 * type mismatch. It then prefixes every line with one header built once per call. The descriptor
 * lives in a CUniqueFd, so every early return closes it.
 */
#include "platform/SyslogSocket.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr const char* kDefaultSocket = "/dev/log";
constexpr int kUserNotice = 8 + 5; // LOG_USER | LOG_NOTICE

// The log daemon's socket takes datagrams on most systems and a stream on some.
int Connect(const std::string& path, int type, CUniqueFd& fd)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the NUL, so a path exactly as long as the array is refused before
    // any socket is made.
    if (path.size() >= sizeof address.sun_path)
        return ENAMETOOLONG;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd.Reset(::socket(AF_UNIX, type | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen())
        return errno;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno;
    return 0;
}

std::string FormatHeader(const std::string& program)
{
    const time_t now = std::time(nullptr);
    tm local = {};
    localtime_r(&now, &local);
    char stamp[32] = {};
    // kUserNotice prints as "<13>", then this stamp, the program name and the process id, ending
    // in ": "; all lines of one call share it.
    std::strftime(stamp, sizeof stamp, "%b %e %H:%M:%S", &local);
    return "<" + std::to_string(kUserNotice) + ">" + stamp + " " + program + "[" +
           std::to_string(::getpid()) + "]: ";
}
} // namespace

std::string CSyslogSocket::GetSocketPath()
{
    const char* path = std::getenv("VH_SYSLOG_SOCKET");
    return path != nullptr && *path != '\0' ? path : kDefaultSocket;
}

int CSyslogSocket::Send(const std::string& program, const std::vector<std::string>& lines)
{
    const std::string path = GetSocketPath();
    CUniqueFd fd;
    int type = SOCK_DGRAM;
    int error = Connect(path, type, fd);
    // connect answers EPROTOTYPE when the socket at the path is of the other type; Reset inside
    // Connect closes the first descriptor before the second try.
    if (error == EPROTOTYPE)
    {
        type = SOCK_STREAM;
        error = Connect(path, type, fd);
    }
    if (error != 0)
        return error;
    const std::string header = FormatHeader(program);
    for (const std::string& line : lines)
    {
        // A stream carries one message per line.
        const std::string message = header + line + (type == SOCK_STREAM ? "\n" : "");
        // MSG_NOSIGNAL turns a closed stream into an EPIPE result instead of SIGPIPE; the first
        // failed send ends the call and later lines are not sent.
        if (::send(fd.Get(), message.data(), message.size(), MSG_NOSIGNAL) < 0)
            return errno;
    }
    return 0;
}
