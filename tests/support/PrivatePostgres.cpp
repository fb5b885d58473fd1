/*
 * Starts one PostgreSQL server per test program on first use. It finds the newest installed server
 * programs, makes a private folder, and starts a watcher shell that owns the cleanup. It then runs
 * initdb and pg_ctl, as the account nobody when running as root. A failing step leaves its reason
 * in m_Error and ends the start, after which RunSql answers that reason instead of connecting.
 * Stop closes the watcher's pipe, which makes the watcher stop the server and remove the folder.
 */
#include "tests/support/PrivatePostgres.h"

#include "platform/ChildProcess.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr const char* SERVER_USER = "vh";
constexpr const char* VERSIONS_FOLDER = "/usr/lib/postgresql/";

// Waits until its input ends (the test program ended, however), then stops the server by the
// PID it wrote, waits for it to go and removes the folder.
constexpr const char* WATCHER_SCRIPT =
    "trap '' INT TERM HUP\n"
    "cat > /dev/null\n"
    "pid=$(head -n 1 \"$1/data/postmaster.pid\" 2>/dev/null)\n"
    "if [ -n \"$pid\" ] && kill -INT \"$pid\" 2>/dev/null; then\n"
    "  while kill -0 \"$pid\" 2>/dev/null; do sleep 0.05; done\n"
    "fi\n"
    "rm -rf \"$1\"\n";

// The newest installed server version's programs.
std::string FindBinFolder()
{
    glob_t found = {};
    std::string folder;
    const std::string pattern = std::string(VERSIONS_FOLDER) + "*/bin/initdb";
    // glob answers nonzero when nothing matches, leaving folder empty.
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
    {
        std::vector<std::string> paths(found.gl_pathv, found.gl_pathv + found.gl_pathc);
        const size_t versionAt = strlen(VERSIONS_FOLDER);
        // Sorted by the number after the versions folder, so 9 comes before 16, which a text sort
        // would not do. Example: a path under the 16 folder parses as 16, and its bin folder is
        // kept as the newest.
        std::sort(paths.begin(), paths.end(),
                  [versionAt](const std::string& a, const std::string& b)
                  { return atoi(a.c_str() + versionAt) < atoi(b.c_str() + versionAt); });
        folder = paths.back().substr(0, paths.back().size() - std::string("/initdb").size());
    }
    globfree(&found);
    return folder;
}
} // namespace

std::unique_ptr<CPrivatePostgres>& CPrivatePostgres::GetInstance()
{
    static std::unique_ptr<CPrivatePostgres> instance;
    return instance;
}

CPrivatePostgres& CPrivatePostgres::Get()
{
    std::unique_ptr<CPrivatePostgres>& instance = GetInstance();
    // Created lazily; StopIfStarted goes through GetInstance so it never starts a server just to
    // stop it.
    if (!instance)
        instance.reset(new CPrivatePostgres());
    return *instance;
}

void CPrivatePostgres::StopIfStarted()
{
    if (GetInstance())
        GetInstance()->Stop();
}

bool CPrivatePostgres::RunAsServerAccount(const std::vector<std::string>& command, const char* what)
{
    std::vector<std::string> full;
    // runuser drops root to nobody, who owns the folder after Start's chown.
    if (geteuid() == 0)
        full = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    full.insert(full.end(), command.begin(), command.end());
    const SChildRun run = RunChild(full, "", 120000, true);
    if (run.exitCode == 0)
        return true;
    m_Error = std::string(what) + " failed (exit " + std::to_string(run.exitCode) + "): " + run.out;
    return false;
}

