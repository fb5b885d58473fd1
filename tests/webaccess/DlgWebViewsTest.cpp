// The main dialog driven offscreen through the framework's seams, on stores made by kvcfg and
// filled through the component's administration interface.
#include "webaccess/DlgWebViews.h"

#include "app/VhWeb20CfgApp.h"
#include "common/ErrorText.h"
#include "components/vhkvcfg/KvCfgAdmin.h"
#include "components/vhkvcfg/KvNodeFields.h"
#include "model/FolderList.h"
#include "model/KvNode.h"
#include "platform/ui/UiColours.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "store/KvCfg.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/support/StoreFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace
{
// Text the Hosted-as link shows whenever the slot holds no URL, and also after a failed start,
// when nothing was loaded at all.
constexpr const char* kNotHosted = "<HOST THE ABOVE FOLDER ON IIS FIRST>";
// A hosted slot as the store holds it: fields joined by ";;", each written name:=value. The dialog
// shows RefreshSecs in the refresh box, URL as the Hosted-as link and as the base of every row
// URL, and DefHtmlFile as the default page. Saved slots are compared with this exact text, so
// field order and spelling matter.
constexpr const char* kHostedSlot =
    "Enabled:=1;;RefreshSecs:=30;;URL:=http://srv:8080/;;DefHtmlFile:=start.html";
constexpr int kTrue = -1; // an automation boolean as stored

// One node per line, in the form kvcfg import reads. Parents give the paths the dialog shows: node
// 5 has parent 2, which has parent 1, so it appears as Root\Servers\Mail. The sorted folder list
// later offers only kind 1 nodes, so Ping (kind 7) is never a folder choice.
constexpr const char* kNodes = "id=1 kind=1 name=Root parent=0\n"
                               "id=2 kind=1 name=Servers parent=1\n"
                               "id=3 kind=7 name=Ping parent=2\n"
                               "id=5 kind=1 name=Mail parent=2\n"
                               "id=4 kind=1 name=Web parent=1\n"
                               "id=6 kind=1 name=Shop parent=4\n";

// The same folders in another tree order: path order differs from it, by letters' case too.
constexpr const char* kUnsortedNodes = "id=1 kind=1 name=Root parent=0\n"
                                       "id=4 kind=1 name=Web parent=1\n"
                                       "id=6 kind=1 name=shop parent=4\n"
                                       "id=2 kind=1 name=Servers parent=1\n"
                                       "id=3 kind=7 name=Ping parent=2\n"
                                       "id=5 kind=1 name=Mail parent=2\n"
                                       "id=7 kind=1 name=archive parent=1\n";

// Builds a stored row. The fields no test varies are fixed: every row is shown in the index and
// has a client refresh of 10 seconds. The auxiliary texts keep their defaults.
SKvWebViewRow WebViewRow(int number, int enabled, const char* name, int folderId,
                         const char* filters)
{
    SKvWebViewRow row;
    row.number = number;
    row.enabled = enabled;
    row.showInIndex = kTrue;
    row.name = name;
    row.folderId = folderId;
    row.filtersText = filters;
    row.clientRefreshSecs = 10;
    return row;
}

// Four Web Views: two folders of the tree, one with three filters, and one whose folder is
// gone.
std::vector<SKvWebViewRow> FourWebViews()
{
    // The number gives the list position. The Filters column counts the entries separated by "||":
    // the first and fourth rows show "1 Filter", the second "3 Filters", and the empty text shows
    // "None". Folder 99 is not in kNodes, so its row shows the bare id.
    return {WebViewRow(0, kTrue, "Servers view", 2, "0##All######"),
            WebViewRow(1, kTrue, "Web view", 4, "0##All######||1##Bad######2;;3||2##Odd######6"),
            WebViewRow(2, 0, "Orphan view", 99, ""),
            WebViewRow(3, kTrue, "Mail view", 5, "0##All######")};
}

// What a test reads back to compare a store before and after a run: every Web View row and the
// text of Web Access slot 10.
struct SStoreContent
{
    std::vector<SKvWebViewRow> webViews;
    std::string slot10;
};

} // namespace

// Field-by-field equality, so that EXPECT_EQ can compare whole vectors of rows read before and
// after a run. It covers every field WebViewRow sets and both auxiliary texts, so a save that
// changed any of them would show.
static bool operator==(const SKvWebViewRow& a, const SKvWebViewRow& b)
{
    return a.number == b.number && a.enabled == b.enabled && a.showInIndex == b.showInIndex &&
           a.name == b.name && a.auxText1 == b.auxText1 && a.folderId == b.folderId &&
           a.filtersText == b.filtersText && a.clientRefreshSecs == b.clientRefreshSecs &&
           a.auxText2 == b.auxText2;
}

namespace
{
// A temporary installation with a store of version 861, the tree above, Web Views and the Web
// Access slot; the current user may edit unless a test says otherwise.
class DlgWebViewsTest : public ::testing::Test
{
protected:
    // Runs before every test. Role 700 is the role that the state table shows with every editing
    // control available.
    void SetUp() override
    {
        m_app.GetAccessRights().SetRole(700);
        MakeStore(m_store.GetDataFolder());
    }

    // A store made by kvcfg in the data folder (a path text as the registry holds it), with the
    // tree, the four Web Views and a hosted Web Access slot; the registry then names it.
    void MakeStore(const std::string& dataFolder)
    {
        // RunKvcfg and Fill both work on m_dataFolder, so it is set first. The registry value is
        // written only after kvcfg has created and filled the store, and before Fill opens that
        // store through the component.
        m_dataFolder = dataFolder;
        // ASSERT_NO_FATAL_FAILURE ends MakeStore when a helper's assertion fails, because an
        // ASSERT inside a helper returns only from that helper.
        ASSERT_NO_FATAL_FAILURE(RunKvcfg({"create"}));
        ASSERT_NO_FATAL_FAILURE(ImportNodes(kNodes));
        ASSERT_TRUE(m_store.SetDataFolderValue(dataFolder));
        Fill(FourWebViews(), kHostedSlot);
    }

    // Replaces every node of the store.
    void ImportNodes(const char* nodes)
    {
        // The node file goes under the fixture's system root, not into the data folder the dialog
        // reads.
        std::string nodeFile = m_store.GetRoots().GetSystemRoot() + "/nodes.txt";
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before kvcfg opens it.
        std::ofstream(nodeFile) << nodes;
        RunKvcfg({"import", nodeFile});
    }

