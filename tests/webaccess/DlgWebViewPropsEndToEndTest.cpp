// Adding and configuring a Web View end to end: the main dialog on a store made by kvcfg opens
// the Web View dialog, and "Close" writes what the store then holds.
#include "app/VhWeb20CfgApp.h"
#include "components/vhkvcfg/KvCfgAdmin.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/support/StoreFixture.h"
#include "webaccess/DlgWebViews.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The store holds -1 where the Web View dialog holds 1; the Add View test expects it for both
// enabled and showInIndex.
constexpr int kTrue = -1; // an automation boolean as stored
// The style every refusal box in these tests uses: a single OK button with the exclamation icon.
constexpr UINT kRefusal = MB_OK | MB_ICONEXCLAMATION;
// The filter text that the two default filters give on save, numbered 0 and 1 by row. The
// configure test also expects it for the stored record, whose filters carried indexes 3 and 7.
constexpr const char* kDefaultFilters = "0##All######||1##Failed######2;;3;;6;;7";

// One node per line for kvcfg import: folders Root, Servers, Mail and Network, and Ping with kind
// 7 under Servers. Servers gets id 12, so the stored Web View below already uses it.
constexpr const char* kNodes = "id=1 kind=1 name=Root parent=0\n"
                               "id=12 kind=1 name=Servers parent=1\n"
                               "id=3 kind=7 name=Ping parent=12\n"
                               "id=14 kind=1 name=Mail parent=12\n"
                               "id=5 kind=1 name=Network parent=1\n";

// The Web View of folder 12 as the store holds it: filters with indexes 3 and 7, an interval
// below 5 and both texts that the dialogs do not show.
SKvWebViewRow ServersRecord()
{
    SKvWebViewRow row;
    row.number = 0;
    row.enabled = kTrue;
    row.showInIndex = 0;
    row.name = "Servers";
    row.auxText1 = "first aux";
    row.folderId = 12;
    // The indexes are 3 and 7 rather than 0 and 1, so a save after OK shows that the filters are
    // renumbered by row.
    row.filtersText = "3##All######||7##Failed######2;;3;;6;;7";
    // 3 is below the minimum of 5. The Web View dialog shows it as 10, and OK raises a typed 3 to
    // 5.
    row.clientRefreshSecs = 3;
    // OK in the Web View dialog empties this text; Cancel keeps it.
    row.auxText2 = "second aux";
    return row;
}

// Each test gets its own store from CStoreFixture, built in SetUp, and one application object
// whose access role is set before any dialog runs.
class WebViewEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestUiRuntime();
        m_app.GetAccessRights().SetRole(700);
        const std::string nodeFile = m_store.GetRoots().GetSystemRoot() + "/nodes.txt";
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before kvcfg imports it.
        std::ofstream(nodeFile) << kNodes;
        // The store must exist before kvcfg can import into it. A nonzero exit code stops the test
        // here.
        ASSERT_TRUE(m_store.CreateStore());
        ASSERT_EQ(m_store.RunKvcfg({"import", nodeFile}).exitCode, 0);
        ASSERT_EQ(m_store
                      .RunKvcfg({"set-slot", "10",
                                 "Enabled:=1;;RefreshSecs:=30;;URL:=http://srv:8080/;;"
                                 "DefHtmlFile:=start.html"})
                      .exitCode,
                  0);
        // The record is written last, after the import has made folder 12, so the main dialog
        // finds folder 12 already used.
        CKvCfgAdmin admin;
        ASSERT_EQ(admin.OpenStore(m_store.GetDataFolder()), 0);
        ASSERT_EQ(admin.WriteWebView(ServersRecord()), 0);
    }

    // Opens the store afresh after the dialog has closed, so it sees only what Close wrote. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<SKvWebViewRow> ReadWebViews() const
    {
        std::vector<SKvWebViewRow> rows;
        CKvCfgAdmin admin;
        EXPECT_EQ(admin.OpenStore(m_store.GetDataFolder()), 0);
        EXPECT_EQ(admin.ReadWebViews(rows), 0);
        return rows;
    }

    // Runs the main dialog; main acts on it, props on each run of the Web View dialog.
    void Run(const std::function<void(CUiDrivenDialog&)>& main,
             const std::function<void(CUiDrivenDialog&)>& props)
    {
        // The driver handles every dialog that DoModal opens and tells them apart by template. Any
        // dialog that a step leaves open is reported and cancelled, so that DoModal can return.
        CUiTestDriver driver(
            [&](CUiDrivenDialog& dialog)
            {
                if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
                    props(dialog);
                else if (dialog.GetTemplateId() == IDD_WEBVIEWS)
                    main(dialog);
                EXPECT_TRUE(dialog.IsEnded()) << dialog.GetTemplateId() << " was left open";
                if (!dialog.IsEnded())
                    dialog.End(IDCANCEL);
            });
        // Blocks until the main dialog ends; the Web View dialogs it opens run inside, through the
        // same driver.
        CDlgWebViews dialog;
        dialog.DoModal();
    }

    CStoreFixture m_store;
    CVhWeb20CfgApp m_app;
};
} // namespace

