/*
 * Gives Win32-shaped process calls a Linux implementation: the snapshot scans /proc and names each
 * process by its readable exe link, termination sends SIGKILL, the computer name comes from
 * gethostname, and programs start through posix_spawn with no shell. Start failures become the
 * small ShellExecuteA result codes, first by checking the program file, then from the errno that
 * posix_spawn returns. Each started child's pid goes into a mutex-guarded list that snapshot,
 * terminate and start all sweep with non-blocking waitpid, so that ended children do not linger as
 * zombies.
 */
#include "platform/Process.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

// Results in the ShellExecuteA shape that the header lists: any value above 32 means started, and
// the small values name the reason it was not.
constexpr LONG_PTR kStarted = 42;
constexpr LONG_PTR kFileNotFound = 2;
constexpr LONG_PTR kPathNotFound = 3;
constexpr LONG_PTR kAccessDenied = 5;
constexpr LONG_PTR kOutOfMemory = 8;
constexpr LONG_PTR kNoAssociation = 31;

// Children that this process started; they are reaped without waiting, so that ended ones do
// not stay behind as zombies.
std::mutex g_childrenLock;
std::vector<pid_t> g_children;

// Runs before each snapshot, after each kill and before each spawn; waitpid with WNOHANG returns 0
// for a child that is still running, and that child stays in the list.
void ReapEndedChildren()
{
    std::lock_guard<std::mutex> guard(g_childrenLock);
    g_children.erase(std::remove_if(g_children.begin(), g_children.end(),
                                    [](pid_t pid)
                                    {
                                        int status;
                                        pid_t result = ::waitpid(pid, &status, WNOHANG);
                                        // Drops the pid once waitpid has reaped it, or when it is
                                        // no longer a child that can be waited for (ECHILD).
                                        return result == pid || (result < 0 && errno == ECHILD);
                                    }),
                     g_children.end());
}

std::string ReadLink(const std::string& path)
{
    char target[PATH_MAX];
    // readlink writes no NUL, so the returned length bounds the text; a failure gives an empty
    // string, which callers take as no path.
    ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : "";
}

std::string LastPart(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ParsePid(const char* name, DWORD& pid)
{
    // Only all-digit names are pids, so "/proc/self" and the other entries fail here and are
    // skipped.
    if (*name == '\0')
        return false;
    unsigned long value = 0;
    for (const char* c = name; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9' || value > 0xFFFFFFFFul / 10)
            return false;
        value = value * 10 + static_cast<unsigned long>(*c - '0');
    }
    pid = static_cast<DWORD>(value);
    return true;
}

LONG_PTR ErrnoToStartResult(int error)
{
    switch (error)
    {
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
        return kPathNotFound;
    case ENOMEM:
    case EAGAIN:
        return kOutOfMemory;
    default:
        return kAccessDenied;
    }
}

// Checks what exec would refuse, so that the caller gets the Windows-style reason.
LONG_PTR CheckProgram(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return ErrnoToStartResult(errno);
    // A folder can carry the execute bit, so it is refused by its type; AT_EACCESS checks with the
    // effective ids that exec uses.
    if (S_ISDIR(info.st_mode) || ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0)
        return kAccessDenied;
    return kStarted;
}

// posix_spawn file actions, destroyed with the object.
class CSpawnActions
{
public:
    // When init fails, Get returns null, which posix_spawn takes as no file actions, and SetFolder
    // reports ENOMEM.
    CSpawnActions() { m_ready = ::posix_spawn_file_actions_init(&m_actions) == 0; }
    ~CSpawnActions()
    {
        if (m_ready)
            ::posix_spawn_file_actions_destroy(&m_actions);
    }
    CSpawnActions(const CSpawnActions&) = delete;
    CSpawnActions& operator=(const CSpawnActions&) = delete;

    int SetFolder(const std::string& folder)
    {
        return m_ready ? ::posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str())
                       : ENOMEM;
    }
    const posix_spawn_file_actions_t* Get() const { return m_ready ? &m_actions : nullptr; }

private:
    posix_spawn_file_actions_t m_actions;
    bool m_ready;
};

} // namespace

