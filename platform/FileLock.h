#pragma once
// An exclusive advisory lock (flock) on a lock file, held for the object's lifetime.

#include <string>
#include <sys/types.h>

class CFileLock
{
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Creates the lock file when missing and waits for the lock; 0 or errno.
    int Acquire(const std::string& lockPath, mode_t modeForNew);

private:
    int m_fd = -1;
};