    void RunKvcfg(std::vector<std::string> command)
    {
        command.insert(command.begin(),
                       {CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder", m_dataFolder});
        // After the three inserted items, command[3] is the caller's first word (create or
        // import), which names the step that failed.
        ASSERT_EQ(CStoreFixture::RunProgram(command).exitCode, 0) << command[3];
    }

    void Fill(const std::vector<SKvWebViewRow>& webViews, const std::string& slot10)
    {
        // Each call opens its own admin object on the data folder. Only the rows given are
        // written, so Fill({}, slot) keeps the Web Views already stored and replaces only slot 10.
        CKvCfgAdmin admin;
        ASSERT_EQ(admin.OpenStore(m_dataFolder), 0);
        for (const SKvWebViewRow& row : webViews)
            ASSERT_EQ(admin.WriteWebView(row), 0);
        ASSERT_EQ(admin.SetSlot(10, slot10), 0);
    }

    std::string ReadSlot10() const
    {
        // EXPECT rather than ASSERT, because this function returns a value. If the read fails, the
        // text stays empty and the caller's comparison fails as well.
        std::string text;
        CKvCfgAdmin admin;
        EXPECT_EQ(admin.OpenStore(m_dataFolder), 0);
        EXPECT_EQ(admin.GetSlot(10, text), 0);
        return text;
    }

    SStoreContent ReadStore() const
    {
        // Opens the store anew on every call, so it sees what the dialog or another writer saved,
        // not a cached copy.
        SStoreContent content;
        CKvCfgAdmin admin;
        EXPECT_EQ(admin.OpenStore(m_dataFolder), 0);
        EXPECT_EQ(admin.ReadWebViews(content.webViews), 0);
        EXPECT_EQ(admin.GetSlot(10, content.slot10), 0);
        return content;
    }

    // Runs the main dialog; act drives it and must end it.
    void Run(const std::function<void(CUiDrivenDialog&)>& act)
    {
        // The driver's callback runs while DoModal below shows the dialog. The driver is built
        // first so that it is in place when the dialog opens.
        CUiTestDriver driver(
            [&](CUiDrivenDialog& dialog)
            {
                // A failed ASSERT returns from the callback only. The check that follows act is
                // then skipped, but the driver still has to close the dialog.
                ASSERT_EQ(dialog.GetTemplateId(), IDD_WEBVIEWS);
                act(dialog);
                EXPECT_TRUE(dialog.IsEnded()) << "the test left the dialog open";
                // Ends a dialog the test left open, so DoModal returns instead of blocking the
                // remaining tests.
                if (!dialog.IsEnded())
                    dialog.End(IDCANCEL);
            });
        CDlgWebViews dialog;
        dialog.DoModal();
    }

    // Another administrator's save while the dialog is open: one Web View on the Web folder,
    // an update every 90 seconds.
    static void SaveAsAnotherAdministrator()
    {
        // A second, separate CKvCfg saves while the dialog keeps what it loaded, so the dialog's
        // next save finds the stored Web Access changed. Afterwards slot 10 holds RefreshSecs 90,
        // as theirsSlot spells out.
        CKvCfg other("other");
        ASSERT_EQ(other.Open(), 0);
        CKvWebView20Settings settings;
        ASSERT_EQ(other.LoadWebViews(settings), 0);
        // Only one Web View remains after this save, at position 0, on folder 4, which kNodes
        // names Root\Web.
        settings.WebViews.RemoveAll();
        auto* webView = new CKvWebView20;
        webView->FolderId = 4;
        webView->Name.Assign("Theirs");
        webView->Enabled = 1;
        settings.WebViews.Add(webView, 0);
        settings.RefreshSecs = 90;
        ASSERT_EQ(other.SaveWebViews(settings), 0);
    }
    static std::string ConflictQuestion()
    {
        CVhcString message;
        // The conflict box both conflict tests expect verbatim: the formatted text of error 25213,
        // then the reload question.
        return std::string(FormatError(25213, message).GetText()) +
               ".\n\nDo you want to reload the Web Access as it is now stored? The changes made "
               "in this window are then discarded.\n\nChoose No to keep editing; saving stays "
               "refused until the Web Access is reloaded.";
    }

    std::vector<std::string> RowNames(CUiDrivenDialog& dialog) const
    {
        std::vector<std::string> names;
        // Column 2 of the list is Name, as the headings test shows.
        for (int row = 0; row < dialog.GetRowCount(IDC_WEBVIEW_LIST); ++row)
            names.push_back(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 2));
        return names;
    }

    CStoreFixture m_store;
    CVhWeb20CfgApp m_app;
    std::string m_dataFolder;
};

TEST_F(DlgWebViewsTest, ShowsTheSettingsAndOneRowPerWebView)
{
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            EXPECT_EQ(dialog.GetCaption(), "Varnholt Web Access Configuration Tool");
            EXPECT_EQ(dialog.IsChecked(IDC_ENABLE_WEBACCESS), BST_CHECKED);
            EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "30");
            // The folder location is the registered data folder followed by "\WebRoot\", written
            // with backslashes.
            EXPECT_EQ(dialog.GetText(IDC_FOLDER_LOCATION), m_store.GetDataFolder() + "\\WebRoot\\");
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), "http://srv:8080/");
            EXPECT_EQ(dialog.GetToolTip(IDC_HOSTED_AS), "http://srv:8080/");
            EXPECT_EQ(dialog.GetText(IDC_DEFAULT_PAGE), "start.html");

            const char* headings[] = {"Enabled", "Folder", "Name", "URL", "Filters"};
            // Column widths in pixels, checked together with the headings so that a change to the
            // list layout shows up here.
            const int widths[] = {52, 194, 160, 200, 58};
            ASSERT_EQ(dialog.GetColumnCount(IDC_WEBVIEW_LIST), 5);
            for (int column = 0; column < 5; ++column)
            {
                EXPECT_EQ(dialog.GetColumnHeading(IDC_WEBVIEW_LIST, column), headings[column]);
                EXPECT_EQ(dialog.GetColumnWidth(IDC_WEBVIEW_LIST, column), widths[column]);
            }
            struct Row
            {
                BOOL checked;
                const char* folder;
                const char* name;
                const char* url;
                const char* filters;
            } rows[] = {
                {TRUE, "Root\\Servers", "Servers view", "http://srv:8080/2/", "1 Filter"},
                {TRUE, "Root\\Web", "Web view", "http://srv:8080/4/", "3 Filters"},
                {FALSE, "99", "Orphan view", "http://srv:8080/99/", "None"},
                {TRUE, "Root\\Servers\\Mail", "Mail view", "http://srv:8080/5/", "1 Filter"},
            };
            ASSERT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 4);
            for (int row = 0; row < 4; ++row)
            {
                EXPECT_EQ(dialog.IsRowChecked(IDC_WEBVIEW_LIST, row), rows[row].checked) << row;
                EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 1), rows[row].folder);
                EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 2), rows[row].name);
                EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 3), rows[row].url);
                EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, row, 4), rows[row].filters);
            }
            // Escape ends the dialog without saving.
            dialog.PressEscape();
        });
}

TEST_F(DlgWebViewsTest, HelpLinksOpenTheManualAtTheirAnchors)
{
    // Every help link's tooltip is the manual beside the binaries, with the section anchor
    // appended.
    std::string manual = CStoreFixture::GetBinDir() + "/Help/manual.htm";
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            EXPECT_EQ(dialog.GetToolTip(IDC_HELP_WEBACCESS), manual + "#Web_Access");
            EXPECT_EQ(dialog.GetToolTip(IDC_HELP_WEBVIEWS), manual + "#Web_Access_Web_Views");
            EXPECT_EQ(dialog.GetToolTip(IDC_HELP_HOSTING),
                      manual + "#Web_Access_Host_Web_Access_on_IIS");
            EXPECT_EQ(dialog.GetToolTip(IDC_HELP_REFRESH),
                      manual + "#Web_Access_Web_View_Refresh_Rate");
            EXPECT_EQ(dialog.GetText(IDC_HELP_REFRESH), "click here.");
            EXPECT_TRUE(dialog.HasLinkCursor(IDC_HELP_REFRESH));
            dialog.PressEscape();
        });
}

TEST_F(DlgWebViewsTest, WithoutHostingTheLinkIsRedAndUrlsBeginWithWebsite)
{
    // An empty URL means not hosted. The four Web Views from SetUp stay, because Fill writes no
    // rows.
    Fill({}, "Enabled:=1;;RefreshSecs:=0;;URL:=;;DefHtmlFile:=start.html");
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted);
            // The stored start.html is not shown while nothing is hosted.
            EXPECT_EQ(dialog.GetText(IDC_DEFAULT_PAGE), "");
            EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "5") << "a stored 0 shows as 5";
            EXPECT_EQ(dialog.GetTextColor(IDC_HOSTED_AS), RGB(255, 0, 0));
            EXPECT_EQ(dialog.GetToolTip(IDC_HOSTED_AS),
                      CStoreFixture::GetBinDir() + "/Help/manual.htm#Web_Access");
            // Hovering over the link while not hosted neither underlines it nor changes its red.
            dialog.MovePointerOver(IDC_HOSTED_AS);
            EXPECT_FALSE(dialog.IsUnderlined(IDC_HOSTED_AS));
            EXPECT_EQ(dialog.GetTextColor(IDC_HOSTED_AS), RGB(255, 0, 0));
            dialog.MovePointerAway();
            // Without a base URL, row URLs begin with the literal "<website>", followed by the
            // folder id and a slash. The orphan row is built the same way.
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 3), "<website>/2/");
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 2, 3), "<website>/99/");
            dialog.PressEscape();
        });
}

