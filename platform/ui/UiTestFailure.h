#pragma once
// Where the framework's test seams report a test's mistake (an unexpected message box, a
// dialog left open by the driver, a click on a disabled control). platform/ui/UiGTest.h turns
// the reports into GoogleTest failures; without a reporter they go to stderr and abort.

#include <functional>
#include <string>

void SetUiTestFailureReporter(std::function<void(const std::string&)> reporter);
void ReportUiTestFailure(const std::string& message);
