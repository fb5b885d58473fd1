#include "platform/ui/UiRuntime.h"

#include "platform/ui/UiApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
char g_programName[] = "VhWeb20Cfg";
char* g_defaultArgv[] = {g_programName, nullptr};

// The toolkit's messages while it opens the display: kept back, so that a program without a
// display says so in one line instead of the toolkit's page of advice.
// The context's texts are the toolkit's static ones (file, function and category names).
struct SHeldMessage
{
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};
std::vector<SHeldMessage> g_heldMessages;
QtMessageHandler g_previousHandler = nullptr;

std::string DescribeVariable(const char* name)
{
    const char* value = std::getenv(name);
    return std::string(name) + (value != nullptr ? "=" + std::string(value) : " unset");
}

[[noreturn]] void EndWithoutDisplay(const QString& fatalText)
{
    QString reason = g_heldMessages.empty() ? fatalText.section('\n', 0, 0)
                                            : g_heldMessages.front().text.section('\n', 0, 0);
    std::fprintf(stderr, "%s: no display to show the dialogs on (%s, %s): %s\n", g_programName,
                 DescribeVariable("DISPLAY").c_str(), DescribeVariable("WAYLAND_DISPLAY").c_str(),
                 reason.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        EndWithoutDisplay(text);
    g_heldMessages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

// Hands the held messages to the handler that was in place before.
void ReleaseMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const SHeldMessage& message : g_heldMessages)
    {
        QMessageLogContext context(message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
    g_heldMessages.clear();
}
} // namespace

CUiRuntime::CUiRuntime(int argc, char** argv)
    : m_argc(argv ? argc : 1), m_argv(argv ? argv : g_defaultArgv)
{
    if (QApplication::instance())
        return;
    g_previousHandler = qInstallMessageHandler(HoldMessage);
    QGuiApplication::setDesktopFileName(VH_DESKTOP_FILE_NAME);
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
    ReleaseMessages();
}

CUiRuntime::~CUiRuntime() = default;

int CUiRuntime::Run(CUiApp& app)
{
    app.RunStartup();
    return 0;
}
