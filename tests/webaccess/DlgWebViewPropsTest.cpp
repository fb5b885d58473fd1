// The Web View dialog as the main dialog opens it: choosing the folder of a new Web View,
// configuring an existing one, its filter rows and the checks of OK.
#include "DlgWebViewPropsFixture.h"

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "webaccess/DlgWebViewProps.h"

namespace
{
// Passed as the base URL. The dialog appends the folder id and a slash, giving <website>/12/ for
// folder 12.
constexpr const char* kWebsite = "<website>";
// What the results column shows for the default Failed filter, whose results are 2, 3, 6 and 7.
constexpr const char* kFailedResults = "Error, Failure, Error by Dependee, Failure by Dependee";
// The question each click of Remove asks. The box script compares it with the dialog's text
// exactly.
constexpr const char* kQuestion = "Ar you sure you want to remove this Filter?";
// The style of every refusal: a single OK button with the exclamation icon.
constexpr UINT kRefusal = MB_OK | MB_ICONEXCLAMATION;

// The choices of the folder box: the tree of the fixture sorted by path.
const std::vector<std::string> kChoices = {
    "<Select Folder...>", "[1] Root",           "[31] Root\\Disk\\Logs",
    "[5] Root\\Network",  "[12] Root\\Servers", "[14] Root\\Servers\\Mail",
};

// The values of a Web View that Add View makes.
void MakeNewWebView(CKvWebView20& webView)
{
    // Only these three values are set. FolderId stays 0, and the name and filters stay empty until
    // a folder is chosen.
    webView.Enabled = 1;
    webView.ShowInIndex = 1;
    webView.ClientRefreshSecs = 10;
}

// Appends a filter with the given index, name and results. The index is kept as given, so tests
// can see OK renumber the rows.
void AddFilter(CKvWebView20& webView, LONG index, const char* name,
               const std::vector<LONG>& results = {})
{
    auto* filter = new CKvWebView20Filter();
    filter->Index = index;
    filter->Name = name;
    for (LONG result : results)
        filter->Results.Add(result, 0);
    webView.Filters.Add(filter, 1);
}

// A Web View of folder 12 as the store gave it.
void MakeServersWebView(CKvWebView20& webView)
{
    // Matches the record the end-to-end test stores, except that the filters carry indexes 0 and
    // 1. ShowInIndex is off and the refresh of 3 is below the minimum of 5. Both aux texts are
    // set, so tests can see OK keep one and empty the other.
    webView.Enabled = 1;
    webView.ShowInIndex = 0;
    webView.Name = "Servers";
    webView.AuxText1 = "first aux";
    webView.FolderId = 12;
    webView.ClientRefreshSecs = 3;
    webView.AuxText2 = "second aux";
    AddFilter(webView, 0, "All");
    AddFilter(webView, 1, "Failed", {2, 3, 6, 7});
}

// What the tests compare about a filter. The defaulted == lets a whole vector be checked with one
// EXPECT_EQ.
struct SFilterSeen
{
    LONG index;
    std::string name;
    // This is the number of results, not the results themselves; a filter showing All Results has
    // 0.
    int results;
    bool operator==(const SFilterSeen&) const = default;
};

// Walks the list through its own cursor, GetFirst and then GetNext until null. The cast relies on
// the list holding only CKvWebView20Filter items.
std::vector<SFilterSeen> Filters(CKvWebView20& webView)
{
    std::vector<SFilterSeen> filters;
    for (CVhcBase* item = webView.Filters.GetFirst(); item; item = webView.Filters.GetNext())
    {
        auto& filter = static_cast<CKvWebView20Filter&>(*item);
        filters.push_back({filter.Index, filter.Name.GetText(), filter.Results.GetCount()});
    }
    return filters;
}

// Column 0 of each row of the filter list, from top to bottom.
std::vector<std::string> RowNames(const CUiDrivenDialog& dialog)
{
    std::vector<std::string> names;
    for (int row = 0; row < dialog.GetRowCount(IDC_FILTER_LIST); ++row)
        names.push_back(dialog.GetRowText(IDC_FILTER_LIST, row, 0));
    return names;
}

// Names the filter in the filter dialog and confirms it.
CDialogScript::Step NameFilter(const char* name)
{
    // A step for the filter dialog. The name is captured as a pointer, so it must outlive the
    // step, as the string literals the tests pass do.
    return [name](CUiDrivenDialog& running)
    {
        running.SetText(IDC_FILTER_NAME, name);
        // Enter confirms the filter dialog, which adds or changes the row in the Web View dialog.
        running.PressEnter();
    };
}

// Runs CDlgWebViewProps directly on a CKvWebView20 built by the test, with the fixture's sorted
// folders as the choices.
class WebViewDialogTest : public DialogTest
{
protected:
    // Runs the dialog on webView; on OK the result is copied back as the main dialog does.
    int Run(CKvWebView20& webView, int isNew, const char* baseUrl, const std::vector<LONG>& used,
            LONG engineRefreshSecs = KV_MIN_REFRESH_SECS)
    {
        // Ids of folders that other Web Views use; choosing one of them is refused.
        CVhcListNum usedFolders;
        for (LONG id : used)
            usedFolders.Add(id, 0);
        // With isNew 1 the folder can be chosen; with 0 the existing folder is shown and the box
        // is disabled. The dialog edits its own copy of webView.
        CDlgWebViewProps dialog(nullptr, nullptr, GetFolders(), webView, isNew, baseUrl,
                                usedFolders, engineRefreshSecs);
        const int result = dialog.DoModal();
        // Only OK copies the result back, as the main dialog does, so after Cancel the tests see
        // the caller's view unchanged.
        if (result == IDOK)
            webView.CopyFrom(dialog.GetWebView());
        return result;
    }
};
} // namespace

