/*
 * Holds one process-wide reporter; setting an empty function brings back the stderr-and-abort
 * path.
 */
#include "platform/ui/UiTestFailure.h"

#include <cstdio>
#include <cstdlib>

namespace
{
std::function<void(const std::string&)>& Reporter()
{
    // Built on first call, so reporting works even from other static initializers.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}
} // namespace

void SetUiTestFailureReporter(std::function<void(const std::string&)> reporter)
{
    Reporter() = std::move(reporter);
}

void ReportUiTestFailure(const std::string& message)
{
    if (Reporter())
    {
        Reporter()(message);
        return;
    }
    std::fprintf(stderr, "UI test failure: %s\n", message.c_str());
    std::abort();
}