bool GetProcessSnapshot(std::vector<VhProcessEntry>& processes)
{
    processes.clear();
    ReapEndedChildren();
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc)
        return false;
    while (const dirent* entry = ::readdir(proc.get()))
    {
        DWORD pid;
        if (!ParsePid(entry->d_name, pid))
            continue;
        // Kernel threads, zombies and processes of other users have no readable link.
        std::string exe = ReadLink(std::string("/proc/") + entry->d_name + "/exe");
        // Linux appends this suffix to the link when the executable was removed or replaced on
        // disk; cutting it keeps the plain name, so "/usr/bin/tool (deleted)" gives "tool".
        const std::string deleted = " (deleted)";
        if (exe.size() > deleted.size() &&
            exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
            exe.resize(exe.size() - deleted.size());
        if (!exe.empty())
            processes.push_back({pid, LastPart(exe)});
    }
    return true;
}

BOOL TerminateProcessById(DWORD pid)
{
    // kill with 0 signals the whole process group, and a pid above INT_MAX would turn negative and
    // signal a group, so both are refused.
    if (pid == 0 || pid > static_cast<DWORD>(INT_MAX))
        return FALSE;
    BOOL done = ::kill(static_cast<pid_t>(pid), SIGKILL) == 0 ? TRUE : FALSE;
    ReapEndedChildren();
    return done;
}

BOOL GetComputerNameA(LPSTR buffer, DWORD* size)
{
    if (size == nullptr)
        return FALSE;
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return FALSE;
    DWORD length = static_cast<DWORD>(std::strlen(name));
    // Example: for host "box" (length 3), size 3 or a null buffer fails and sets size to 4; size 4
    // copies four bytes with the NUL and sets size to 3.
    if (buffer == nullptr || *size <= length)
    {
        *size = length + 1;
        return FALSE;
    }
    std::memcpy(buffer, name, length + 1);
    *size = length;
    return TRUE;
}

LONG_PTR ShellExecuteA(void*, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       int)
{
    if (operation != nullptr && std::strcmp(operation, "open") != 0)
        return kNoAssociation;
    if (file == nullptr || *file == '\0')
        return kFileNotFound;
    std::vector<std::string> arguments{file};
    // The parameter text is not split, so "a b" reaches the program as one argument.
    if (parameters != nullptr && *parameters != '\0')
        arguments.push_back(parameters);
    return StartProgram(arguments, directory);
}

LONG_PTR StartProgram(const std::vector<std::string>& arguments, LPCSTR directory)
{
    if (arguments.empty() || arguments[0].empty())
        return kFileNotFound;
    std::string program = MapPath(arguments[0]);
    LONG_PTR check = CheckProgram(program);
    if (check != kStarted)
        return check;
    CSpawnActions actions;
    if (directory != nullptr && *directory != '\0')
    {
        if (int error = actions.SetFolder(MapPath(directory)))
            return ErrnoToStartResult(error);
    }
    // posix_spawn takes non-const char pointers, hence the mutable program string and the casts;
    // the list must end with null.
    std::vector<char*> argv;
    argv.push_back(program.data());
    for (size_t i = 1; i < arguments.size(); ++i)
        argv.push_back(const_cast<char*>(arguments[i].c_str()));
    argv.push_back(nullptr);
    ReapEndedChildren();
    pid_t pid;
    int error = ::posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    if (error != 0)
        return ErrnoToStartResult(error);
    // The pid is recorded only after a successful spawn, so that later sweeps can reap it.
    std::lock_guard<std::mutex> guard(g_childrenLock);
    g_children.push_back(pid);
    return kStarted;
}

std::string GetOwnProgramPath()
{
    return ReadLink("/proc/self/exe");
}
