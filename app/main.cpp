// VhWeb20Cfg: the Web Access configuration tool.

#include "app/ProgramOptions.h"
#include "app/VhWeb20CfgApp.h"
#include "platform/ui/UiRuntime.h"

int main(int argc, char** argv)
{
    int exitCode = 0;
    // Help and version are answered, and the program ends, before the UI runtime or the
    // application object is made.
    if (AnswerInformationOptions(argc, argv, exitCode))
        return exitCode;
    CUiRuntime runtime(argc, argv);
    CVhWeb20CfgApp app;
    return runtime.Run(app);
}