// Folder 12 is taken by the stored record, so choosing it raises the first refusal. The three
// boxes are listed in the order the props step raises them.
TEST_F(WebViewEndToEndTest, AddViewChoosesAFolderAndCloseStoresTheRecordAndFilterText)
{
    CUiMessageBoxScript boxes;
    boxes
        .Expect("This Folder is already used in another web view. A Folder can only be used once.",
                kRefusal, IDOK)
        .Expect("Invalid selection.", kRefusal, IDOK)
        .Expect("Required field: Name.", kRefusal, IDOK);
    Run(
        [](CUiDrivenDialog& main)
        {
            // Add View runs the Web View dialog through the props step before Click returns.
            // Afterwards the list holds the stored view and the new one.
            main.Click(IDC_ADD_VIEW);
            ASSERT_EQ(main.GetRowCount(IDC_WEBVIEW_LIST), 2);
            // Column 2 of the new row shows the name entered in the Web View dialog.
            EXPECT_EQ(main.GetRowText(IDC_WEBVIEW_LIST, 1, 2), "Network View");
            main.Click(IDOK); // "Close"
        },
        [](CUiDrivenDialog& props)
        {
            // Entry 0 is <Select Folder...>, so the folder tree starts at entry 1.
            EXPECT_EQ(props.GetComboText(IDC_FOLDER_COMBO, 1), "[1] Root");
            // This choice is refused because the stored view uses folder 12, and the box shows no
            // choice again.
            props.ChooseComboItem(IDC_FOLDER_COMBO, "[12] Root\\Servers");
            EXPECT_EQ(props.GetText(IDC_FOLDER_COMBO), "<Select Folder...>");
            // Entry 0 is refused too, and with no folder chosen OK stays disabled.
            props.ChooseComboItem(IDC_FOLDER_COMBO, 0);
            EXPECT_FALSE(props.IsEnabled(IDOK));

            props.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
            EXPECT_EQ(props.GetText(IDC_WEBVIEW_NAME), "Network View");
            EXPECT_EQ(props.GetText(IDC_WEBVIEW_URL), "http://srv:8080/5/");
            EXPECT_EQ(props.GetRowCount(IDC_FILTER_LIST), 2);
            // With the name empty, OK raises the third box and keeps the dialog open.
            props.SetText(IDC_WEBVIEW_NAME, "");
            props.Click(IDOK);
            ASSERT_FALSE(props.IsEnded());
            props.SetText(IDC_WEBVIEW_NAME, "Network View");
            props.Click(IDOK);
        });
    const std::vector<SKvWebViewRow> saved = ReadWebViews();
    // Three rows are read: the stored view, the added one, and a following row whose name the test
    // expects to be empty.
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved[0].name, "Servers");
    EXPECT_EQ(saved[1].name, "Network View");
    EXPECT_EQ(saved[1].folderId, 5);
    // The new view reaches the store as kTrue, with 10 as the refresh that Add View starts with.
    EXPECT_EQ(saved[1].enabled, kTrue);
    EXPECT_EQ(saved[1].showInIndex, kTrue);
    EXPECT_EQ(saved[1].clientRefreshSecs, 10);
    EXPECT_EQ(saved[1].filtersText, kDefaultFilters);
    EXPECT_EQ(saved[1].auxText2, "");
    EXPECT_EQ(saved[2].name, "");
}

