#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

int CFileLock::Acquire(const std::string& lockPath, mode_t modeForNew)
{
    if (m_fd >= 0)
        return EBUSY;
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, modeForNew);
    if (m_fd < 0)
        return errno;
    while (::flock(m_fd, LOCK_EX) != 0)
    {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}