TEST_F(DlgWebViewsTest, HostedLinkHasTheLinkColoursAndUnderlinesOnHover)
{
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // When hosted and not hovered, the link is dark blue.
            EXPECT_EQ(dialog.GetTextColor(IDC_HOSTED_AS), RGB(0, 0, 140));
            EXPECT_FALSE(dialog.IsUnderlined(IDC_HOSTED_AS));
            dialog.MovePointerOver(IDC_HOSTED_AS);
            EXPECT_TRUE(dialog.IsUnderlined(IDC_HOSTED_AS));
            // The built-in red, darkened as far as a light background needs.
            EXPECT_EQ(dialog.GetTextColor(IDC_HOSTED_AS),
                      GetReadableColour(RGB(255, 0, 0), CUiStatic::GetSysColor(COLOR_BTNFACE)));
            dialog.MovePointerAway();
            // Lets the dialog's pending timers run once the pointer has left, before the dialog is
            // closed.
            dialog.RunTimers();
            dialog.PressEscape();
        });
}

// Enabled state of the controls of the state table, in this order; Host on IIS and Remove
// Hosting also by visibility.
const int kStateControls[] = {IDC_ENABLE_WEBACCESS, IDC_REFRESH_SECS,   IDC_WEBVIEW_LIST,
                              IDC_ADD_VIEW,         IDC_CONFIGURE_VIEW, IDC_REMOVE_VIEWS,
                              IDC_HOST_ON_IIS,      IDC_REMOVE_HOSTING, IDC_MOVE_UP,
                              IDC_MOVE_DOWN,        IDC_HOSTED_AS};

// One character per control of kStateControls, '1' for enabled and '0' for disabled, in that
// order, so a case can state all eleven controls in one string.
std::string EnabledStates(CUiDrivenDialog& dialog)
{
    std::string states;
    for (int id : kStateControls)
        states += dialog.IsEnabled(id) ? '1' : '0';
    return states;
}

TEST_F(DlgWebViewsTest, ControlStatesFollowRightsHostingSwitchAndSelection)
{
    // One dialog run per case. Each case sets the role and the slot, optionally selects rows, then
    // checks the enabled string and which hosting button is visible.
    struct Case
    {
        const char* label;
        LONG role;
        const char* slot10;
        std::vector<int> selection;
        const char* enabled; // in the order of kStateControls
        BOOL hostVisible;
    } cases[] = {
        //                                                          E R L A C R H R U D L
        {"not hosted, off", 700, "Enabled:=0;;RefreshSecs:=9;;URL:=", {}, "10000000000", TRUE},
        {"not hosted, on", 700, "Enabled:=1;;RefreshSecs:=9;;URL:=", {}, "10000010001", TRUE},
        {"hosted, off",
         700,
         "Enabled:=0;;RefreshSecs:=9;;URL:=http://a/",
         {},
         "10000000000",
         FALSE},
        {"hosted, on", 700, kHostedSlot, {}, "11110101001", FALSE},
        {"first row", 700, kHostedSlot, {0}, "11111101011", FALSE},
        {"middle row", 700, kHostedSlot, {1}, "11111101111", FALSE},
        {"last row", 700, kHostedSlot, {3}, "11111101101", FALSE},
        {"two rows", 700, kHostedSlot, {1, 2}, "11110101001", FALSE},
        {"user without flag 3", 702, kHostedSlot, {}, "00000000000", FALSE},
        {"not listed role", 5, "Enabled:=1;;RefreshSecs:=9;;URL:=", {}, "00000000000", TRUE},
    };
    // The role and slot are reset for every case. The four Web Views from SetUp are never removed,
    // so row indexes 0 to 3 exist in every case. Traced for "first row", "11111101011" means
    // Configure and Remove are on, Move Up is off and Move Down is on. "last row" swaps the two
    // Move buttons. "two rows" turns Configure and both moves off again, as with no selection.
    for (const Case& c : cases)
    {
        m_app.GetAccessRights().SetRole(c.role);
        Fill({}, c.slot10);
        Run(
            [&](CUiDrivenDialog& dialog)
            {
                if (!c.selection.empty())
                    dialog.SelectRows(IDC_WEBVIEW_LIST, c.selection);
                EXPECT_EQ(EnabledStates(dialog), c.enabled) << c.label;
                // Host on IIS and Remove Hosting share one place. Exactly one of them is visible,
                // and Host on IIS only while the slot has no URL, whatever the rights.
                EXPECT_EQ(dialog.IsVisible(IDC_HOST_ON_IIS), c.hostVisible) << c.label;
                EXPECT_EQ(dialog.IsVisible(IDC_REMOVE_HOSTING), !c.hostVisible) << c.label;
                // OK and the help links stay enabled for every role and state, even where all
                // eleven controls are off.
                EXPECT_TRUE(dialog.IsEnabled(IDOK)) << c.label;
                EXPECT_TRUE(dialog.IsEnabled(IDC_HELP_WEBACCESS)) << c.label;
                dialog.PressEscape();
            });
    }
}

TEST_F(DlgWebViewsTest, TheEnableCheckBoxSwitchesTheControlsAtOnce)
{
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // Unticking takes effect at once, without closing the dialog: everything but the box
            // itself goes off. Ticking it again brings back the "hosted, on" states.
            dialog.Click(IDC_ENABLE_WEBACCESS);
            EXPECT_EQ(EnabledStates(dialog), "10000000000");
            dialog.Click(IDC_ENABLE_WEBACCESS);
            EXPECT_EQ(EnabledStates(dialog), "11110101001");
            dialog.PressEscape();
        });
}

TEST_F(DlgWebViewsTest, AUserWithoutEditingRightsStillSavesWhatWasLoaded)
{
    // Role 703 may not edit, yet OK still writes. The test proves that what is written equals what
    // was loaded.
    m_app.GetAccessRights().SetRole(703);
    SStoreContent before = ReadStore();
    Run([&](CUiDrivenDialog& dialog) { dialog.PressEnter(); });
    SStoreContent after = ReadStore();
    EXPECT_EQ(after.webViews, before.webViews);
    EXPECT_EQ(after.slot10, kHostedSlot);
}