// A new view has no folder, so only the folder box is enabled. Neither OK nor Enter can end the
// dialog until a folder is chosen.
TEST_F(WebViewDialogTest, ANewWebViewStartsWithNothingChosenAndMostControlsDisabled)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  EXPECT_EQ(running.GetCaption(), "Varnholt Kestravue Web View Properties");
                  EXPECT_EQ(running.GetText(IDC_CLIENT_REFRESH), "10");
                  EXPECT_TRUE(running.IsChecked(IDC_WEBVIEW_ENABLED));
                  EXPECT_TRUE(running.IsChecked(IDC_SHOW_IN_INDEX));
                  EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), kSelectFolder);
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_URL), "");
                  EXPECT_EQ(running.GetRowCount(IDC_FILTER_LIST), 0);
                  // There are six entries: <Select Folder...> first, then the fixture's folders
                  // sorted by path, so Disk\Logs (31) comes before Network (5). The check Disk
                  // itself is not offered.
                  ASSERT_EQ(running.GetComboCount(IDC_FOLDER_COMBO), int(kChoices.size()));
                  for (int i = 0; i < int(kChoices.size()); ++i)
                      EXPECT_EQ(running.GetComboText(IDC_FOLDER_COMBO, i), kChoices[i]) << i;
                  EXPECT_EQ(running.GetColumnHeading(IDC_FILTER_LIST, 0), "Name");
                  EXPECT_EQ(running.GetColumnWidth(IDC_FILTER_LIST, 0), 180);
                  EXPECT_EQ(running.GetColumnHeading(IDC_FILTER_LIST, 1), "Check Types");
                  EXPECT_EQ(running.GetColumnWidth(IDC_FILTER_LIST, 1), 220);
                  EXPECT_EQ(running.GetColumnHeading(IDC_FILTER_LIST, 2), "Results");
                  EXPECT_EQ(running.GetColumnWidth(IDC_FILTER_LIST, 2), 224);

                  EXPECT_TRUE(running.IsEnabled(IDC_FOLDER_COMBO));
                  for (int id :
                       {IDC_WEBVIEW_NAME, IDC_WEBVIEW_ENABLED, IDC_FILTER_LIST, IDC_ADD_FILTER,
                        IDC_REMOVE_FILTERS, IDC_CONFIGURE_FILTER, IDC_MOVE_UP, IDC_MOVE_DOWN,
                        IDC_SHOW_IN_INDEX, IDC_CLIENT_REFRESH, IDOK})
                      EXPECT_FALSE(running.IsEnabled(id)) << id;
                  // Enter cannot confirm a Web View without a folder.
                  running.PressEnter();
                  EXPECT_FALSE(running.IsEnded());
                  // Escape ends the dialog with IDCANCEL, which Run returns.
                  running.PressEscape();
              });
    EXPECT_EQ(Run(webView, 1, kWebsite, {}), IDCANCEL);
}

