/*
 * Runs a program with posix_spawnp. Its input comes from a file, and its output is collected in
 * files of a private /tmp folder made by CRunFolder. RunChild writes the input, sets the child's
 * standard streams and spawns it. It then waits through WaitForChild, which polls when a time-out
 * is set, and reads the output files. The folder is removed when RunChild returns.
 */
#include "platform/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
// A private folder for one run's input and output files, removed with the object. Always below
// /tmp, whose sticky bit keeps other accounts from swapping it: the control program may run as
// root, and TMPDIR is whatever its caller chose.
class CRunFolder
{
public:
    // mkdtemp replaces the X's and makes the folder for its owner only; on failure the path is
    // cleared, so IsReady is false and the destructor does nothing.
    CRunFolder() : m_path("/tmp/vh-run-XXXXXX")
    {
        if (mkdtemp(m_path.data()) == nullptr)
            m_path.clear();
    }
    ~CRunFolder()
    {
        if (m_path.empty())
            return;
        // A file never made, such as err when errors are merged, just fails to unlink.
        for (const char* name : {"in", "out", "err"})
            unlink(File(name).c_str());
        rmdir(m_path.c_str());
    }
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    bool IsReady() const { return !m_path.empty(); }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int ExitCodeOf(int status)
{
    // Example: a child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for the child; kills it when the time is up (0: no limit). Its exit code, or -1.
int WaitForChild(pid_t child, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        int status = 0;
        // With a time-out the wait polls without blocking; without one it blocks until the child
        // ends.
        const pid_t ended = waitpid(child, &status, timeoutMs > 0 ? WNOHANG : 0);
        if (ended == child)
            return ExitCodeOf(status);
        if (ended < 0 && errno != EINTR)
            return -1;
        if (timeoutMs > 0 && std::chrono::steady_clock::now() >= deadline)
        {
            kill(child, SIGKILL);
            // Reaps the killed child so it leaves no zombie.
            waitpid(child, nullptr, 0);
            return -1;
        }
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
} // namespace

SChildRun RunChild(const std::vector<std::string>& arguments, const std::string& input,
                   int timeoutMs, bool mergeErrors)
{
    SChildRun run;
    const CRunFolder folder;
    if (arguments.empty() || !folder.IsReady())
    {
        run.out = "Cannot start a program: no program or no temporary folder";
        return run;
    }
    // The temporary stream closes at the end of the statement, so the input file is complete
    // before the child starts.
    std::ofstream(folder.File("in"), std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, folder.File("in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, folder.File("out").c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (mergeErrors)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, folder.File("err").c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns its error number rather than setting errno.
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        run.out = "Cannot start '" + arguments[0] + "': " + std::strerror(error);
        return run;
    }
    run.exitCode = WaitForChild(child, timeoutMs);
    run.out = ReadFileText(folder.File("out"));
    // When merged there is no err file, and err stays empty.
    run.err = ReadFileText(folder.File("err"));
    if (run.exitCode == -1 && timeoutMs > 0)
        run.out +=
            "\n(the program did not end within " + std::to_string(timeoutMs / 1000) + " seconds)";
    return run;
}