TEST_F(DlgWebViewsTest, MoveCarriesTheCheckBoxWithTheWebView)
{
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // Unticks Servers view before moving it, so the check state has to travel with the row
            // rather than stay at row 0.
            dialog.ToggleRowCheck(IDC_WEBVIEW_LIST, 0);
            dialog.SelectRows(IDC_WEBVIEW_LIST, {0});
            dialog.Click(IDC_MOVE_DOWN);
            EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"Web view", "Servers view",
                                                                  "Orphan view", "Mail view"}));
            EXPECT_TRUE(dialog.IsRowChecked(IDC_WEBVIEW_LIST, 0));
            EXPECT_FALSE(dialog.IsRowChecked(IDC_WEBVIEW_LIST, 1));
            // The selection follows the moved row to its new place.
            EXPECT_EQ(dialog.GetSelectedRows(IDC_WEBVIEW_LIST), std::vector<int>{1});
            // Down and then up puts Servers view back at row 1, still unticked. Orphan view,
            // stored disabled, stays unticked at row 2.
            dialog.Click(IDC_MOVE_DOWN);
            dialog.Click(IDC_MOVE_UP);
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 1, 2), "Servers view");
            EXPECT_FALSE(dialog.IsRowChecked(IDC_WEBVIEW_LIST, 1));
            EXPECT_FALSE(dialog.IsRowChecked(IDC_WEBVIEW_LIST, 2)) << "Orphan view stays off";
            dialog.Click(IDOK);
        });
    SStoreContent saved = ReadStore();
    // A save writes the whole table of 128 positions. The positions after the four Web Views come
    // back with empty names.
    ASSERT_EQ(saved.webViews.size(), 128u);
    EXPECT_EQ(saved.webViews[0].name, "Web view");
    EXPECT_EQ(saved.webViews[0].enabled, kTrue);
    EXPECT_EQ(saved.webViews[1].name, "Servers view");
    EXPECT_EQ(saved.webViews[1].enabled, 0);
    // Moving a Web View keeps its filters text.
    EXPECT_EQ(saved.webViews[1].filtersText, "0##All######");
    EXPECT_EQ(saved.webViews[2].name, "Orphan view");
    EXPECT_EQ(saved.webViews[3].name, "Mail view");
    EXPECT_EQ(saved.webViews[4].name, "");
    EXPECT_EQ(saved.slot10, kHostedSlot);
}

TEST_F(DlgWebViewsTest, RemoveAsksAndRemovesExactlyTheSelectedRows)
{
    CUiMessageBoxScript boxes;
    // The boxes are expected in this order and with these styles; each answer is what the script
    // returns. A first click with no selection gets the OK box, one selected row gets the singular
    // question, and several rows get the plural one.
    boxes.Expect("Select the Web View you want to delete.", MB_OK, IDOK)
        .Expect("Are you sure you want to remove this Web View?", MB_YESNO | MB_ICONQUESTION, IDNO)
        .Expect("Are you sure you want to remove these Web Views?", MB_YESNO | MB_ICONQUESTION,
                IDYES);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            dialog.Click(IDC_REMOVE_VIEWS);
            dialog.SelectRows(IDC_WEBVIEW_LIST, {2});
            dialog.Click(IDC_REMOVE_VIEWS);
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 4) << "answered No";
            // Selects three rows that are not next to each other, so the removal must delete
            // exactly those rows and keep row 2.
            dialog.SelectRows(IDC_WEBVIEW_LIST, {0, 1, 3});
            dialog.Click(IDC_REMOVE_VIEWS);
            EXPECT_EQ(RowNames(dialog), std::vector<std::string>{"Orphan view"});
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 1), "99");
            dialog.Click(IDOK);
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    SStoreContent saved = ReadStore();
    // The remaining Web View moves up to position 0 when saved, and position 1 is empty.
    EXPECT_EQ(saved.webViews[0].name, "Orphan view");
    EXPECT_EQ(saved.webViews[0].enabled, 0);
    EXPECT_EQ(saved.webViews[1].name, "");
}

TEST_F(DlgWebViewsTest, RemoveHostingThenCloseStoresNoUrlAndTheDefaultPage)
{
    CUiMessageBoxScript boxes;
    boxes
        .Expect("Are you sure you want to remove Web Access?\nYou can always host Web Access again "
                "later.\n\nYou must remove the hosting manually from Internet Information Server "
                "(IIS) using the 'Internet Information Server Manager' application.",
                MB_YESNO | MB_ICONQUESTION, IDNO)
        .Expect("Are you sure you want to remove Web Access?\nYou can always host Web Access again "
                "later.\n\nYou must remove the hosting manually from Internet Information Server "
                "(IIS) using the 'Internet Information Server Manager' application.",
                MB_YESNO | MB_ICONQUESTION, IDYES)
        .Expect("Web Access is removed.\n\nPlease note that you need to remove the Web Access "
                "hsoting manually from Internet Information Server (IIS) manually using the "
                "'Internet Information Server (IIS) Manager' application.",
                MB_OK, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // The first confirmation is answered No, so the hosting stays.
            dialog.Click(IDC_REMOVE_HOSTING);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), "http://srv:8080/") << "answered No";
            dialog.Click(IDC_REMOVE_HOSTING);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted);
            EXPECT_EQ(dialog.GetText(IDC_DEFAULT_PAGE), "");
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 3), "<website>/2/");
            EXPECT_TRUE(dialog.IsVisible(IDC_HOST_ON_IIS));
            EXPECT_FALSE(dialog.IsVisible(IDC_REMOVE_HOSTING));
            EXPECT_FALSE(dialog.IsEnabled(IDC_WEBVIEW_LIST));
            // Removing hosting also disables the list, yet OK still saves.
            dialog.Click(IDOK);
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    SStoreContent saved = ReadStore();
    // Removing hosting stores an empty URL and index.html as the default page, although the dialog
    // showed the page as empty. RefreshSecs and the Web Views are kept.
    EXPECT_EQ(saved.slot10, "Enabled:=1;;RefreshSecs:=30;;URL:=;;DefHtmlFile:=index.html");
    EXPECT_EQ(saved.webViews[0].name, "Servers view") << "the Web Views stay";
}

TEST_F(DlgWebViewsTest, EscapeLeavesTheStoreAsItWas)
{
    SStoreContent before = ReadStore();
    CUiMessageBoxScript boxes;
    // These Expect calls give only the answer, with no style.
    boxes.Expect("Are you sure you want to remove these Web Views?", IDYES)
        .Expect("Are you sure you want to remove Web Access?\nYou can always host Web Access again "
                "later.\n\nYou must remove the hosting manually from Internet Information Server "
                "(IIS) using the 'Internet Information Server Manager' application.",
                IDYES)
        .Expect("Web Access is removed.\n\nPlease note that you need to remove the Web Access "
                "hsoting manually from Internet Information Server (IIS) manually using the "
                "'Internet Information Server (IIS) Manager' application.");
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            dialog.ToggleRowCheck(IDC_WEBVIEW_LIST, 0);
            dialog.SetText(IDC_REFRESH_SECS, "77");
            dialog.SelectRows(IDC_WEBVIEW_LIST, {1, 2});
            dialog.Click(IDC_REMOVE_VIEWS);
            dialog.Click(IDC_REMOVE_HOSTING);
            // Escape after an untick, a new refresh value, a removal and a hosting removal writes
            // none of them.
            dialog.PressEscape();
        });
    SStoreContent after = ReadStore();
    EXPECT_EQ(after.webViews, before.webViews);
    EXPECT_EQ(after.slot10, kHostedSlot);
}