// Choosing a folder fills the name as the folder name plus " View" and the URL as base, id and
// slash. It also adds the two default filters, All and Failed, selects row 0 and focuses the list.
TEST_F(WebViewDialogTest, ChoosingAFolderFillsNameUrlAndTheTwoDefaultFilters)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[12] Root\\Servers");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Servers View");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_URL), "<website>/12/");
                  ASSERT_EQ(running.GetRowCount(IDC_FILTER_LIST), 2);
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 0, 0), "All");
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 0, 1), "All Types");
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 0, 2), "All Results");
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 0), "Failed");
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 1), "All Types");
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 2), kFailedResults);
                  // With row 0 selected, Move Up is disabled, while Move Down, Remove and
                  // Configure are enabled.
                  EXPECT_EQ(running.GetSelectedRows(IDC_FILTER_LIST), std::vector<int>{0});
                  EXPECT_EQ(running.GetFocusId(), IDC_FILTER_LIST);

                  for (int id :
                       {IDC_FOLDER_COMBO, IDC_WEBVIEW_NAME, IDC_WEBVIEW_ENABLED, IDC_FILTER_LIST,
                        IDC_ADD_FILTER, IDC_REMOVE_FILTERS, IDC_CONFIGURE_FILTER, IDC_MOVE_DOWN,
                        IDC_SHOW_IN_INDEX, IDC_CLIENT_REFRESH, IDOK})
                      EXPECT_TRUE(running.IsEnabled(id)) << id;
                  EXPECT_FALSE(running.IsEnabled(IDC_MOVE_UP));
                  running.Click(IDOK);
              });
    // Folder 5 being used does not affect choosing 12.
    ASSERT_EQ(Run(webView, 1, kWebsite, {5}), IDOK);
    EXPECT_EQ(webView.FolderId, 12);
    EXPECT_STREQ(webView.Name, "Servers View");
    EXPECT_EQ(webView.Enabled, 1);
    EXPECT_EQ(webView.ShowInIndex, 1);
    EXPECT_EQ(webView.ClientRefreshSecs, 10);
    // Both default filters come with index 0; OK numbers them by row.
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "All", 0}, {1, "Failed", 4}}));
    // GetFirst resets the list's cursor, so GetNext returns the second filter, Failed.
    webView.Filters.GetFirst();
    auto* failed = static_cast<CKvWebView20Filter*>(webView.Filters.GetNext());
    ASSERT_NE(failed, nullptr);
    // Failed keeps all four of its results.
    for (LONG result : {2, 3, 6, 7})
        EXPECT_TRUE(failed->Results.Contains(result)) << result;
}

// Each refused choice raises a box, and the box shows the choice made before it: first nothing,
// then Network. Folder 14 is used as well but never chosen.
TEST_F(WebViewDialogTest, AUsedFolderIsRefusedAndThePreviousChoiceComesBack)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    const std::string usedMessage =
        "This Folder is already used in another web view. A Folder can only be used once.";
    CUiMessageBoxScript boxes;
    boxes.Expect(usedMessage, kRefusal, IDOK).Expect(usedMessage, kRefusal, IDOK);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[12] Root\\Servers");
                  // There was no earlier choice, so <Select Folder...> comes back and the name
                  // stays empty.
                  EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), kSelectFolder);
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "");
                  EXPECT_FALSE(running.IsEnabled(IDOK));

                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Network View");
                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[12] Root\\Servers");
                  EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), "[5] Root\\Network");
                  // Entry 3 of kChoices is [5] Root\Network.
                  EXPECT_EQ(running.GetComboSelection(IDC_FOLDER_COMBO), 3);
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Network View");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_URL), "<website>/5/");
                  running.Click(IDOK);
              });
    ASSERT_EQ(Run(webView, 1, kWebsite, {12, 14}), IDOK);
    EXPECT_EQ(webView.FolderId, 5);
    // One box for each refused choice.
    EXPECT_EQ(boxes.GetLog().size(), 2u);
}

// Choosing entry 0 is refused with "Invalid selection.". Root stays chosen with its name, so OK
// stays enabled.
TEST_F(WebViewDialogTest, TheSelectFolderChoiceIsRefused)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CUiMessageBoxScript boxes;
    boxes.Expect("Invalid selection.", kRefusal, IDOK);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[1] Root");
                  running.ChooseComboItem(IDC_FOLDER_COMBO, 0);
                  EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), "[1] Root");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Root View");
                  EXPECT_TRUE(running.IsEnabled(IDOK));
                  running.Click(IDOK);
              });
    // The base URL has a trailing space; only the folder id is checked here.
    ASSERT_EQ(Run(webView, 1, "http://kv.example/web ", {}), IDOK);
    EXPECT_EQ(webView.FolderId, 1);
}

