/*
 * Renders the main dialog template to a PNG to prove rendering works.
 */
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiRender.h"
#include "resources/resource.h"

TEST(UiSmoke, RendersMainTemplate)
{
    GetTestUiRuntime();
    EXPECT_TRUE(RenderTemplateToPng(IDD_WEBVIEWS, "/tmp/ui_main.png"));
}
