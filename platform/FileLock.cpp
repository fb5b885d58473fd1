#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

int CFileLock::Acquire(const std::string& lockPath, mode_t modeForNew)
{
    if (m_fd.IsOpen())
        return EBUSY;
    if (int error = Open(lockPath, modeForNew))
        return error;
    while (::flock(m_fd.Get(), LOCK_EX) != 0)
    {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Everybody who may write the guarded file must be able to lock: a new lock file gets its mode
// without the umask, and flock needs no write access to an existing one that another user made.
int CFileLock::Open(const std::string& lockPath, mode_t modeForNew)
{
    m_fd.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, modeForNew));
    if (m_fd.IsOpen())
        return ::fchmod(m_fd.Get(), modeForNew) == 0 ? 0 : errno;
    if (errno != EEXIST)
        return errno;
    m_fd.Reset(::open(lockPath.c_str(), O_RDWR | O_CLOEXEC));
    if (!m_fd.IsOpen() && errno == EACCES)
        m_fd.Reset(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC));
    return m_fd.IsOpen() ? 0 : errno;
}