// Text typed into the folder box after a choice is never silently dropped: it names an entry
// (ignoring case) and counts as that choice, or OK refuses it with a message and shows the
// choice again.
TEST_F(WebViewDialogTest, TypedFolderTextIsTakenAsItsEntryOrRefused)
{
    const std::string used =
        "This Folder is already used in another web view. A Folder can only be used once.";
    // Each case types over a chosen Network folder. savedFolder is what OK finally stores.
    struct
    {
        const char* label;
        const char* typed;
        std::string message; // empty: none
        bool endsOnFirstOk;
        const char* shown; // the box after the first OK
        const char* name;  // the name field after the first OK
        LONG savedFolder;
    } cases[] = {
        {"the choice in other case", "[5] root\\NETWORK", "", true, "[5] Root\\Network",
         "Network View", 5},
        {"another entry", " [14] root\\servers\\mail", "", false, "[14] Root\\Servers\\Mail",
         "Mail View", 14},
        {"no entry", "[99] Nowhere",
         "The Folder \"[99] Nowhere\" is not in the list. Please select a Folder from the list.",
         false, "[5] Root\\Network", "Network View", 5},
        {"a used folder", "[12] Root\\Servers", used, false, "[5] Root\\Network", "Network View",
         5},
    };
    // Each case builds its own view, box script and dialog script, so their destructors check the
    // boxes and dialog runs of that case alone.
    for (const auto& c : cases)
    {
        // Labels any failure with the case it came from.
        SCOPED_TRACE(c.label);
        CKvWebView20 webView;
        MakeNewWebView(webView);
        CUiMessageBoxScript boxes;
        if (!c.message.empty())
            boxes.Expect(c.message, kRefusal, IDOK);
        CDialogScript script;
        script.On(IDD_WEBVIEW_PROPS,
                  [&](CUiDrivenDialog& running)
                  {
                      // Network (5) is where every case starts. Folder 12 is passed as used, for
                      // the fourth case.
                      running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                      // Typing replaces the box's text without choosing an entry; the text is
                      // matched only when OK is clicked.
                      running.SetText(IDC_FOLDER_COMBO, c.typed);
                      running.Click(IDOK);
                      // The first case names the chosen entry in another case, so OK accepts it
                      // and the dialog ends.
                      if (c.endsOnFirstOk)
                          return;
                      // In every other case the dialog stays open. A different entry becomes the
                      // new choice and refills the name: Mail View is matched despite the leading
                      // space and the case. No entry, or a used one, is refused and Network comes
                      // back.
                      ASSERT_FALSE(running.IsEnded());
                      EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), c.shown);
                      EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), c.name);
                      if (!c.message.empty())
                      {
                          // After a box, the focus is back in the folder box.
                          EXPECT_EQ(running.GetFocusId(), IDC_FOLDER_COMBO);
                      }
                      // The second OK ends the dialog with whatever the box now holds.
                      running.Click(IDOK);
                  });
        ASSERT_EQ(Run(webView, 1, kWebsite, {12}), IDOK);
        EXPECT_EQ(webView.FolderId, c.savedFolder);
        // A box is expected only for the refused cases.
        EXPECT_EQ(boxes.GetLog().size(), c.message.empty() ? 0u : 1u);
    }
}

// A new folder discards what was entered for the old one: the typed name and the added filter
// Mine, leaving only the two defaults.
TEST_F(WebViewDialogTest, ChoosingAnotherFolderReplacesTheNameAndTheFilters)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CDialogScript script;
    script
        .On(IDD_WEBVIEW_PROPS,
            [](CUiDrivenDialog& running)
            {
                running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                // Add Filter runs the filter dialog, which NameFilter("Mine") below answers. The
                // new row is appended after the defaults.
                running.Click(IDC_ADD_FILTER);
                running.SetText(IDC_WEBVIEW_NAME, "My view");
                EXPECT_EQ(RowNames(running), (std::vector<std::string>{"All", "Failed", "Mine"}));
                running.ChooseComboItem(IDC_FOLDER_COMBO, "[14] Root\\Servers\\Mail");
                EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Mail View");
                EXPECT_EQ(RowNames(running), (std::vector<std::string>{"All", "Failed"}));
                // The leading space of the base URL is dropped, and its trailing slash is not
                // doubled.
                EXPECT_EQ(running.GetText(IDC_WEBVIEW_URL), "http://kv.example/web/14/");
                running.Click(IDOK);
            })
        .On(IDD_FILTER_PROPS, NameFilter("Mine"));
    ASSERT_EQ(Run(webView, 1, " http://kv.example/web/", {}), IDOK);
    EXPECT_EQ(webView.FolderId, 14);
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "All", 0}, {1, "Failed", 4}}));
}

// A name made only of blanks counts as missing. After Remove empties the list, OK refuses because
// no filter is left. Escape then leaves the caller's view with no folder and no filters.
TEST_F(WebViewDialogTest, OkIsRefusedWithoutNameOrFilter)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CUiMessageBoxScript boxes;
    boxes.Expect("Required field: Name.", kRefusal, IDOK)
        .Expect(kQuestion, MB_YESNO | MB_ICONQUESTION, IDYES)
        .Expect("You must define at least one Filter.", kRefusal, IDOK);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                  running.SetText(IDC_WEBVIEW_NAME, " \t ");
                  running.Click(IDOK);
                  ASSERT_FALSE(running.IsEnded());
                  running.SetText(IDC_WEBVIEW_NAME, "Net");
                  running.SelectRows(IDC_FILTER_LIST, {0, 1});
                  // One question covers both selected rows, answered Yes.
                  running.Click(IDC_REMOVE_FILTERS);
                  EXPECT_EQ(running.GetRowCount(IDC_FILTER_LIST), 0);
                  running.Click(IDOK);
                  ASSERT_FALSE(running.IsEnded());
                  running.PressEscape();
              });
    EXPECT_EQ(Run(webView, 1, kWebsite, {}), IDCANCEL);
    EXPECT_EQ(webView.FolderId, 0);
    EXPECT_EQ(webView.Filters.GetCount(), 0);
}