void CPrivatePostgres::Start()
{
    m_BinFolder = FindBinFolder();
    if (m_BinFolder.empty())
    {
        m_Error = "no PostgreSQL server programs in /usr/lib/postgresql/*/bin (package "
                  "postgresql)";
        return;
    }
    // mkdtemp replaces the Xs in place, so the array must be writable.
    char folder[] = "/tmp/vh-postgres-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        m_Error = "cannot make a folder below /tmp";
        return;
    }
    m_Folder = folder;
    // Started as soon as the folder exists, so the folder is removed even when a later step fails
    // or the program dies.
    if (!StartWatcher())
        return;
    if (geteuid() == 0)
    {
        const passwd* account = getpwnam("nobody");
        if (account == nullptr || chown(folder, account->pw_uid, account->pw_gid) != 0)
        {
            m_Error = "cannot give the server folder to the account nobody";
            return;
        }
    }
    const std::string data = m_Folder + "/data";
    if (!RunAsServerAccount({m_BinFolder + "/initdb", "-D", data, "-A", "trust", "-U", SERVER_USER,
                             "-E", "UTF8", "--locale=C", "--no-sync"},
                            "initdb"))
        return;
    // Only the Unix socket in the private folder; no TCP port at all.
    std::ofstream config(data + "/postgresql.conf", std::ios::app);
    // Appended after initdb's defaults; later entries of postgresql.conf win.
    config << "listen_addresses = ''\nunix_socket_directories = '" << m_Folder
           << "'\nfsync = off\n";
    config.close();
    if (!config)
    {
        m_Error = "cannot write " + data + "/postgresql.conf";
        return;
    }
    // -w waits until the server accepts connections; a failure sets m_Error, which RunSql then
    // reports.
    RunAsServerAccount({m_BinFolder + "/pg_ctl", "-D", data, "-l", m_Folder + "/server.log", "-w",
                        "-t", "60", "start"},
                       "pg_ctl start");
}

bool CPrivatePostgres::StartWatcher()
{
    int ends[2];
    // O_CLOEXEC keeps both ends out of every later child, pg_ctl and the server included. An
    // inherited write end would keep the pipe open, and the watcher's cat would never end. The
    // dup2 below gives the watcher the read end as standard input without the flag.
    if (pipe2(ends, O_CLOEXEC) != 0)
    {
        m_Error = "cannot make a pipe for the server's watcher";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    // The fifth argument becomes $1 of the script: the server folder.
    const char* argv[] = {"sh", "-c", WATCHER_SCRIPT, "sh", m_Folder.c_str(), nullptr};
    pid_t pid = -1;
    const int result =
        posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent keeps only the write end; closing it, at Stop or when the process ends, is what
    // the watcher waits for.
    close(ends[0]);
    if (result != 0)
    {
        close(ends[1]);
        m_Error = "cannot start the server's watcher";
        return false;
    }
    m_WatcherInput = ends[1];
    m_WatcherPid = pid;
    return true;
}

void CPrivatePostgres::Stop()
{
    // No watcher means nothing was started or Stop already ran, so the destructor after
    // StopIfStarted does nothing.
    if (m_WatcherPid < 0)
        return;
    close(m_WatcherInput);
    int status = 0;
    // Blocks until the watcher has stopped the server and removed the folder.
    waitpid(m_WatcherPid, &status, 0);
    m_WatcherPid = -1;
    m_WatcherInput = -1;
    // Keeps any start error; otherwise later RunSql calls fail with this text.
    if (m_Error.empty())
        m_Error = "the server was stopped";
}

std::string CPrivatePostgres::GetConnection(const std::string& database) const
{
    // A host value starting with a slash makes libpq use the Unix socket in that folder.
    return "host=" + m_Folder + " user=" + SERVER_USER + " dbname=" + database;
}

bool CPrivatePostgres::RunAdminSql(const std::string& sql, std::string& error) const
{
    return RunSql(GetConnection("postgres"), sql, error);
}

bool CPrivatePostgres::RunSql(const std::string& connection, const std::string& sql,
                              std::string& error) const
{
    if (!m_Error.empty())
    {
        error = m_Error;
        return false;
    }
    PGconn* conn = PQconnectdb(connection.c_str());
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    const bool done = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    error = done ? "" : PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    return done;
}

std::string CPrivatePostgres::CreateDatabase(std::string& name, std::string& error)
{
    // Numbers count up per program (kvstore_1, kvstore_2, and so on), and name is set even when
    // the create fails.
    name = "kvstore_" + std::to_string(++m_NextDatabase);
    return RunAdminSql("CREATE DATABASE " + name, error) ? GetConnection(name) : "";
}
