/*
 * Runs a private nginx out of one test folder and supplies the small network and process helpers
 * its tests use. The constructor creates the folders and writes nginx.conf, whose http block
 * includes every file in sites-enabled. Start runs nginx with that prefix and configuration, then
 * waits for the pid file. Reload, Stop and the destructor all read the pid file to signal the
 * master. FindFreePort, HttpGet and RunAndWait are free functions for loopback ports, plain
 * requests and running child programs.
 */
#include "tests/iis/PrivateNginx.h"

#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
const char kNginx[] = "/usr/sbin/nginx";

// SOCK_CLOEXEC keeps these sockets out of child processes such as nginx.
CUniqueFd OpenSocket()
{
    return CUniqueFd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// Port 0 makes bind pick a free port, which is how FindFreePort uses it.
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// The nginx "user" line: the account running the test, so that workers can read its files.
std::string UserLine()
{
    // Both lookups use the effective ids; if either fails the line is empty, so the configuration
    // then has no user directive.
    const passwd* user = getpwuid(geteuid());
    const group* primary = getgrgid(getegid());
    if (user == nullptr || primary == nullptr)
        return "";
    return std::string("user ") + user->pw_name + " " + primary->gr_name + ";\n";
}
} // namespace

CPrivateNginx::CPrivateNginx(const std::string& folder)
    : m_folder(folder), m_prefix(folder + "/"), m_config(folder + "/nginx.conf"),
      m_pidFile(folder + "/nginx.pid"), m_sitesAvailable(folder + "/sites-available"),
      m_sitesEnabled(folder + "/sites-enabled")
{
    // create_directories also succeeds when a folder exists, so a reused test folder is fine; logs
    // and temp receive the paths WriteConfig puts in the configuration.
    for (const char* sub : {"sites-available", "sites-enabled", "logs", "temp"})
        std::filesystem::create_directories(folder + "/" + sub);
    WriteConfig(UserLine());
}

void CPrivateNginx::WriteConfig(const std::string& userLine) const
{
    const std::string temp = m_folder + "/temp";
    // The error log, the pid file and all five temp paths point into the test folder, so nginx
    // writes nothing outside it. The whole file is rewritten on each call, so SetWorkerAccount
    // changes only the user line.
    WriteWholeFile(m_config, userLine +
                                 "worker_processes 1;\n"
                                 "error_log " +
                                 m_folder + "/logs/error.log;\npid " + m_pidFile +
                                 ";\nevents { worker_connections 64; }\nhttp {\n"
                                 "    access_log off;\n"
                                 "    client_body_temp_path " +
                                 temp + "/body;\n    proxy_temp_path " + temp +
                                 "/proxy;\n    fastcgi_temp_path " + temp +
                                 "/fastcgi;\n    uwsgi_temp_path " + temp +
                                 "/uwsgi;\n    scgi_temp_path " + temp + "/scgi;\n    include " +
                                 m_sitesEnabled + "/*;\n}\n");
}

// Only rewrites the file; a running master sees the new account after its next start or reload.
void CPrivateNginx::SetWorkerAccount(const std::string& userAndGroup)
{
    WriteConfig("user " + userAndGroup + ";\n");
}

int CPrivateNginx::MasterPid() const
{
    // atoi gives 0 for a missing, empty or non-numeric pid file, and callers treat 0 or less as no
    // master.
    return std::atoi(ReadWholeFile(m_pidFile).c_str());
}

bool CPrivateNginx::Reload() const
{
    const int pid = MasterPid();
    // SIGHUP makes the nginx master reread its configuration. The result is false when no pid is
    // known or kill fails.
    return pid > 0 && kill(pid, SIGHUP) == 0;
}

CPrivateNginx::~CPrivateNginx()
{
    Stop();
}

std::vector<std::string> CPrivateNginx::Command() const
{
    // -p sets the prefix that nginx resolves relative paths against; m_prefix already ends in a
    // slash.
    return {kNginx, "-p", m_prefix, "-c", m_config};
}

bool CPrivateNginx::Start(std::string& output)
{
    // m_started follows the command's exit status alone, so Stop still runs even when the pid file
    // never appears.
    m_started = RunAndWait(Command(), output) == 0;
    // An empty pid file counts as not yet up, because the master may have created it without
    // writing the pid.
    return m_started && WaitUntil([this] { return !ReadWholeFile(m_pidFile).empty(); }, 5000);
}

void CPrivateNginx::Stop()
{
    // Clearing the flag first turns a second Stop, such as the destructor's after an explicit
    // Stop, into a no-op.
    if (!m_started)
        return;
    m_started = false;
    // A signal, not "nginx -s stop": that reads the configuration, which a test may have broken.
    const int pid = MasterPid();
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // nginx removes its pid file when it exits; if the file is still there when the wait ends, the
    // master is killed.
    if (!WaitUntil([this] { return !std::filesystem::exists(m_pidFile); }, 5000))
        kill(pid, SIGKILL);
}

RegistryValues CPrivateNginx::GetControlSettings() const
{
    // The keys are the control program's registry value names; ListenAddress keeps the sites it
    // creates on loopback.
    return {{"NginxBinary", kNginx},          {"NginxPrefix", m_prefix},
            {"NginxConfig", m_config},        {"SitesAvailable", m_sitesAvailable},
            {"SitesEnabled", m_sitesEnabled}, {"ListenAddress", "127.0.0.1"}};
}

int FindFreePort()
{
    // The probe socket closes on return, freeing the port again; 0 means bind or getsockname
    // failed.
    const CUniqueFd probe = OpenSocket();
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(probe.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

std::string HttpGet(int port, const std::string& path)
{
    const CUniqueFd client = OpenSocket();
    const sockaddr_in address = Loopback(port);
    if (connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return "";
    // HTTP/1.0 without keep-alive lets the server close the connection after its reply, which is
    // what ends the read loop below.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; a short send also returns
    // "".
    if (send(client.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return "";
    std::string response;
    char buffer[4096];
    ssize_t got = 0;
    // Reads until the peer closes (0) or recv fails (-1); whatever arrived before a failure is
    // returned as it is.
    while ((got = recv(client.Get(), buffer, sizeof buffer, 0)) > 0)
        response.append(buffer, static_cast<size_t>(got));
    return response;
}

int RunAndWait(const std::vector<std::string>& arguments, std::string& output)
{
    const SChildRun run = RunChild(arguments, "", 0, true);
    output = run.out;
    return run.exitCode;
}
