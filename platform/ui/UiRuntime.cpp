#include "platform/ui/UiRuntime.h"

#include "platform/ui/UiApp.h"

#include <QApplication>

namespace
{
char g_programName[] = "VhWeb20Cfg";
char* g_defaultArgv[] = {g_programName, nullptr};
} // namespace

CUiRuntime::CUiRuntime(int argc, char** argv)
    : m_argc(argv ? argc : 1), m_argv(argv ? argv : g_defaultArgv)
{
    if (!QApplication::instance())
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
}

CUiRuntime::~CUiRuntime() = default;

int CUiRuntime::Run(CUiApp& app)
{
    app.RunStartup();
    return 0;
}
