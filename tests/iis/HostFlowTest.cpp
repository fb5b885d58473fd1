// The whole hosting flow through the main dialog: "&Host on IIS...", a new site made by the real
// VhIisControl.exe on a private nginx, OK, "Close"; the store then holds the site's URL and the
// site serves the web root.

#include "app/VhWeb20CfgApp.h"
#include "common/SysHelpers.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/iis/IisTestSetup.h"
#include "tests/iis/MachineLock.h"
#include "tests/iis/PrivateNginx.h"
#include "tests/support/StoreFixture.h"
#include "webaccess/DlgWebViews.h"

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

const char kPage[] = "<html><body>Kestravue web root of the hosting flow</body></html>\n";
const char kSiteName[] = "Kestravue Flow Site";
const char kProductKey[] = "Software\\Varnholt\\Kestravue";
const char kControlKey[] = "Software\\Varnholt\\Kestravue\\IisControl";

class HostFlowTest : public ::testing::Test
{
protected:
    // Members are built in declaration order (m_lock, m_store, m_app, m_programFolder, m_nginx),
    // so the store fixture already exists when Root() is called for the two folder members.
    HostFlowTest()
        : m_lock("VhIisControl"), m_programFolder(Root() + "/Kestravue"), m_nginx(Root() + "/nginx")
    {
        // Called in the constructor, so it runs before SetUp and before any dialog of the test is
        // made.
        GetTestUiRuntime();
        // The role is set on the app object that the main dialog asks for the user's rights,
        // before any dialog opens.
        m_app.GetAccessRights().SetRole(KV_ROLE_FULL_ADMIN);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.CreateStore());
        // Slot 10 starts with an empty URL and DefHtmlFile, so the values the later get-slot check
        // finds can only come from this flow. Fields are written as Name:=value and joined by
        // ";;".
        ASSERT_EQ(
            m_store
                .RunKvcfg({"set-slot", "10", "Enabled:=1;;RefreshSecs:=60;;URL:=;;DefHtmlFile:="})
                .exitCode,
            0);
        // The web root lies inside the store's data folder; HostNewSite checks that the host
        // dialog proposes exactly this folder.
        m_webRoot = m_store.GetDataFolder() + "/WebRoot";
        fs::create_directories(m_webRoot);
        ASSERT_TRUE(WriteWholeFile(m_webRoot + "/index.html", kPage));

        fs::create_directories(m_programFolder + "/Program");
        // The built control program is copied to Program/VhIisControl.exe under the folder that
        // ProgFilesFolder names below.
        fs::copy_file(VH_CONTROL_PROGRAM, m_programFolder + "/Program/VhIisControl.exe");
        ASSERT_EQ(RegWriteText(HKEY_LOCAL_MACHINE, kProductKey, "ProgFilesFolder",
                               m_programFolder.c_str()),
                  0);
        ASSERT_EQ(EnsureRegKey(HKEY_LOCAL_MACHINE, kControlKey), 1);
        // Every setting the private nginx reports is written as one value under the control key;
        // on failure the value's name is printed.
        for (const auto& [name, value] : m_nginx.GetControlSettings())
            ASSERT_EQ(RegWriteText(HKEY_LOCAL_MACHINE, kControlKey, name.c_str(), value.c_str()), 0)
                << name;

        // A site that exists before: the list must show it next to the new one.
        fs::create_directories(Root() + "/other");
        // This server block listens on its own free port and serves the "other" folder, so the
        // site list holds exactly one row, "default", before the new site is added.
        ASSERT_TRUE(
            WriteWholeFile(m_nginx.GetSitesEnabled() + "/default",
                           "server {\n    listen 127.0.0.1:" + std::to_string(FindFreePort()) +
                               ";\n    root " + Root() + "/other;\n}\n"));
        std::string output;
        ASSERT_TRUE(m_nginx.Start(output)) << output;
    }

    // Every program and nginx folder of the test hangs below the store fixture's system root.
    std::string Root() const { return m_store.GetRoots().GetSystemRoot(); }

    // The host dialog: Connect, a new site on the port, Add New Site Now, OK.
    void HostNewSite(CUiDrivenDialog& dialog, int port)
    {
        const std::string folder = dialog.GetText(IDC_WEBROOT_FOLDER);
        // The proposed folder must begin with the data folder and be longer than it. The part
        // after one separator must be "WebRoot\": a data folder "/s/Data" and a folder
        // "/s/Data/WebRoot\" leave "WebRoot\".
        ASSERT_EQ(folder.rfind(m_store.GetDataFolder(), 0), 0u) << folder;
        ASSERT_GT(folder.size(), m_store.GetDataFolder().size()) << folder;
        EXPECT_EQ(folder.substr(m_store.GetDataFolder().size() + 1), "WebRoot\\") << folder;
        EXPECT_TRUE(dialog.IsChecked(IDC_HOST_ASSISTED));
        dialog.Click(IDC_CONNECT);
        ASSERT_EQ(dialog.GetRowCount(IDC_SITE_LIST), 1);
        EXPECT_EQ(dialog.GetRowText(IDC_SITE_LIST, 0, 0), "default");
        dialog.SetText(IDC_NEW_SITE_NAME, kSiteName);
        dialog.SetText(IDC_PORT, std::to_string(port).c_str());
        dialog.Click(IDC_ADD_SITE);
        // After Add there are two rows. Columns 0, 1 and 2 hold the name, the port with "(http)"
        // and the physical path, which must equal the web root.
        ASSERT_EQ(dialog.GetRowCount(IDC_SITE_LIST), 2);
        // Sorted by name: "default" first; the new site is selected.
        EXPECT_EQ(dialog.GetSelectedRows(IDC_SITE_LIST), std::vector<int>{1});
        EXPECT_EQ(dialog.GetRowText(IDC_SITE_LIST, 1, 0), kSiteName);
        EXPECT_EQ(dialog.GetRowText(IDC_SITE_LIST, 1, 1), std::to_string(port) + " (http)");
        EXPECT_EQ(dialog.GetRowText(IDC_SITE_LIST, 1, 2), m_webRoot);
        // The URL is read before OK ends the dialog; the test body compares it with the main
        // dialog and the store afterwards.
        m_hostDialogUrl = dialog.GetText(IDC_PUBLISH_URL);
        dialog.Click(IDOK);
    }

    CMachineLock m_lock;
    CStoreFixture m_store;
    CVhWeb20CfgApp m_app; // the main dialog asks it for the user's rights
    std::string m_programFolder;
    CPrivateNginx m_nginx;
    std::string m_webRoot;
    std::string m_hostDialogUrl;
};

