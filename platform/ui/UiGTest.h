#pragma once
// For GUI test files only: include it in each of them. It turns the framework's test-seam
// reports (unexpected message boxes, dialogs left open, actions on unreachable controls) into
// GoogleTest failures, and gives the suite the toolkit's run-time from its start to its end.

#include "platform/ui/UiRuntime.h"
#include "platform/ui/UiTestFailure.h"

#include <gtest/gtest.h>
#include <memory>

class CUiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetUiTestFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
        GetRuntime();
    }
    // The toolkit must end before the process's static objects go.
    void TearDown() override { m_runtime.reset(); }

    CUiRuntime& GetRuntime()
    {
        if (!m_runtime)
            m_runtime = std::make_unique<CUiRuntime>();
        return *m_runtime;
    }

private:
    std::unique_ptr<CUiRuntime> m_runtime;
};

inline CUiTestEnvironment* const kUiTestEnvironment =
    static_cast<CUiTestEnvironment*>(::testing::AddGlobalTestEnvironment(new CUiTestEnvironment));

// The suite's toolkit run-time (made by the environment before the first test).
inline CUiRuntime& GetTestUiRuntime()
{
    return kUiTestEnvironment->GetRuntime();
}