// For an existing view (isNew 0), the folder is shown but cannot be changed. The name is kept
// exactly as typed and a typed 3 is raised to 5. AuxText1 survives and OK empties AuxText2.
TEST_F(WebViewDialogTest, AnExistingWebViewKeepsItsFolderAndStoresWhatWasEntered)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  EXPECT_FALSE(running.IsEnabled(IDC_FOLDER_COMBO));
                  EXPECT_EQ(running.GetText(IDC_FOLDER_COMBO), "[12] Root\\Servers");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_URL), "http://kv.example/web/12/");
                  EXPECT_EQ(running.GetText(IDC_WEBVIEW_NAME), "Servers");
                  // A stored interval below 5 is shown as 10.
                  EXPECT_EQ(running.GetText(IDC_CLIENT_REFRESH), "10");
                  EXPECT_FALSE(running.IsChecked(IDC_SHOW_IN_INDEX));
                  EXPECT_EQ(RowNames(running), (std::vector<std::string>{"All", "Failed"}));
                  running.SetText(IDC_WEBVIEW_NAME, "Servers ");
                  running.SetText(IDC_CLIENT_REFRESH, "3");
                  running.Click(IDOK);
              });
    // The base URL has no trailing slash; one is added before the id.
    ASSERT_EQ(Run(webView, 0, "http://kv.example/web", {5}), IDOK);
    EXPECT_EQ(webView.FolderId, 12);
    EXPECT_STREQ(webView.Name, "Servers ");
    EXPECT_EQ(webView.ClientRefreshSecs, 5);
    EXPECT_EQ(webView.ShowInIndex, 0);
    EXPECT_STREQ(webView.AuxText1, "first aux");
    EXPECT_STREQ(webView.AuxText2, "");
}

TEST_F(WebViewDialogTest, ClientRefreshTakesUnsignedWholeNumbers)
{
    struct Case
    {
        const char* typed;
        LONG stored; // -1: refused
    };
    // Whole numbers, with blanks around them allowed, are taken and raised to at least 5. Anything
    // else is refused: letters, a sign, a fraction, an empty field, and 4294967296, one more than
    // the largest 32-bit unsigned value.
    const Case cases[] = {
        {"30", 30},  {" 60 ", 60}, {"0", 5},    {"4", 5}, {"5", 5},
        {"abc", -1}, {"-3", -1},   {"1.5", -1}, {"", -1}, {"4294967296", -1},
    };
    for (const Case& test : cases)
    {
        CKvWebView20 webView;
        MakeServersWebView(webView);
        CUiMessageBoxScript boxes;
        // Refused cases expect the message box exactly once.
        if (test.stored < 0)
            boxes.Expect("Please enter a positive integer.", kRefusal, IDOK);
        CDialogScript script;
        script.On(IDD_WEBVIEW_PROPS,
                  [&](CUiDrivenDialog& running)
                  {
                      running.SetText(IDC_CLIENT_REFRESH, test.typed);
                      running.Click(IDOK);
                      // A refused value keeps the dialog open, and Escape ends it so Run returns
                      // IDCANCEL.
                      if (!running.IsEnded())
                          running.PressEscape();
                  });
        const int result = Run(webView, 0, kWebsite, {});
        EXPECT_EQ(result, test.stored < 0 ? IDCANCEL : IDOK) << test.typed;
        // Refused cases leave the caller's 3 and second aux text. Accepted ones store the value
        // and empty AuxText2.
        EXPECT_EQ(webView.ClientRefreshSecs, test.stored < 0 ? 3 : test.stored) << test.typed;
        EXPECT_STREQ(webView.AuxText2, test.stored < 0 ? "second aux" : "") << test.typed;
    }
}

// Any read of the controls refuses the number; the field then shows the last value taken.
TEST_F(WebViewDialogTest, ARefusedRefreshIsReportedOnceWhenARowIsClicked)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CUiMessageBoxScript boxes;
    // The one box comes from selecting the row, before OK is clicked.
    boxes.Expect("Please enter a positive integer.", kRefusal, IDOK);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.SetText(IDC_CLIENT_REFRESH, "ten");
                  // Selecting a row reads the controls, so "ten" is refused and the field shows
                  // 10, the value shown since the start. OK then stores 10.
                  running.SelectRows(IDC_FILTER_LIST, {1});
                  EXPECT_EQ(running.GetText(IDC_CLIENT_REFRESH), "10");
                  // Row 1 is selected, so it can move up.
                  EXPECT_TRUE(running.IsEnabled(IDC_MOVE_UP));
                  running.Click(IDOK);
              });
    ASSERT_EQ(Run(webView, 0, kWebsite, {}), IDOK);
    EXPECT_EQ(webView.ClientRefreshSecs, 10);
}

