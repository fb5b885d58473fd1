// Pictures of every dialog template (for review), under <build>/ui-renders.
#include "UiTestDialog.h"

#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiRender.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/Resources.h"

#include <cstdlib>
#include <filesystem>

namespace
{
// Renders go under the folder named by VH_BUILD_DIR, or under the current directory when it is
// unset. create_directories does nothing when the folder already exists.
std::filesystem::path RenderFolder()
{
    const char* build = std::getenv("VH_BUILD_DIR");
    std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "ui-renders";
    std::filesystem::create_directories(folder);
    return folder;
}
} // namespace

TEST(UiRender, EveryTemplateRendersToAPicture)
{
    GetTestUiRuntime();
    for (const UiDialogTemplate& dialog : GetDialogTemplates())
    {
        std::filesystem::path png =
            RenderFolder() / ("dialog-" + std::to_string(dialog.id) + ".png");
        // Deleting any earlier picture ensures the size check measures a file written in this run.
        std::filesystem::remove(png);
        ASSERT_TRUE(RenderTemplateToPng(dialog.id, png.c_str())) << dialog.id;
        // A picture of more than 1000 bytes counts as a real render, not an empty or header-only
        // file.
        EXPECT_GT(std::filesystem::file_size(png), 1000u) << dialog.id;
    }
    // An id with no dialog template must make rendering fail.
    EXPECT_FALSE(RenderTemplateToPng(12345, (RenderFolder() / "missing.png").c_str()));
}

TEST(UiRender, ARunningDialogRendersWithItsData)
{
    GetTestUiRuntime();
    CTestDialog dialog;
    dialog.text = "shown text";
    std::filesystem::path png = RenderFolder() / "test-dialog.png";
    std::filesystem::remove(png);
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            // Selecting row 1 and checking row 2 puts live list state into the picture taken while
            // the dialog runs.
            running.SelectRows(IDC_T_LIST, {1});
            running.ToggleRowCheck(IDC_T_LIST, 2);
            EXPECT_TRUE(running.Render(png.c_str()));
            running.End(IDCANCEL);
        });
    dialog.DoModal();
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
}