// Configuring the stored view stores the name with its trailing space and raises a typed 3 to 5.
// OK rewrites the filters with row indexes and empties auxText2, while auxText1 and showInIndex
// stay as stored.
TEST_F(WebViewEndToEndTest, ConfigureViewStoresTheRefreshRaisedTheNameAsEnteredAndNewIndexes)
{
    Run(
        [](CUiDrivenDialog& main)
        {
            main.SelectRows(IDC_WEBVIEW_LIST, {0});
            main.Click(IDC_CONFIGURE_VIEW);
            EXPECT_EQ(main.GetRowText(IDC_WEBVIEW_LIST, 0, 2), "Servers ");
            main.Click(IDOK);
        },
        [](CUiDrivenDialog& props)
        {
            EXPECT_FALSE(props.IsEnabled(IDC_FOLDER_COMBO));
            EXPECT_EQ(props.GetText(IDC_FOLDER_COMBO), "[12] Root\\Servers");
            // The stored 3 is below 5, so the field shows 10.
            EXPECT_EQ(props.GetText(IDC_CLIENT_REFRESH), "10");
            EXPECT_EQ(props.GetRowText(IDC_FILTER_LIST, 1, 2),
                      "Error, Failure, Error by Dependee, Failure by Dependee");
            props.SetText(IDC_WEBVIEW_NAME, "Servers ");
            props.SetText(IDC_CLIENT_REFRESH, "3");
            props.Click(IDOK);
        });
    const std::vector<SKvWebViewRow> saved = ReadWebViews();
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, "Servers ");
    EXPECT_EQ(saved[0].folderId, 12);
    EXPECT_EQ(saved[0].clientRefreshSecs, 5);
    EXPECT_EQ(saved[0].showInIndex, 0);
    EXPECT_EQ(saved[0].auxText1, "first aux");
    EXPECT_EQ(saved[0].auxText2, "");
    EXPECT_EQ(saved[0].filtersText, kDefaultFilters);
    EXPECT_EQ(saved[1].name, "");
}

// After Escape in the Web View dialog and then Close, the record keeps even the fields that OK
// would change: auxText2 and the filter indexes 3 and 7.
TEST_F(WebViewEndToEndTest, CancelInTheWebViewDialogLeavesTheStoredWebViewAsItWas)
{
    Run(
        [](CUiDrivenDialog& main)
        {
            main.SelectRows(IDC_WEBVIEW_LIST, {0});
            main.Click(IDC_CONFIGURE_VIEW);
            main.Click(IDOK);
        },
        [](CUiDrivenDialog& props)
        {
            props.SetText(IDC_WEBVIEW_NAME, "Changed");
            // This click switches Enabled off; the change must not reach the store.
            props.Click(IDC_WEBVIEW_ENABLED);
            props.PressEscape();
        });
    const std::vector<SKvWebViewRow> saved = ReadWebViews();
    ASSERT_GE(saved.size(), 1u);
    const SKvWebViewRow stored = ServersRecord();
    EXPECT_EQ(saved[0].name, stored.name);
    EXPECT_EQ(saved[0].enabled, stored.enabled);
    EXPECT_EQ(saved[0].clientRefreshSecs, stored.clientRefreshSecs);
    EXPECT_EQ(saved[0].auxText2, stored.auxText2);
    EXPECT_EQ(saved[0].filtersText, stored.filtersText);
}
