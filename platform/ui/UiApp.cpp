/*
 * Each app becomes current when constructed and restores its predecessor when destroyed, so nested
 * instances stack.
 */
#include "platform/ui/UiApp.h"

namespace
{
CUiApp* g_currentApp = nullptr;
}

CUiApp::CUiApp() : m_previous(g_currentApp)
{
    g_currentApp = this;
}

CUiApp::~CUiApp()
{
    g_currentApp = m_previous;
}

void CUiApp::SetAppName(const char* name)
{
    m_appName = name ? name : "";
}

CUiApp* GetUiApp()
{
    return g_currentApp;
}
