#pragma once
// Runs work on a thread of its own whose stack has the size given (std::thread cannot set it).

#include <cstddef>
#include <functional>

// False when the thread could not be started; the work has then not run.
bool RunOnSmallStack(std::size_t stackBytes, const std::function<void()>& work);
