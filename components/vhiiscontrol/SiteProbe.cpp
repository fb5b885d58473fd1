/*
 * Probes a local site for an HTTP status. ProbeSite tries to connect again every 100 ms until it
 * connects or its deadline passes. Once connected, AskOnce puts time limits on the socket and
 * wraps it in a CChannel, which runs TLS for HTTPS. It then sends a single HTTP/1.0 GET for "/"
 * and parses the status code from the first line. A status of 0 always comes with a detail text
 * explaining why.
 */
#include "components/vhiiscontrol/SiteProbe.h"

#include "components/vhiiscontrol/NetTools.h"
#include "components/vhiiscontrol/SystemTools.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>

namespace
{
// The loop checks this limit before each read of up to 1024 bytes, so the text received can grow
// past it by less than one buffer.
constexpr size_t kMaxHeader = 8192;
// These limits apply to each send or receive and are separate from the connect deadline. A slow
// peer can therefore keep AskOnce running beyond the timeout that ProbeSite was given.
constexpr int kIoTimeoutSeconds = 3;

// One connection's way of sending and receiving: plain, or through TLS.
class CChannel
{
public:
    explicit CChannel(int fd) : m_fd(fd) {}
    // Members are destroyed in reverse order, so the SSL object is freed before its context. The
    // channel never closes the descriptor itself.
    ~CChannel()
    {
        if (m_ssl)
            SSL_shutdown(m_ssl.get());
    }
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;

    bool StartTls(std::string& detail)
    {
        m_context.reset(SSL_CTX_new(TLS_client_method()));
        if (!m_context)
            return Fail("TLS is not available", detail);
        m_ssl.reset(SSL_new(m_context.get()));
        if (!m_ssl || SSL_set_fd(m_ssl.get(), m_fd) != 1 || SSL_connect(m_ssl.get()) != 1)
            return Fail("the TLS handshake failed", detail);
        return true;
    }

    // The whole text must go out in one call, so a partial write counts as failure. MSG_NOSIGNAL
    // makes a closed peer produce an error return instead of SIGPIPE.
    bool Send(const std::string& text)
    {
        if (m_ssl)
            return SSL_write(m_ssl.get(), text.data(), static_cast<int>(text.size())) ==
                   static_cast<int>(text.size());
        return send(m_fd, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }

    // Reads until the status line is complete, the peer closes or the limit is reached.
    std::string ReadStatusLine()
    {
        std::string received;
        char buffer[1024];
        while (received.find("\r\n") == std::string::npos && received.size() < kMaxHeader)
        {
            const long got = m_ssl ? SSL_read(m_ssl.get(), buffer, sizeof buffer)
                                   : recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            received.append(buffer, static_cast<size_t>(got));
        }
        // When no CRLF arrived, find returns npos and everything received is returned as the line.
        return received.substr(0, received.find("\r\n"));
    }

private:
    static bool Fail(const char* what, std::string& detail)
    {
        detail = what;
        return false;
    }

    struct ContextFree
    {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };
    struct SslFree
    {
        void operator()(SSL* ssl) const { SSL_free(ssl); }
    };

    int m_fd;
    std::unique_ptr<SSL_CTX, ContextFree> m_context;
    std::unique_ptr<SSL, SslFree> m_ssl;
};

// "HTTP/1.1 200 OK" -> 200; 0 for anything else.
int ParseStatus(const std::string& line)
{
    if (line.rfind("HTTP/", 0) != 0)
        return 0;
    const size_t blank = line.find(' ');
    // The three characters after the first blank must be digits. "HTTP/1.1 404 Not Found" gives
    // 404; "HTTP/1.1 20" is too short and gives 0.
    if (blank == std::string::npos || line.size() < blank + 4)
        return 0;
    int status = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i)
    {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        status = status * 10 + (line[i] - '0');
    }
    return status;
}

void SetIoTimeouts(int fd)
{
    timeval limit{kIoTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

SiteProbeResult AskOnce(int fd, const std::string& host, bool https)
{
    SiteProbeResult result;
    SetIoTimeouts(fd);
    CChannel channel(fd);
    if (https && !channel.StartTls(result.detail))
        return result;
    if (!channel.Send("GET / HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n"))
    {
        result.detail = "the request could not be sent";
        return result;
    }
    const std::string line = channel.ReadStatusLine();
    result.status = ParseStatus(line);
    if (result.status == 0)
        result.detail = line.empty() ? "no answer came" : "the answer was not HTTP";
    return result;
}
} // namespace

SiteProbeResult ProbeSite(const std::string& listenAddress, long port, bool https, int timeoutMs)
{
    const std::string address = ConnectAddress(listenAddress);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int failure = 0;
        const CUniqueFd client = ConnectTo(address, port, failure);
        // An IPv6 literal is bracketed for the Host header, so "::1" becomes "[::1]".
        if (client.Get() >= 0)
            return AskOnce(client.Get(),
                           address.find(':') == std::string::npos ? address : "[" + address + "]",
                           https);
        // The deadline is checked only after a failed connect, so even a timeout of 0 gets one
        // attempt. The error text reports the failure from the last attempt.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            SiteProbeResult result;
            result.detail = "no connection to " + address + " port " + std::to_string(port) + " (" +
                            ErrnoText(failure) + ")";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