// Unchecking Enabled disables every other control except OK. OK stores Enabled 0 and empties
// AuxText2.
TEST_F(WebViewDialogTest, SwitchingEnabledOffLeavesOnlyEnabledAndOk)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.Click(IDC_WEBVIEW_ENABLED);
                  EXPECT_FALSE(running.IsChecked(IDC_WEBVIEW_ENABLED));
                  for (int id : {IDC_FOLDER_COMBO, IDC_WEBVIEW_NAME, IDC_FILTER_LIST,
                                 IDC_ADD_FILTER, IDC_REMOVE_FILTERS, IDC_CONFIGURE_FILTER,
                                 IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_SHOW_IN_INDEX, IDC_CLIENT_REFRESH})
                      EXPECT_FALSE(running.IsEnabled(id)) << id;
                  EXPECT_TRUE(running.IsEnabled(IDC_WEBVIEW_ENABLED));
                  EXPECT_TRUE(running.IsEnabled(IDOK));
                  running.Click(IDOK);
              });
    ASSERT_EQ(Run(webView, 0, kWebsite, {}), IDOK);
    EXPECT_EQ(webView.Enabled, 0);
    EXPECT_STREQ(webView.AuxText2, "");
}

// On OK, indexes 5, 7 and 9 are replaced by row positions in whatever order the moves leave.
TEST_F(WebViewDialogTest, FiltersAreNumberedByRowAfterMovesAndOk)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    webView.Filters.RemoveAll();
    AddFilter(webView, 5, "A");
    AddFilter(webView, 7, "B", {1});
    AddFilter(webView, 9, "C", {2, 3});
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  // The last row can move up but not down.
                  running.SelectRows(IDC_FILTER_LIST, {2});
                  EXPECT_TRUE(running.IsEnabled(IDC_MOVE_UP));
                  EXPECT_FALSE(running.IsEnabled(IDC_MOVE_DOWN));
                  running.Click(IDC_MOVE_UP);
                  EXPECT_EQ(RowNames(running), (std::vector<std::string>{"A", "C", "B"}));
                  EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 2), "Error, Failure");
                  // The selection moves with the row.
                  EXPECT_EQ(running.GetSelectedRows(IDC_FILTER_LIST), std::vector<int>{1});
                  running.Click(IDC_MOVE_UP);
                  EXPECT_EQ(RowNames(running), (std::vector<std::string>{"C", "A", "B"}));
                  EXPECT_FALSE(running.IsEnabled(IDC_MOVE_UP));
                  running.Click(IDC_MOVE_DOWN);
                  EXPECT_EQ(RowNames(running), (std::vector<std::string>{"A", "C", "B"}));
                  // With two rows selected, Move and Configure are disabled, while Remove stays
                  // enabled.
                  running.SelectRows(IDC_FILTER_LIST, {0, 1});
                  EXPECT_FALSE(running.IsEnabled(IDC_MOVE_UP));
                  EXPECT_FALSE(running.IsEnabled(IDC_MOVE_DOWN));
                  EXPECT_FALSE(running.IsEnabled(IDC_CONFIGURE_FILTER));
                  EXPECT_TRUE(running.IsEnabled(IDC_REMOVE_FILTERS));
                  running.Click(IDOK);
              });
    ASSERT_EQ(Run(webView, 0, kWebsite, {}), IDOK);
    // The moves leave the order A, C, B, indexed 0 to 2; C keeps its 2 results.
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "A", 0}, {1, "C", 2}, {2, "B", 1}}));
}

// After All is removed, Failed is numbered 0 and the two new filters follow in the order they were
// added. Names that differ only in case are both kept.
TEST_F(WebViewDialogTest, FiltersAddedAfterARemovalAreNumberedByRow)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CUiMessageBoxScript boxes;
    // One question, for the single click of Remove.
    boxes.Expect(kQuestion, MB_YESNO | MB_ICONQUESTION, IDYES);
    CDialogScript script;
    script
        .On(IDD_WEBVIEW_PROPS,
            [](CUiDrivenDialog& running)
            {
                running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                running.Click(IDC_ADD_FILTER);
                running.SelectRows(IDC_FILTER_LIST, {0});
                running.Click(IDC_REMOVE_FILTERS);
                running.Click(IDC_ADD_FILTER);
                EXPECT_EQ(RowNames(running), (std::vector<std::string>{"Failed", "Slow", "slow"}));
                running.Click(IDOK);
            })
        .On(IDD_FILTER_PROPS,
            [](CUiDrivenDialog& running)
            {
                // The filter dialog names the Web View and its folder id.
                EXPECT_EQ(running.GetText(IDC_FILTER_WEBVIEW), "Network View (based on Folder #5)");
                // A new filter starts with this name, which NameFilter replaces.
                EXPECT_EQ(running.GetText(IDC_FILTER_NAME), "<New Filter Name>");
                NameFilter("Slow")(running);
            })
        .On(IDD_FILTER_PROPS, NameFilter("slow"));
    ASSERT_EQ(Run(webView, 1, kWebsite, {}), IDOK);
    EXPECT_EQ(Filters(webView),
              (std::vector<SFilterSeen>{{0, "Failed", 4}, {1, "Slow", 0}, {2, "slow", 0}}));
}

