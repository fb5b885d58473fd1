// The demo's data (scripts/demo-tree.txt and scripts/demo-webviews.txt) obeys the dialogs' own
// rules: every Web View of the demo opens in its dialog and is confirmed unchanged without a
// single message, and no two Web Views share a folder.
#include "app/VhWeb20CfgApp.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/support/StoreFixture.h"
#include "webaccess/DlgWebViews.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Builds the path of a demo data file under the source tree named by VH_SOURCE_DIR, or under the
// working directory when it is unset; for example, with it unset, "demo-tree.txt" gives
// "./scripts/demo-tree.txt".
std::string SourceFile(const char* name)
{
    const char* source = std::getenv("VH_SOURCE_DIR");
    return std::string(source ? source : ".") + "/scripts/" + name;
}
} // namespace

TEST(DemoDataTest, EveryWebViewIsConfirmedUnchangedAndHasAFolderOfItsOwn)
{
    GetTestUiRuntime();
    CStoreFixture store;
    CVhWeb20CfgApp app;
    app.GetAccessRights().SetRole(700);
    ASSERT_TRUE(store.CreateStore());
    // The store has to exist before kvcfg imports the tree into it, and the tree is in place
    // before demoviews reads its file. A non-zero exit code from either step stops the test here.
    ASSERT_EQ(store.RunKvcfg({"import", SourceFile("demo-tree.txt")}).exitCode, 0);
    SProgramRun views = CStoreFixture::RunProgram(
        {CStoreFixture::GetBinDir() + "/demoviews", SourceFile("demo-webviews.txt")});
    // When demoviews fails, its standard output and error are printed with the assertion.
    ASSERT_EQ(views.exitCode, 0) << views.out << views.err;
    // Slot 10 is set before the dialog is built, so the whole run sees these settings.
    ASSERT_EQ(store
                  .RunKvcfg({"set-slot", "10",
                             "Enabled:=1;;RefreshSecs:=60;;URL:=http://127.0.0.1:8080/;;"
                             "DefHtmlFile:=index.html"})
                  .exitCode,
              0);

    CUiMessageBoxScript boxes; // any message box fails the test
    int confirmed = 0;
    std::multiset<std::string> folders;
    // The handler runs for every dialog that opens. The list dialog opens each row's properties in
    // turn and then cancels. Each properties dialog is confirmed with Enter.
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
            {
                dialog.PressEnter();
                // A properties dialog that is still open after Enter has refused its data, so it
                // is not counted as confirmed.
                confirmed += dialog.IsEnded() ? 1 : 0;
                return;
            }
            ASSERT_EQ(dialog.GetTemplateId(), IDD_WEBVIEWS);
            for (int row = 0; row < dialog.GetRowCount(IDC_WEBVIEW_LIST); ++row)
            {
                // Column 1 is taken as the row's folder. The multiset keeps duplicates, so a
                // shared folder shows up in the counts below.
                folders.insert(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 1));
                dialog.SelectRows(IDC_WEBVIEW_LIST, {row});
                dialog.Click(IDC_CONFIGURE_VIEW);
            }
            // Cancel ends the list so that DoModal below returns.
            dialog.End(IDCANCEL);
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(confirmed, 5);
    EXPECT_EQ(folders.size(), 5u);
    // Every folder must appear exactly once; a folder that fails is printed with the failure.
    for (const std::string& folder : folders)
        EXPECT_EQ(folders.count(folder), 1u) << folder;
    // An empty log means no message box appeared at any point of the run.
    EXPECT_TRUE(boxes.GetLog().empty());
}
