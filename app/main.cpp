// VhWeb20Cfg: the Web Access configuration tool.

#include "app/VhWeb20CfgApp.h"
#include "platform/ui/UiRuntime.h"

int main(int argc, char** argv)
{
    CUiRuntime runtime(argc, argv);
    CVhWeb20CfgApp app;
    return runtime.Run(app);
}