// Both default filters start with index 0: renaming one to the other's name (ignoring case)
// must not lose it when OK takes the rows.
TEST_F(WebViewDialogTest, FiltersWithTheSameOldIndexAndNameAreAllKept)
{
    CKvWebView20 webView;
    MakeNewWebView(webView);
    CDialogScript script;
    script
        .On(IDD_WEBVIEW_PROPS,
            [](CUiDrivenDialog& running)
            {
                running.ChooseComboItem(IDC_FOLDER_COMBO, "[5] Root\\Network");
                // Configuring Failed (row 1) renames it ALL; its four results stay.
                running.SelectRows(IDC_FILTER_LIST, {1});
                running.Click(IDC_CONFIGURE_FILTER);
                EXPECT_EQ(RowNames(running), (std::vector<std::string>{"All", "ALL"}));
                running.Click(IDOK);
            })
        .On(IDD_FILTER_PROPS, NameFilter("ALL"));
    ASSERT_EQ(Run(webView, 1, kWebsite, {}), IDOK);
    // Both filters are kept and numbered by row; the renamed one still has 4 results.
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "All", 0}, {1, "ALL", 4}}));
}

// One click of Remove asks once for all selected rows. No keeps all three rows; Yes removes both,
// leaving Failed with no selection, so Remove is disabled.
TEST_F(WebViewDialogTest, RemoveAsksOnceAndNoKeepsTheRows)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    // A third filter, so that selecting rows 0 and 2 skips a row.
    AddFilter(webView, 2, "Third");
    CUiMessageBoxScript boxes;
    boxes.Expect(kQuestion, MB_YESNO | MB_ICONQUESTION, IDNO)
        .Expect(kQuestion, MB_YESNO | MB_ICONQUESTION, IDYES);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.SelectRows(IDC_FILTER_LIST, {0, 2});
                  running.Click(IDC_REMOVE_FILTERS);
                  EXPECT_EQ(running.GetRowCount(IDC_FILTER_LIST), 3);
                  running.Click(IDC_REMOVE_FILTERS);
                  EXPECT_EQ(RowNames(running), std::vector<std::string>{"Failed"});
                  EXPECT_TRUE(running.GetSelectedRows(IDC_FILTER_LIST).empty());
                  EXPECT_FALSE(running.IsEnabled(IDC_REMOVE_FILTERS));
                  running.Click(IDOK);
              });
    ASSERT_EQ(Run(webView, 0, kWebsite, {}), IDOK);
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "Failed", 4}}));
}

// The filter dialog changes the row only when it ends with OK. The first run is cancelled; the
// second trims the name and selects every result.
TEST_F(WebViewDialogTest, ConfigureFilterEditsTheSelectedRowOnlyOnOk)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CDialogScript script;
    script
        .On(IDD_WEBVIEW_PROPS,
            [](CUiDrivenDialog& running)
            {
                running.SelectRows(IDC_FILTER_LIST, {1});
                running.Click(IDC_CONFIGURE_FILTER); // cancelled
                EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 0), "Failed");
                // Row 1 is selected again before the second run.
                running.SelectRows(IDC_FILTER_LIST, {1});
                running.Click(IDC_CONFIGURE_FILTER);
                EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 0), "Broken");
                // Selecting every result shows All Results and stores no results, a count of 0.
                EXPECT_EQ(running.GetRowText(IDC_FILTER_LIST, 1, 2), "All Results");
                // The test expects row 0 to be selected after the edit.
                EXPECT_EQ(running.GetSelectedRows(IDC_FILTER_LIST), std::vector<int>{0});
                running.Click(IDOK);
            })
        .On(IDD_FILTER_PROPS,
            [](CUiDrivenDialog& running)
            {
                running.SetText(IDC_FILTER_NAME, "Broken");
                running.PressEscape();
            })
        .On(IDD_FILTER_PROPS,
            [](CUiDrivenDialog& running)
            {
                EXPECT_EQ(running.GetText(IDC_FILTER_WEBVIEW), "Servers (based on Folder #12)");
                EXPECT_EQ(running.GetText(IDC_FILTER_NAME), "Failed");
                // Blanks around the filter name are trimmed, unlike blanks in the Web View name.
                running.SetText(IDC_FILTER_NAME, " Broken ");
                // Opens the results dialog, answered by the IDD_SELECT_RESULTS step below, before
                // OK is clicked here.
                running.Click(IDC_SELECT_RESULTS);
                running.Click(IDOK);
            })
        .On(IDD_SELECT_RESULTS,
            [](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_ALL);
                running.PressEnter();
            });
    ASSERT_EQ(Run(webView, 0, kWebsite, {}), IDOK);
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "All", 0}, {1, "Broken", 0}}));
}