TEST_F(HostFlowTest, ANewSiteFromTheMainDialogIsStoredAndServesTheWebRoot)
{
    const int port = FindFreePort();
    // The test cannot go on with port 0.
    ASSERT_NE(port, 0);
    CUiMessageBoxScript boxes;
    // The one message box the flow may show is answered with OK; GetPendingCount() of 0 at the end
    // proves that it appeared.
    boxes.Expect(std::string("Web Site '") + kSiteName + "' successfully added.",
                 MB_OK | MB_ICONINFORMATION, IDOK);
    std::string hostedAs;
    std::string defaultPage;
    // The callback runs for each dialog opened and dispatches on the template id. The host dialog
    // opens from inside the main dialog's "Host on IIS" click, which is why the recorded order is
    // IDD_WEBVIEWS, then IDD_PUBLISH. hostedAs and defaultPage are read after that click returns.
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            if (dialog.GetTemplateId() == IDD_PUBLISH)
                HostNewSite(dialog, port);
            else if (dialog.GetTemplateId() == IDD_WEBVIEWS)
            {
                dialog.Click(IDC_HOST_ON_IIS);
                hostedAs = dialog.GetText(IDC_HOSTED_AS);
                defaultPage = dialog.GetText(IDC_DEFAULT_PAGE);
                dialog.Click(IDOK); // "Close"
            }
            // A dialog the handler did not end is reported and cancelled, so DoModal returns
            // instead of waiting.
            if (!dialog.IsEnded())
            {
                ADD_FAILURE() << "dialog " << dialog.GetTemplateId() << " left open";
                dialog.Click(IDCANCEL);
            }
        });
    CDlgWebViews mainDialog;
    EXPECT_EQ(mainDialog.DoModal(), IDOK);
    EXPECT_EQ(driver.GetDialogIds(), (std::vector<int>{IDD_WEBVIEWS, IDD_PUBLISH}));
    EXPECT_EQ(boxes.GetPendingCount(), 0);

    // The host dialog's URL names the new site's port, and the main dialog shows it.
    const std::string portSuffix = ":" + std::to_string(port);
    ASSERT_EQ(m_hostDialogUrl.rfind("http://", 0), 0u) << m_hostDialogUrl;
    ASSERT_GE(m_hostDialogUrl.size(), portSuffix.size());
    // The URL must end in ":" and the port: port 8123 gives the suffix ":8123".
    EXPECT_EQ(m_hostDialogUrl.substr(m_hostDialogUrl.size() - portSuffix.size()), portSuffix)
        << m_hostDialogUrl;
    EXPECT_EQ(hostedAs, m_hostDialogUrl);
    EXPECT_EQ(defaultPage, "index.html");

    const SProgramRun slot = m_store.RunKvcfg({"get-slot", "10"});
    ASSERT_EQ(slot.exitCode, 0) << slot.err;
    // The ";;" after the URL makes the whole stored URL match, not just a prefix of it.
    EXPECT_NE(slot.out.find("URL:=" + m_hostDialogUrl + ";;"), std::string::npos) << slot.out;
    EXPECT_NE(slot.out.find("DefHtmlFile:=index.html"), std::string::npos) << slot.out;

    // A real HTTP client asks for the stored default page of the new site.
    std::string response;
    // curl's -w prints the status code right after the body, so the expected output is the page
    // followed by "200".
    EXPECT_EQ(RunAndWait({"/usr/bin/curl", "-s", "-w", "%{http_code}",
                          "http://127.0.0.1:" + std::to_string(port) + "/" + defaultPage},
                         response),
              0);
    EXPECT_EQ(response, kPage + std::string("200"));
}
} // namespace