TEST_F(DlgWebViewsTest, RefreshSecondsMustBeAWholeNumber)
{
    SStoreContent before = ReadStore();
    CUiMessageBoxScript boxes;
    boxes.Expect("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION, IDOK)
        .Expect("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // Letters after the digits are refused. Enter and OK both check the value, the focus
            // goes back to the box, and the store is untouched while the dialog stays open.
            dialog.SetText(IDC_REFRESH_SECS, "12a");
            dialog.PressEnter();
            EXPECT_FALSE(dialog.IsEnded());
            EXPECT_EQ(dialog.GetFocusId(), IDC_REFRESH_SECS);
            dialog.SetText(IDC_REFRESH_SECS, "1.5");
            dialog.Click(IDOK);
            EXPECT_FALSE(dialog.IsEnded());
            EXPECT_EQ(ReadStore().slot10, kHostedSlot) << "nothing saved";
            // Spaces around the digits are accepted. The 2 is then raised to the minimum of 5 when
            // saved.
            dialog.SetText(IDC_REFRESH_SECS, " 2 ");
            dialog.PressEnter();
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    EXPECT_EQ(ReadStore().slot10,
              "Enabled:=1;;RefreshSecs:=5;;URL:=http://srv:8080/;;DefHtmlFile:=start.html")
        << "below 5 is saved as 5";
    EXPECT_EQ(ReadStore().webViews, before.webViews);
}

TEST_F(DlgWebViewsTest, AddViewRefusesA129thWebView)
{
    std::vector<SKvWebViewRow> full;
    // Fills all 128 positions. Folder ids from 1000 up are not in the tree, which does not stop
    // the rows from loading.
    for (int number = 0; number < 128; ++number)
        full.push_back(WebViewRow(number, kTrue, ("View " + std::to_string(number)).c_str(),
                                  1000 + number, "0##All######"));
    Fill(full, kHostedSlot);
    CUiMessageBoxScript boxes;
    boxes.Expect("No more Web Views can be added: the configuration holds at most 128 Web "
                 "Views.\n\nRemove a Web View before you add another one.",
                 MB_OK | MB_ICONEXCLAMATION, IDOK);
    // The driver records every dialog it sees. A record that holds only the main dialog proves
    // that Add opened no Web View dialog.
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            ASSERT_EQ(dialog.GetTemplateId(), IDD_WEBVIEWS) << "no Web View dialog opens";
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 128);
            dialog.Click(IDC_ADD_VIEW);
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 128);
            dialog.PressEscape();
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(driver.GetDialogIds(), std::vector<int>{IDD_WEBVIEWS});
    EXPECT_EQ(boxes.GetPendingCount(), 0);
}

TEST_F(DlgWebViewsTest, AFailedStartShowsOneMessageAndCloseWritesNothing)
{
    struct Case
    {
        const char* label;
        std::function<void(CStoreFixture&)> breakIt;
        LONG code;
    } cases[] = {
        {"no component", [](CStoreFixture& store) { store.UnregisterComponent(); }, 25209},
        {"no data folder", [](CStoreFixture& store) { store.SetDataFolderValue(""); }, 25200},
    };
    SStoreContent before = ReadStore();
    for (const Case& c : cases)
    {
        c.breakIt(m_store);
        CVhcString message;
        // The expected text is the error's message with a full stop at its end.
        FormatError(c.code, message).EnsureTrailingDot();
        CUiMessageBoxScript boxes;
        boxes.Expect(message.GetText(), MB_OK | MB_ICONSTOP, IDOK);
        Run(
            [&](CUiDrivenDialog& dialog)
            {
                // The error box has already been shown when act starts: it comes during start,
                // before the dialog can be driven.
                EXPECT_EQ(boxes.GetLog().size(), 1u) << c.label;
                EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 0) << c.label;
                EXPECT_EQ(EnabledStates(dialog), "00000000000") << c.label;
                EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted) << c.label;
                EXPECT_EQ(dialog.GetText(IDC_FOLDER_LOCATION), "") << c.label;
                // After a failed start the refresh box shows 0, not the 5 that a stored 0 shows
                // as.
                EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "0") << c.label;
                dialog.PressEnter();
            });
        EXPECT_EQ(boxes.GetPendingCount(), 0) << c.label;
        // Restored before ReadStore, which reaches the store through the registered component and
        // the registry's data folder.
        m_store.RegisterComponent();
        m_store.SetDataFolderValue(m_dataFolder);
        SStoreContent after = ReadStore();
        EXPECT_EQ(after.webViews, before.webViews) << c.label;
        EXPECT_EQ(after.slot10, kHostedSlot) << c.label;
    }
}
TEST_F(DlgWebViewsTest, HostingCommandsRefuseWhenTheEngineDataIsOnAnotherMachine)
{
    // A second store under a network path. The folder location shows it with "\WebRoot\" appended.
    MakeStore("\\\\vhserver\\share\\data");
    const std::string refusal = "You can only perform this operation on the machine that has the "
                                "Kestravue Engine (Varnholt Kestravue service) running.";
    CUiMessageBoxScript boxes;
    boxes.Expect(refusal, MB_OK, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            EXPECT_EQ(dialog.GetText(IDC_FOLDER_LOCATION), "\\\\vhserver\\share\\data\\WebRoot\\");
            // Refused with the message; the URL and the Remove Hosting button stay as they were.
            dialog.Click(IDC_REMOVE_HOSTING);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), "http://srv:8080/");
            EXPECT_TRUE(dialog.IsVisible(IDC_REMOVE_HOSTING));
            dialog.SetText(IDC_REFRESH_SECS, "40");
            // Settings other than hosting can still be saved from another machine: 40 is stored.
            dialog.PressEnter();
        });
    EXPECT_EQ(ReadStore().slot10,
              "Enabled:=1;;RefreshSecs:=40;;URL:=http://srv:8080/;;DefHtmlFile:=start.html");

    // An unhosted slot for the second part. Host on IIS is refused there, and the record shows
    // that no publish dialog opened.
    Fill({}, "Enabled:=1;;RefreshSecs:=9;;URL:=;;DefHtmlFile:=");
    boxes.Expect(refusal, MB_OK, IDOK);
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            ASSERT_EQ(dialog.GetTemplateId(), IDD_WEBVIEWS) << "no host dialog opens";
            dialog.Click(IDC_HOST_ON_IIS);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted);
            EXPECT_TRUE(dialog.IsVisible(IDC_HOST_ON_IIS));
            dialog.PressEscape();
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(driver.GetDialogIds(), std::vector<int>{IDD_WEBVIEWS});
    EXPECT_EQ(boxes.GetPendingCount(), 0);
}

TEST_F(DlgWebViewsTest, RendersWithItsRowsHostedAndNotHosted)
{
    // A fixed path, so the pictures show the same folder text on every run.
    MakeStore("C:\\ProgramData\\Varnholt\\Kestravue");
    const char* build = std::getenv("VH_BUILD_DIR");
    // Uses VH_BUILD_DIR when it is set, otherwise the working directory.
    std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "pictures";
    std::filesystem::create_directories(folder);
    for (const char* name : {"main-dialog.png", "main-dialog-not-hosted.png"})
    {
        std::filesystem::path picture = folder / name;
        // Removed first, so a picture left by an earlier run cannot pass the size check.
        std::filesystem::remove(picture);
        Run(
            [&](CUiDrivenDialog& dialog)
            {
                // On the first pass the slot is hosted, the list is enabled and row 1 is selected.
                // On the second pass the list is disabled and nothing is selected.
                if (dialog.IsEnabled(IDC_WEBVIEW_LIST))
                    dialog.SelectRows(IDC_WEBVIEW_LIST, {1});
                EXPECT_TRUE(dialog.Render(picture.c_str()));
                dialog.PressEscape();
            });
        // More than 1000 bytes shows that Render wrote an image and not an empty file.
        EXPECT_GT(std::filesystem::file_size(picture), 1000u) << name;
        // Makes the next pass unhosted. After the last pass this has no effect on what is checked.
        Fill({}, "Enabled:=1;;RefreshSecs:=60;;URL:=;;DefHtmlFile:=");
    }
}

