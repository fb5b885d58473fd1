#pragma once
// For test files only: turns the framework's test-seam reports (unexpected message boxes,
// dialogs left open, actions on unreachable controls) into GoogleTest failures, and makes the
// toolkit's run-time for the suite. Include it in each GUI test file.

#include "platform/ui/UiRuntime.h"
#include "platform/ui/UiTestFailure.h"

#include <gtest/gtest.h>

inline const bool kUiGTestReporterInstalled =
    (SetUiTestFailureReporter([](const std::string& message) { ADD_FAILURE() << message; }), true);

// The toolkit run-time shared by every test of the suite (made on first use).
inline CUiRuntime& GetTestUiRuntime()
{
    static CUiRuntime runtime;
    return runtime;
}
