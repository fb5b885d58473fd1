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
    while (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
}

CMachineLock::~CMachineLock()
{
    if (m_fd >= 0)
        close(m_fd); // releases the lock
}