TEST_F(DlgWebViewsTest, ConfigureViewEditsACopyAndTakesItBackOnOk)
{
    // Counts the runs of the Web View dialog: the first is cancelled and the second accepted.
    int propsRuns = 0;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            // The callback runs for every dialog, and the template id tells the Web View dialog
            // from the main one.
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
            {
                EXPECT_EQ(dialog.GetText(IDC_WEBVIEW_NAME), "Web view");
                EXPECT_EQ(dialog.GetText(IDC_WEBVIEW_URL), "http://srv:8080/4/");
                // Unchecked because the row was unticked in the main dialog before Configure,
                // although the store holds the Web View enabled.
                EXPECT_EQ(dialog.IsChecked(IDC_WEBVIEW_ENABLED), BST_UNCHECKED)
                    << "the row's check box goes with the Web View";
                if (propsRuns++ == 0)
                {
                    dialog.PressEscape();
                    return;
                }
                // Ticking Enabled here turns the row's check box back on when OK is pressed.
                dialog.Click(IDC_WEBVIEW_ENABLED);
                dialog.SetText(IDC_WEBVIEW_NAME, "Renamed");
                dialog.Click(IDOK);
                return;
            }
            dialog.ToggleRowCheck(IDC_WEBVIEW_LIST, 1);
            dialog.SelectRows(IDC_WEBVIEW_LIST, {1});
            dialog.Click(IDC_CONFIGURE_VIEW);
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 1, 2), "Web view") << "cancelled";
            dialog.Click(IDC_CONFIGURE_VIEW);
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 1, 2), "Renamed");
            EXPECT_TRUE(dialog.IsRowChecked(IDC_WEBVIEW_LIST, 1));
            // The filters survive the edit: Web view still counts three.
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 1, 4), "3 Filters");
            dialog.Click(IDOK);
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(propsRuns, 2);
    SStoreContent saved = ReadStore();
    EXPECT_EQ(saved.webViews[1].name, "Renamed");
    // The tick set in the Web View dialog is saved as the stored true value, and the folder is
    // unchanged.
    EXPECT_EQ(saved.webViews[1].enabled, kTrue);
    EXPECT_EQ(saved.webViews[1].folderId, 4);
}

TEST_F(DlgWebViewsTest, AddViewOffersANewWebViewAndAddsNothingOnCancel)
{
    // A URL without a trailing slash, to show that the row URLs insert one.
    Fill({}, "Enabled:=1;;RefreshSecs:=30;;URL:=http://srv:8080;;DefHtmlFile:=");
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
            {
                EXPECT_EQ(dialog.GetText(IDC_WEBVIEW_NAME), "");
                EXPECT_EQ(dialog.IsChecked(IDC_WEBVIEW_ENABLED), BST_CHECKED);
                EXPECT_EQ(dialog.IsChecked(IDC_SHOW_IN_INDEX), BST_CHECKED);
                EXPECT_EQ(dialog.GetText(IDC_CLIENT_REFRESH), "10");
                // The folder can be chosen only for a new Web View. The audit test tells Add from
                // Configure by this.
                EXPECT_TRUE(dialog.IsEnabled(IDC_FOLDER_COMBO));
                dialog.PressEscape();
                return;
            }
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 3), "http://srv:8080/2/")
                << "a slash joins the base URL";
            dialog.Click(IDC_ADD_VIEW);
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 4);
            dialog.PressEscape();
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(driver.GetDialogIds(), (std::vector<int>{IDD_WEBVIEWS, IDD_WEBVIEW_PROPS}));
}

// The choices "[id] path" of the stored tree's folders, in tree order or sorted by path.
std::vector<std::string> FolderChoices(int sorted)
{
    // The first entry is the combo's prompt, before any folder.
    std::vector<std::string> choices{"<Select Folder...>"};
    CKvCfg cfg("reader");
    CKvNode* root = nullptr;
    EXPECT_EQ(cfg.Open(), 0);
    // LoadNodeTree hands back the root of the loaded tree. It is released at the end through the
    // same CKvCfg.
    EXPECT_EQ(cfg.LoadNodeTree(root, 1, 0), 0);
    CFolderList folders;
    // Walks the tree from the root with an empty path prefix, which gives "Root", "Root\Servers"
    // and so on, in tree order unless sorted afterwards.
    folders.AddFolders(root, "", 0);
    if (sorted)
        folders.Sort();
    for (const CFolderListItem* folder : folders.GetEntries())
        choices.push_back("[" + std::to_string(folder->GetId()) + "] " +
                          folder->GetPath().GetText());
    cfg.ReleaseTree(root, 0);
    return choices;
}

std::vector<std::string> ComboTexts(CUiDrivenDialog& dialog, int id)
{
    std::vector<std::string> texts;
    for (int item = 0; item < dialog.GetComboCount(id); ++item)
        texts.push_back(dialog.GetComboText(id, item));
    return texts;
}

// Every Web View dialog shows the folders sorted by path, as a fresh walk of the tree sorts
// them, while the rows keep finding their folders; a choice made in a later one is taken.
TEST_F(DlgWebViewsTest, EveryAddViewOffersTheTreesFoldersSortedByPath)
{
    // The import replaces every node. Folders 2, 4 and 5 keep their ids, so the stored rows still
    // find them.
    ASSERT_NO_FATAL_FAILURE(ImportNodes(kUnsortedNodes));
    // "archive" comes before "Servers" although 'a' follows 'S' in byte order, so the path sort
    // ignores case.
    const std::vector<std::string> sorted = {
        "<Select Folder...>",      "[1] Root",      "[7] Root\\archive",  "[2] Root\\Servers",
        "[5] Root\\Servers\\Mail", "[4] Root\\Web", "[6] Root\\Web\\shop"};
    ASSERT_EQ(FolderChoices(1), sorted);
    // Checks the premise of the test: had both orders been equal, the combo could not show that
    // the list is sorted.
    ASSERT_NE(FolderChoices(0), sorted) << "the tree order must differ from the path order";
    int propsRuns = 0;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
            {
                EXPECT_EQ(ComboTexts(dialog, IDC_FOLDER_COMBO), sorted) << "run " << propsRuns;
                // The first two runs cancel and the third chooses archive, so the list is checked
                // as the first, a repeated and a final dialog shows it.
                if (propsRuns++ < 2)
                {
                    dialog.PressEscape();
                    return;
                }
                dialog.ChooseComboItem(IDC_FOLDER_COMBO, "[7] Root\\archive");
                dialog.Click(IDOK);
                return;
            }
            for (int run = 0; run < 3; ++run)
                dialog.Click(IDC_ADD_VIEW);
            // Only the third Add keeps its Web View: four rows plus one makes five.
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 5);
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 1), "Root\\Servers");
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 1, 1), "Root\\Web");
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 4, 1), "Root\\archive");
            // A new Web View takes the name of its folder followed by " View".
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 4, 2), "archive View");
            dialog.PressEscape();
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(propsRuns, 3);
}

