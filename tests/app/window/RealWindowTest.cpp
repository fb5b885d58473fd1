// The program in a real X window: a demo installation made by the demo's own script, the
// program started under Xvfb and driven through real input events: a click on a Web View's Name
// cell and Space switch its check box, Shift+Tab reaches a help link and Enter opens it with the
// registered open command (a recording stand-in), the Enable check box is switched with its
// mnemonic and "Close" pressed with Enter; the store shows the changes.

#include "app/VhWeb20CfgApp.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/support/ArgvRecords.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TempRoots.h"
#include "webaccess/DlgWebViews.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace
{
std::string GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string ReadSlot10(const std::string& dataFolder)
{
    SProgramRun run = CStoreFixture::RunProgram(
        {CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder", dataFolder, "get-slot", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The centre of the Name cell of the first Web View, in the main dialog's client coordinates, as
// the dialog lays it out for the demo (offscreen, the same fonts and dialog units as on Xvfb).
UiRect FindFirstNameCell(const std::string& demo)
{
    std::string systemRoot = std::getenv("VH_SYSTEM_ROOT");
    std::string userRoot = std::getenv("VH_USER_ROOT");
    setenv("VH_SYSTEM_ROOT", (demo + "/system").c_str(), 1);
    setenv("VH_USER_ROOT", (demo + "/user").c_str(), 1);
    UiRect cell;
    {
        GetTestUiRuntime();
        CVhWeb20CfgApp app;
        app.GetAccessRights().SetRole(700);
        CUiTestDriver driver(
            [&](CUiDrivenDialog& dialog)
            {
                cell = dialog.GetCellRect(IDC_WEBVIEW_LIST, 0, 2);
                dialog.End(IDCANCEL);
            });
        CDlgWebViews dialog;
        dialog.DoModal();
    }
    setenv("VH_SYSTEM_ROOT", systemRoot.c_str(), 1);
    setenv("VH_USER_ROOT", userRoot.c_str(), 1);
    return cell;
}

bool IsPng(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[8] = {};
    file.read(head, sizeof head);
    return file && std::string(head + 1, 3) == "PNG";
}
} // namespace

TEST(RealWindowTest, KeyboardAndPointerOnTheMainDialogSaveAndOpenHelp)
{
    CTempRoots roots;
    std::string demo = roots.GetSystemRoot() + "/demo";
    std::string outputFolder = GetEnv("VH_BUILD_DIR") + "/test-output/app";
    std::filesystem::create_directories(outputFolder);
    std::string picture = outputFolder + "/main-dialog.png";
    std::filesystem::remove(picture);

    // The demo's own installation; the window script reuses it as the demo does on a second run.
    SProgramRun install = CStoreFixture::RunProgram(
        {"/bin/bash", "-c",
         "source \"$0/scripts/lib/demo-install.sh\" && vh_demo_install \"$1\" \"$2\"",
         GetEnv("VH_SOURCE_DIR"), CStoreFixture::GetBinDir(), demo});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    ASSERT_EQ(ReadSlot10(demo + "/KestravueData"),
              "Enabled:=1;;RefreshSecs:=60;;URL:=;;DefHtmlFile:=index.html\n");
    // Hosted, so that the Web View list takes clicks, as in the demo with its web server.
    const std::string hosted =
        "Enabled:=1;;RefreshSecs:=60;;URL:=http://127.0.0.1:9/;;DefHtmlFile:=index.html";
    ASSERT_EQ(CStoreFixture::RunProgram({CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder",
                                         demo + "/KestravueData", "set-slot", "10", hosted})
                  .exitCode,
              0);
    // The help links open the recording stand-in instead of a browser.
    std::string classes = ReadFile(demo + "/system/HKCR.reg");
    const std::string browser = "xdg-open \\\"%1\\\"";
    ASSERT_NE(classes.find(browser), std::string::npos) << classes;
    classes.replace(classes.find(browser), browser.size(),
                    CArgvRecords::GetRecorderPath() + " \\\"%1\\\"");
    std::ofstream(demo + "/system/HKCR.reg", std::ios::binary | std::ios::trunc) << classes;
    CArgvRecords records(roots.GetSystemRoot() + "/records");

    UiRect cell = FindFirstNameCell(demo);
    ASSERT_GT(cell.cx, 0);
    SProgramRun run = CStoreFixture::RunProgram(
        {"/bin/bash", GetEnv("VH_SOURCE_DIR") + "/tests/app/window/real-window.sh",
         CStoreFixture::GetBinDir(), demo, picture, std::to_string(cell.x + cell.cx / 2),
         std::to_string(cell.y + cell.cy / 2)});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(IsPng(picture)) << picture;

    // Web Access switched off; the rest of the slot is kept.
    EXPECT_EQ(ReadSlot10(demo + "/KestravueData"),
              "Enabled:=0;;RefreshSecs:=60;;URL:=http://127.0.0.1:9/;;DefHtmlFile:=index.html\n");
    SProgramRun views =
        CStoreFixture::RunProgram({CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder",
                                   demo + "/KestravueData", "list-webviews"});
    EXPECT_EQ(views.out.rfind("number=0 Enabled=0 ShowInIndex=-1 Name=\"Head Office\"", 0), 0u)
        << views.out;
    std::vector<CArgvRecords::Arguments> opened = records.WaitForRuns();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CArgvRecords::Arguments{"file://" + demo +
                                                 "/Kestravue/Help/manual.htm"
                                                 "#Web_Access_Web_View_Refresh_Rate"});
}
