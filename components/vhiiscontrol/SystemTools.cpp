#include "components/vhiiscontrol/SystemTools.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Waits for the child while collecting its output; kills it when the time is up.
int CollectChild(pid_t child, int readEnd, std::string& output, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry = {readEnd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (ready == 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            output += "\n(the program did not end within " + std::to_string(timeoutMs / 1000) +
                      " seconds)";
            return -1;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t got = ready < 0 ? 0 : read(readEnd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

bool IsAccessError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsReadableFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

bool IsProgramAvailable(const std::string& program)
{
    struct stat info;
    if (program.find('/') != std::string::npos)
        return stat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
               access(program.c_str(), X_OK) == 0;
    const char* path = getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        if (end > start && IsProgramAvailable(folders.substr(start, end - start) + "/" + program))
            return true;
        start = end + 1;
    }
    return false;
}

int RunProgram(const std::vector<std::string>& arguments, std::string& output, int timeoutMs)
{
    output.clear();
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        output = "pipe: " + ErrnoText(errno);
        return -1;
    }
    CUniqueFd readEnd(pipeEnds[0]);
    CUniqueFd writeEnd(pipeEnds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Close();
    if (error != 0)
    {
        output = "Cannot start '" + arguments[0] + "': " + ErrnoText(error);
        return -1;
    }
    return CollectChild(child, readEnd.Get(), output, timeoutMs);
}

std::string DescribeExitStatus(int status)
{
    if (status > 128)
        return "killed by signal " + std::to_string(status - 128);
    return "exit status " + std::to_string(status);
}