TEST_F(DlgWebViewsTest, HostOnIisOffersANewAddressAndTakesTheHostDialogsAnswer)
{
    // Unhosted, with an empty default page.
    Fill({}, "Enabled:=1;;RefreshSecs:=30;;URL:=;;DefHtmlFile:=");
    int hostRuns = 0;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            if (dialog.GetTemplateId() == IDD_PUBLISH)
            {
                EXPECT_EQ(dialog.GetText(IDC_PUBLISH_URL), "https://");
                EXPECT_EQ(dialog.GetText(IDC_PUBLISH_DEFPAGE), "index.html");
                EXPECT_EQ(dialog.GetText(IDC_WEBROOT_FOLDER),
                          m_store.GetDataFolder() + "\\WebRoot\\");
                if (hostRuns++ == 0)
                {
                    dialog.PressEscape();
                    return;
                }
                dialog.Click(IDC_HOST_MANUAL);
                dialog.SetText(IDC_PUBLISH_URL, "http://web.example:8080/kv/");
                dialog.SetText(IDC_PUBLISH_DEFPAGE, "home.html");
                dialog.Click(IDOK);
                return;
            }
            dialog.Click(IDC_HOST_ON_IIS);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted) << "cancelled";
            dialog.Click(IDC_HOST_ON_IIS);
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), "http://web.example:8080/kv/");
            EXPECT_EQ(dialog.GetText(IDC_DEFAULT_PAGE), "home.html");
            // The row URLs follow the new base at once, before anything is saved.
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 3), "http://web.example:8080/kv/2/");
            EXPECT_EQ(dialog.GetTextColor(IDC_HOSTED_AS), RGB(0, 0, 140));
            EXPECT_TRUE(dialog.IsVisible(IDC_REMOVE_HOSTING));
            EXPECT_FALSE(dialog.IsVisible(IDC_HOST_ON_IIS));
            EXPECT_TRUE(dialog.IsEnabled(IDC_WEBVIEW_LIST));
            dialog.Click(IDOK);
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(hostRuns, 2);
    // Both the new URL and the new default page are stored.
    EXPECT_EQ(ReadStore().slot10, "Enabled:=1;;RefreshSecs:=30;;URL:=http://web.example:8080/kv/;;"
                                  "DefHtmlFile:=home.html");
}
TEST_F(DlgWebViewsTest, WebViewsOrTreeNotLoadedShowTheCodeAndCloseWritesNothing)
{
    struct Case
    {
        const char* table;
        const char* rows;
        LONG code;
    } cases[] = {{"Tree", "", 25061},
                 {"WebViews20", "", 25146},
                 // A settings slot that cannot be read is shown at start, not only at Close.
                 {"AdvancedSettings", " WHERE Slot = 4", 25195}};
    // The deletions add up from case to case and are never undone. The second and third runs still
    // expect only their own code, so the newest emptied table is the one reported.
    for (const Case& c : cases)
    {
        sqlite3* db = nullptr;
        // Opens the store file directly, so the damage does not go through the component.
        ASSERT_EQ(sqlite3_open(m_store.GetStorePath().c_str(), &db), SQLITE_OK);
        std::string emptyTable = std::string("DELETE FROM ") + c.table + c.rows;
        EXPECT_EQ(sqlite3_exec(db, emptyTable.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << c.table;
        sqlite3_close(db);

        CVhcString message;
        CUiMessageBoxScript boxes;
        boxes.Expect(FormatError(c.code, message).GetText(), MB_OK | MB_ICONSTOP, IDOK);
        Run(
            [&](CUiDrivenDialog& dialog)
            {
                EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 0) << c.table;
                EXPECT_EQ(EnabledStates(dialog), "00000000000") << c.table;
                EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), kNotHosted) << c.table;
                dialog.PressEnter();
            });
        EXPECT_EQ(boxes.GetPendingCount(), 0) << c.table;
        // Enter after the failed start left slot 10 unchanged.
        EXPECT_EQ(ReadSlot10(), kHostedSlot) << c.table;
    }
}
// Overwrites one leaf page in the middle of a table's pages, as a disk fault would.
void DamageTablePage(const std::string& storePath, const char* table)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storePath.c_str(), &db), SQLITE_OK);
    // The truncating checkpoint moves the WAL content into the main file, so the page offsets read
    // below match the bytes on disk.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // dbstat lists every page of the table with its type, and each result row also carries the
    // page size.
    const std::string pages = std::string("SELECT (SELECT page_size FROM pragma_page_size), "
                                          "pageno FROM dbstat WHERE name = '") +
                              table + "' AND pagetype = 'leaf' ORDER BY pageno";
    ASSERT_EQ(sqlite3_prepare_v2(db, pages.c_str(), -1, &query, nullptr), SQLITE_OK);
    std::vector<std::pair<long, long>> leaves;
    while (sqlite3_step(query) == SQLITE_ROW)
        leaves.emplace_back(sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1));
    sqlite3_finalize(query);
    sqlite3_close(db);
    // More than four leaves, so the middle one lies well inside the table.
    ASSERT_GT(leaves.size(), 4u);
    // With 10 leaves, for example, the leaf at index 5 is taken.
    const auto [pageSize, page] = leaves[leaves.size() / 2];
    std::fstream file(storePath, std::ios::in | std::ios::out | std::ios::binary);
    // Page numbers start at 1, so page n begins at (n - 1) * pageSize bytes.
    file.seekp((page - 1) * pageSize);
    // Fills the whole page with 0xFF bytes.
    file << std::string(static_cast<size_t>(pageSize), '\xff');
    ASSERT_TRUE(file.good());
}

TEST_F(DlgWebViewsTest, ADamagedNodesTableFailsTheStartAndCloseWritesNothing)
{
    // Enough folders for the Nodes table to span many pages.
    std::vector<SKvNodeRow> rows;
    // The tree text grows as traced: after id 3 it is "1=2;2=0,3", and after id 4 it is
    // "1=2;2=0,3,4".
    std::string tree = "1=2";
    for (int id = 1; id <= 5000; ++id)
    {
        SKvNodeRow row;
        row.values[KV_NODE_ID] = std::to_string(id);
        row.values[KV_NODE_KIND] = "1";
        row.values[KV_NODE_NAME] = "Folder " + std::to_string(id);
        // Folder 1 is the root, and every other folder hangs directly under it.
        row.parentId = id == 1 ? 0 : 1;
        rows.push_back(row);
        if (id > 2)
            tree += (id == 3 ? ";2=0," : ",") + std::to_string(id);
    }
    {
        CKvCfgAdmin admin;
        ASSERT_EQ(admin.OpenStore(m_dataFolder), 0);
        ASSERT_EQ(admin.ReplaceNodes(rows, tree), 0);
    }
    // Read before the damage. ReadStore reads only the Web Views and slot 10, not the Nodes table,
    // so it still works after the damage.
    const SStoreContent before = ReadStore();
    DamageTablePage(m_store.GetStorePath(), "Nodes");

    CVhcString message;
    CUiMessageBoxScript boxes;
    // The start fails with code 25020 and the list stays empty.
    boxes.Expect(FormatError(25020, message).GetText(), MB_OK | MB_ICONSTOP, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 0);
            EXPECT_EQ(EnabledStates(dialog), "00000000000");
            dialog.PressEnter();
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    const SStoreContent after = ReadStore();
    EXPECT_EQ(after.webViews, before.webViews);
    EXPECT_EQ(after.slot10, before.slot10);
}

// Close writes one audit line per change, each with time, account, host and program.
TEST_F(DlgWebViewsTest, CloseWritesOneAuditLinePerChange)
{
    CUiMessageBoxScript boxes;
    boxes.Expect("Are you sure you want to remove this Web View?", MB_YESNO | MB_ICONQUESTION,
                 IDYES);
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            // Only Add leaves the folder combo enabled. Here Shop is chosen, and the new Web View
            // becomes "Shop View".
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS && dialog.IsEnabled(IDC_FOLDER_COMBO))
            {
                dialog.ChooseComboItem(IDC_FOLDER_COMBO, "[6] Root\\Web\\Shop");
                dialog.Click(IDOK);
                return;
            }
            if (dialog.GetTemplateId() == IDD_WEBVIEW_PROPS)
            {
                // The hint appears because the client refresh of 10 seconds is shorter than the
                // Web Access refresh of 30.
                EXPECT_TRUE(dialog.IsVisible(IDC_REFRESH_HINT)) << "10 against the engine's 30";
                EXPECT_EQ(dialog.GetText(IDC_REFRESH_HINT),
                          "Browsers will reload more often than the data changes (every 30 "
                          "seconds).");
                dialog.SetText(IDC_WEBVIEW_NAME, "Shop and web");
                dialog.Click(IDOK);
                return;
            }
            // Traced: removing Orphan view leaves Servers, Web, Mail. Moving Mail up gives
            // Servers, Mail, Web. Configure renames Web view, Add appends Shop View, and the
            // refresh becomes 45.
            dialog.SelectRows(IDC_WEBVIEW_LIST, {2});
            dialog.Click(IDC_REMOVE_VIEWS);
            dialog.SelectRows(IDC_WEBVIEW_LIST, {2});
            dialog.Click(IDC_MOVE_UP);
            dialog.SelectRows(IDC_WEBVIEW_LIST, {2});
            dialog.Click(IDC_CONFIGURE_VIEW);
            dialog.Click(IDC_ADD_VIEW);
            dialog.SetText(IDC_REFRESH_SECS, "45");
            EXPECT_EQ(RowNames(dialog), (std::vector<std::string>{"Servers view", "Mail view",
                                                                  "Shop and web", "Shop View"}));
            dialog.Click(IDOK);
        });
    CDlgWebViews dialog;
    dialog.DoModal();
    EXPECT_EQ(boxes.GetPendingCount(), 0);

    std::ifstream log(m_store.GetDataFolder() + "/Logs/webaccess-audit.log");
    std::vector<std::string> changes;
    // Each line starts with a UTC time, account@host and the program name, then the change.
    const std::regex prefix("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z [^ @]+@[^ ]+ "
                            "webaccess_tests: ");
    for (std::string line; std::getline(log, line);)
    {
        std::smatch found;
        EXPECT_TRUE(std::regex_search(line, found, prefix)) << line;
        // The suffix after the prefix is the change text.
        changes.push_back(found.suffix());
    }
    // The order is settings, removals, additions, moves, then field edits, not the order of the
    // clicks. Positions count from 1: Orphan view at index 2 is removed from position 3.
    EXPECT_EQ(changes,
              (std::vector<std::string>{
                  "Web Access updateSeconds: 30 -> 45",
                  "Web View of folder 99 \"Orphan view\" removed from position 3",
                  "Web View of folder 6 \"Shop View\" added at position 4",
                  "Web View of folder 5 \"Mail view\" moved from position 4 to 2",
                  "Web View of folder 4 \"Shop and web\" name: \"Web view\" -> \"Shop and web\"",
              }));
}

