#pragma once
// A lock shared by every process of this machine (a locked file in the temporary folder). The
// control program's clean-up ends every VhIisControl.exe of the machine, so tests that start one
// hold this lock: CTest's resource lock covers one test run only, not runs in other build trees.

#include "platform/UniqueFd.h"

#include <string>

class CMachineLock
{
public:
    explicit CMachineLock(const std::string& name); // waits until the lock is free
    CMachineLock(const CMachineLock&) = delete;
    CMachineLock& operator=(const CMachineLock&) = delete;

private:
    CUniqueFd m_fd; // closing it releases the lock
};
