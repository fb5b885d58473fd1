#include "components/vhiiscontrol/SystemTools.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd = -1) : m_fd(fd) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

int WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        done += static_cast<size_t>(written);
    }
    return 0;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Creates the folder and every missing folder above it; 0 or the errno.
int CreateFolders(const std::string& folder)
{
    if (IsFolder(folder))
        return 0;
    const std::string parent = FolderOf(folder);
    if (parent != folder)
        if (const int error = CreateFolders(parent); error != 0)
            return error;
    return mkdir(folder.c_str(), 0775) == 0 || errno == EEXIST ? 0 : errno;
}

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

int ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    CFileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(buffer, static_cast<size_t>(got));
    }
}

int CreateNewFile(const std::string& path, const std::string& text)
{
    CFileDescriptor fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
        return errno;
    const int error = WriteAll(fd.Get(), text);
    if (error != 0)
    {
        fd.Close();
        unlink(path.c_str());
    }
    return error;
}

int WriteFileAtomically(const std::string& path, const std::string& text)
{
    if (const int error = CreateFolders(FolderOf(path)); error != 0)
        return error;
    // The temporary name does not end in ".res", so nobody reads or deletes it half-written.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    CFileDescriptor fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
        return errno;
    int error = WriteAll(fd.Get(), text);
    fd.Close();
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlink(temporary.c_str());
    return error;
}

int CheckWritableFolder(const std::string& path)
{
    if (!IsFolder(path))
        return ENOENT;
    return access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int ListFolder(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return errno;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    closedir(folder);
    std::sort(names.begin(), names.end());
    return 0;
}

int MakeSymbolicLink(const std::string& target, const std::string& linkPath)
{
    return symlink(target.c_str(), linkPath.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path)
{
    unlink(path.c_str());
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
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
    CFileDescriptor readEnd(pipeEnds[0]);
    CFileDescriptor writeEnd(pipeEnds[1]);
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