TEST_F(DlgWebViewsTest, AnAuditTrailThatCannotBeWrittenIsShownAfterTheSave)
{
    // A file where the audit trail's folder belongs.
    std::ofstream(m_store.GetDataFolder() + "/Logs") << "in the way";
    CUiMessageBoxScript boxes;
    // The box gives the log path with backslashes and the system's error text.
    boxes.Expect("The changes are saved, but the audit trail " + m_store.GetDataFolder() +
                     "\\Logs\\webaccess-audit.log could not be written: Not a directory.",
                 MB_OK | MB_ICONEXCLAMATION, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            dialog.SetText(IDC_REFRESH_SECS, "45");
            dialog.Click(IDOK);
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    // The save went through even though the audit line did not.
    EXPECT_EQ(ReadSlot10(),
              "Enabled:=1;;RefreshSecs:=45;;URL:=http://srv:8080/;;DefHtmlFile:=start.html");
}

TEST_F(DlgWebViewsTest, AFailedSaveIsShownAndTheDialogStaysOpen)
{
    CVhcString message;
    CUiMessageBoxScript boxes;
    boxes.Expect(FormatError(25146, message).GetText(), MB_OK | MB_ICONSTOP, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            dialog.SetText(IDC_REFRESH_SECS, "45");
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(m_store.GetStorePath().c_str(), &db), SQLITE_OK);
            // Emptying the Web Views table while the dialog is open makes the save fail with
            // 25146.
            EXPECT_EQ(sqlite3_exec(db, "DELETE FROM WebViews20", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            dialog.Click(IDOK);
            EXPECT_FALSE(dialog.IsEnded()) << "the changes are not lost";
            // The failed save keeps the edits in the dialog.
            EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "45");
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 4);
            dialog.PressEscape();
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    EXPECT_EQ(ReadSlot10(), kHostedSlot);
    // The audit file does not exist, since nothing was saved.
    EXPECT_FALSE(std::filesystem::exists(m_store.GetDataFolder() + "/Logs/webaccess-audit.log"))
        << "a failed save writes no audit line";
}

TEST_F(DlgWebViewsTest, AnOvertakenSaveOffersAReloadAndTheDialogStaysOpen)
{
    const std::string theirsSlot =
        "Enabled:=1;;RefreshSecs:=90;;URL:=http://srv:8080/;;DefHtmlFile:=start.html";
    CUiMessageBoxScript boxes;
    boxes.Expect(ConflictQuestion(), MB_YESNO | MB_ICONEXCLAMATION, IDNO)
        .Expect(ConflictQuestion(), MB_YESNO | MB_ICONEXCLAMATION, IDYES);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            // The other save happens before the edit, so this dialog's first OK is overtaken.
            SaveAsAnotherAdministrator();
            dialog.SetText(IDC_REFRESH_SECS, "45");
            dialog.Click(IDOK);
            EXPECT_FALSE(dialog.IsEnded());
            EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "45") << "No keeps editing";
            EXPECT_EQ(dialog.GetRowCount(IDC_WEBVIEW_LIST), 4);
            // After No, the store still holds the other administrator's settings.
            EXPECT_EQ(ReadSlot10(), theirsSlot);

            // Saving stays refused, so the second OK asks again. Yes reloads the Web Access as
            // stored.
            dialog.Click(IDOK);
            EXPECT_FALSE(dialog.IsEnded());
            EXPECT_EQ(dialog.GetText(IDC_REFRESH_SECS), "90") << "Yes reloads";
            EXPECT_EQ(RowNames(dialog), std::vector<std::string>{"Theirs"});
            EXPECT_EQ(dialog.GetRowText(IDC_WEBVIEW_LIST, 0, 1), "Root\\Web");
            EXPECT_EQ(dialog.GetText(IDC_HOSTED_AS), "http://srv:8080/");
            EXPECT_TRUE(dialog.IsEnabled(IDC_ADD_VIEW));

            dialog.SetText(IDC_REFRESH_SECS, "50");
            dialog.Click(IDOK);
            // After the reload, the save is accepted and the dialog closes.
            EXPECT_TRUE(dialog.IsEnded()) << "the save after the reload lands";
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    SStoreContent saved = ReadStore();
    EXPECT_EQ(saved.webViews[0].name, "Theirs");
    // Only the reloaded Web View is saved; position 1 is empty.
    EXPECT_EQ(saved.webViews[1].name, "");
    EXPECT_EQ(saved.slot10,
              "Enabled:=1;;RefreshSecs:=50;;URL:=http://srv:8080/;;DefHtmlFile:=start.html");
}

TEST_F(DlgWebViewsTest, AReloadThatFailsLeavesNothingToSave)
{
    CVhcString message;
    CUiMessageBoxScript boxes;
    boxes.Expect(ConflictQuestion(), MB_YESNO | MB_ICONEXCLAMATION, IDYES)
        .Expect(FormatError(25146, message).GetText(), MB_OK | MB_ICONSTOP, IDOK);
    Run(
        [&](CUiDrivenDialog& dialog)
        {
            SaveAsAnotherAdministrator();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(m_store.GetStorePath().c_str(), &db), SQLITE_OK);
            // Keeps only position 0 (Theirs), which makes the reload that Yes starts fail with
            // 25146.
            EXPECT_EQ(sqlite3_exec(db, "DELETE FROM WebViews20 WHERE Number > 0", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            dialog.Click(IDOK);
            EXPECT_FALSE(dialog.IsEnded());
            // After the failed reload, adding is disabled.
            EXPECT_FALSE(dialog.IsEnabled(IDC_ADD_VIEW));
            dialog.Click(IDOK);
            // OK now ends the dialog without writing anything.
            EXPECT_TRUE(dialog.IsEnded());
        });
    EXPECT_EQ(boxes.GetPendingCount(), 0);
    // Close after the failed reload wrote nothing.
    EXPECT_EQ(ReadSlot10(),
              "Enabled:=1;;RefreshSecs:=90;;URL:=http://srv:8080/;;DefHtmlFile:=start.html");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_store.GetStorePath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT count(*), max(Name) FROM WebViews20", -1, &rows, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
    // The table still holds the single row named Theirs that the other administrator saved.
    EXPECT_EQ(sqlite3_column_int(rows, 0), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)), "Theirs");
    sqlite3_finalize(rows);
    sqlite3_close(db);
}
} // namespace