// Because the dialog edits its own copy, Escape drops every change: the new name and refresh, the
// removed filter, Enabled switched off, and the emptying of AuxText2.
TEST_F(WebViewDialogTest, CancelLeavesTheCallersWebViewAsItWas)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CUiMessageBoxScript boxes;
    boxes.Expect(kQuestion, MB_YESNO | MB_ICONQUESTION, IDYES);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  running.SetText(IDC_WEBVIEW_NAME, "Changed");
                  running.SetText(IDC_CLIENT_REFRESH, "99");
                  running.SelectRows(IDC_FILTER_LIST, {0});
                  running.Click(IDC_REMOVE_FILTERS);
                  running.Click(IDC_WEBVIEW_ENABLED);
                  running.PressEscape();
              });
    EXPECT_EQ(Run(webView, 0, kWebsite, {}), IDCANCEL);
    EXPECT_STREQ(webView.Name, "Servers");
    EXPECT_EQ(webView.Enabled, 1);
    EXPECT_EQ(webView.ClientRefreshSecs, 3);
    EXPECT_STREQ(webView.AuxText2, "second aux");
    EXPECT_EQ(Filters(webView), (std::vector<SFilterSeen>{{0, "All", 0}, {1, "Failed", 4}}));
}

// Each help link's tool tip is the manual path under the ProgFilesFolder of the fixture's registry
// hive, plus the link's anchor. Each link also shows the link cursor.
TEST_F(WebViewDialogTest, HelpLinksOpenTheManualAtTheirAnchors)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [this](CUiDrivenDialog& running)
              {
                  EXPECT_EQ(running.GetToolTip(IDC_HELP_WEBACCESS), HelpPath("#Web_Access"));
                  EXPECT_EQ(running.GetToolTip(IDC_HELP_WEBVIEWS),
                            HelpPath("#Web_Access_Web_Views"));
                  EXPECT_EQ(running.GetToolTip(IDC_HELP_CLIENT_REFRESH),
                            HelpPath("#Web_Access_Web_View_Refresh_Rate"));
                  // Checks that the path comes from the fixture's program folder.
                  EXPECT_NE(HelpPath("#Web_Access").find("kestravue"), std::string::npos);
                  for (int id : {IDC_HELP_WEBACCESS, IDC_HELP_WEBVIEWS, IDC_HELP_CLIENT_REFRESH})
                      EXPECT_TRUE(running.HasLinkCursor(id)) << id;
                  running.PressEscape();
              });
    EXPECT_EQ(Run(webView, 0, kWebsite, {}), IDCANCEL);
}

// The hint under the refresh field comes and goes as the refresh crosses the engine's update
// (60 seconds here), counting a refresh below the minimum as the minimum that OK keeps; it never
// stops OK.
TEST_F(WebViewDialogTest, TheRefreshHintFollowsTheValueAcrossTheEnginesUpdate)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    // 30 is below the engine update of 60, so the hint shows from the start.
    webView.ClientRefreshSecs = 30;
    const std::string hint =
        "Browsers will reload more often than the data changes (every 60 seconds).";
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [&](CUiDrivenDialog& running)
              {
                  EXPECT_TRUE(running.IsVisible(IDC_REFRESH_HINT)) << "30 at the start";
                  EXPECT_EQ(running.GetText(IDC_REFRESH_HINT), hint);
                  // 60 and " 61 " are not below the update, so the hint hides. "3" counts as 5 and
                  // shows it. An empty or non-numeric text hides it, and 600 does too. 45 shows it
                  // and is the value left for OK.
                  const struct
                  {
                      const char* typed;
                      bool shown;
                  } steps[] = {{"60", false}, {"59", true},  {" 61 ", false}, {"3", true},
                               {"", false},   {"6x", false}, {"600", false},  {"45", true}};
                  for (const auto& step : steps)
                  {
                      running.SetText(IDC_CLIENT_REFRESH, step.typed);
                      // IsVisible gives a BOOL, so it is compared with TRUE and FALSE.
                      EXPECT_EQ(running.IsVisible(IDC_REFRESH_HINT), step.shown ? TRUE : FALSE)
                          << "'" << step.typed << "'";
                      EXPECT_EQ(running.GetText(IDC_REFRESH_HINT), step.shown ? hint : "")
                          << step.typed;
                  }
                  running.Click(IDOK);
              });
    // The last argument is the engine update of 60 seconds.
    ASSERT_EQ(Run(webView, 0, kWebsite, {}, 60), IDOK);
    // OK took 45 even though the hint was showing.
    EXPECT_EQ(webView.ClientRefreshSecs, 45);
}

// With the engine at KV_MIN_REFRESH_SECS, a value raised to the minimum is never below the update,
// so the hint never shows, even for 1.
TEST_F(WebViewDialogTest, NoRefreshHintWhenTheEngineUpdatesAtTheMinimum)
{
    CKvWebView20 webView;
    MakeServersWebView(webView);
    CDialogScript script;
    script.On(IDD_WEBVIEW_PROPS,
              [](CUiDrivenDialog& running)
              {
                  for (const char* typed : {"10", "5", "1"})
                  {
                      running.SetText(IDC_CLIENT_REFRESH, typed);
                      EXPECT_FALSE(running.IsVisible(IDC_REFRESH_HINT)) << typed;
                  }
                  running.PressEscape();
              });
    EXPECT_EQ(Run(webView, 0, kWebsite, {}), IDCANCEL);
}
