#pragma once
// The framework's application object: the application name (caption of every message box) and
// the start-up operation. One exists per program; GetUiApp() reaches it.

#include <string>

class CUiApp
{
public:
    CUiApp();
    virtual ~CUiApp();
    CUiApp(const CUiApp&) = delete;
    CUiApp& operator=(const CUiApp&) = delete;

    // Runs the program's start; the program ends when it returns (its result is not an exit code).
    virtual bool RunStartup() { return false; }

    void SetAppName(const char* name);
    const char* GetAppName() const { return m_appName.c_str(); }

    // Lets dialogs host COM controls; nothing needs doing here.
    void EnableControlContainer() {}

private:
    std::string m_appName;
    CUiApp* m_previous;
};

// The current application object, or null before one is constructed.
CUiApp* GetUiApp();
