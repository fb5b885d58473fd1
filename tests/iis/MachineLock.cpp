/*
 * Opens or creates name.lock in the temporary folder and blocks until it holds that file's
 * exclusive flock.
 */
#include "tests/iis/MachineLock.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

CMachineLock::CMachineLock(const std::string& name)
    : m_fd(open((std::filesystem::temp_directory_path() / (name + ".lock")).c_str(),
                O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    // Retries only on EINTR; a failed open or any other flock error leaves the object without the
    // lock.
    while (m_fd.IsOpen() && flock(m_fd.Get(), LOCK_EX) != 0 && errno == EINTR)
    {
    }
}
