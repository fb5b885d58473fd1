#pragma once
// The toolkit's run-time for the process: main() and test suites make one before any dialog or
// message box and keep it until the end. Nested runtimes reuse the first.

#include <memory>

class CUiApp;
class QApplication;

class CUiRuntime
{
public:
    CUiRuntime(int argc = 0, char** argv = nullptr);
    ~CUiRuntime();
    CUiRuntime(const CUiRuntime&) = delete;
    CUiRuntime& operator=(const CUiRuntime&) = delete;

    // Runs the application's start-up and gives the process exit code (0: the program ended
    // normally).
    int Run(CUiApp& app);

private:
    int m_argc;
    char** m_argv;
    std::unique_ptr<QApplication> m_application;
};
