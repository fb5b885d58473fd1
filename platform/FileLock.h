#pragma once
// An exclusive advisory lock (flock) on a lock file, held for the object's lifetime.

#include "platform/UniqueFd.h"

#include <string>
#include <sys/types.h>

class CFileLock
{
public:
    CFileLock() = default;
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    // Creates the lock file when missing (with exactly modeForNew, whatever the umask) and waits
    // for the lock; 0 or errno. A lock file that the process may only read locks as well.
    int Acquire(const std::string& lockPath, mode_t modeForNew);

private:
    int Open(const std::string& lockPath, mode_t modeForNew);

    CUniqueFd m_fd; // closing it releases the lock
};
