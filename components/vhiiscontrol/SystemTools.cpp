/*
 * Small helpers for the system: errno text, classifying access errors, stat-based checks for files
 * and folders, searching PATH for a program, running a child process and describing its exit code.
 */
#include "components/vhiiscontrol/SystemTools.h"

#include "platform/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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
    // When PATH is unset, the search falls back to "/usr/bin:/bin".
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With PATH "/usr/bin:/bin" and "nginx", this tries "/usr/bin/nginx" and then "/bin/nginx".
    // Empty entries such as the one in "a::b" are skipped.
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
    const SChildRun run = RunChild(arguments, "", timeoutMs, true);
    output = run.out;
    return run.exitCode;
}

std::string DescribeExitStatus(int status)
{
    // Codes above 128 are read as a signal number plus 128: 137 gives "killed by signal 9", while
    // 128 stays "exit status 128".
    if (status > 128)
        return "killed by signal " + std::to_string(status - 128);
    return "exit status " + std::to_string(status);
}
