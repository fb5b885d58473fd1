// The filter dialog and the summary texts it shows: the Web View line, names refused and
// accepted, the selection dialogs it opens and what it hands back.
#include "DlgWebViewPropsFixture.h"

#include "store/KvWebView20Filter.h"
#include "webaccess/DlgFilterProps.h"

namespace
{
// Adds each number in the order given, with 0 as the second argument to Add.
void Fill(CVhcListNum& set, const std::vector<LONG>& numbers)
{
    for (LONG number : numbers)
        set.Add(number, 0);
}

// The "Failed" filter that a new Web View gets.
void MakeFailedFilter(CKvWebView20Filter& filter)
{
    // Index 1 and four results. CheckTypes is left empty, which the dialog shows as "All Types".
    filter.Index = 1;
    filter.Name = "Failed";
    Fill(filter.Results, {2, 3, 6, 7});
}

using FilterDialogTest = DialogTest;
} // namespace

// An empty set reads as "All Results" or "All Types" whatever maxNames is. Otherwise at most
// maxNames names are listed, and the cases expect ", ..." once the count reaches maxNames, not
// only when it passes it. For example, {1} with maxNames 1 gives "Success, ...", while {2, 3} with
// 3 has no dots.
TEST_F(FilterDialogTest, SummariesNameAtMostMaxNamesEntries)
{
    struct Case
    {
        std::vector<LONG> numbers;
        LONG maxNames;
        const char* results;
        const char* checkTypes;
    };
    // The same numbers are read once as results and once as check types. Result numbers without a
    // name give "n/a", and check-type numbers without a name give "Unknown"; e.g. 350 is "n/a" as
    // a result but "VMware ESXi" as a check type.
    const Case cases[] = {
        {{}, 3, "All Results", "All Types"},
        {{1}, 1, "Success, ...", "Unknown, ..."},
        {{2, 3}, 3, "Error, Failure", "Unknown, Unknown"},
        {{2, 3, 6}, 3, "Error, Failure, Error by Dependee, ...", "Unknown, Unknown, Unknown, ..."},
        {{2, 3, 6, 7},
         3,
         "Error, Failure, Error by Dependee, ...",
         "Unknown, Unknown, Unknown, ..."},
        {{2, 3, 6, 7},
         4,
         "Error, Failure, Error by Dependee, Failure by Dependee, ...",
         "Unknown, Unknown, Unknown, Unknown, ..."},
        {{2, 3, 6, 7},
         999,
         "Error, Failure, Error by Dependee, Failure by Dependee",
         "Unknown, Unknown, Unknown, Unknown"},
        {{0, 9, -1}, 999, "n/a, n/a, n/a", "Unknown, Unknown, Unknown"},
        {{350, 999, 140},
         999,
         "n/a, n/a, n/a",
         "VMware ESXi, Aggregate (combine multiple checks), Folder"},
    };
    for (const Case& test : cases)
    {
        CVhcListNum numbers;
        Fill(numbers, test.numbers);
        CVhcString text;
        // The returned string is what is compared, and the case's expected text is printed on
        // failure.
        EXPECT_STREQ(m_app.SummarizeResults(numbers, test.maxNames, text), test.results)
            << test.results;
        EXPECT_STREQ(m_app.SummarizeCheckTypes(numbers, test.maxNames, text), test.checkTypes)
            << test.checkTypes;
    }
}

TEST_F(FilterDialogTest, StartShowsTheWebViewLineNameAndSummariesOfThreeNames)
{
    CKvWebView20Filter filter;
    MakeFailedFilter(filter);
    // The Web View line is built from the name and the folder number passed here: "Servers View"
    // and 12 give "Servers View (based on Folder #12)".
    CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
    CDialogScript script;
    script.On(IDD_FILTER_PROPS,
              [&](CUiDrivenDialog& running)
              {
                  EXPECT_EQ(running.GetCaption(), "Filter Properties");
                  EXPECT_EQ(running.GetText(IDC_FILTER_WEBVIEW),
                            "Servers View (based on Folder #12)");
                  EXPECT_EQ(running.GetText(IDC_FILTER_NAME), "Failed");
                  EXPECT_EQ(running.GetText(IDC_RESULTS_SUMMARY),
                            "Error, Failure, Error by Dependee, ...");
                  EXPECT_EQ(running.GetText(IDC_CHECKTYPES_SUMMARY), "All Types");
                  // The help text is a link to the manual.
                  EXPECT_EQ(running.GetToolTip(IDC_FILTER_HELP), HelpPath("#Web_Access"));
                  EXPECT_TRUE(running.HasLinkCursor(IDC_FILTER_HELP));
                  running.PressEnter();
              });
    // Confirming without changes hands back the filter's name and its four results as given.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.GetFilter().Name, "Failed");
    EXPECT_EQ(dialog.GetFilter().Results.GetCount(), 4);
}

TEST_F(FilterDialogTest, TheSameResultSelectionAgainShowsFourNames)
{
    CKvWebView20Filter filter;
    MakeFailedFilter(filter);
    CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
    CDialogScript script;
    script
        .On(IDD_FILTER_PROPS,
            [&](CUiDrivenDialog& running)
            {
                // The selection handler just presses Enter on the same four results. Yet the
                // summary now lists four names before the dots, where the start showed three.
                running.Click(IDC_SELECT_RESULTS);
                EXPECT_EQ(running.GetText(IDC_RESULTS_SUMMARY),
                          "Error, Failure, Error by Dependee, Failure by Dependee, ...");
                running.Click(IDC_SELECT_CHECKTYPES);
                // The two checked rows are summarised in row order: row 13 first, then row 47.
                EXPECT_EQ(running.GetText(IDC_CHECKTYPES_SUMMARY), "Ping (ICMP), Disk Space");
                // Enter would press the focused "&Select..." button again.
                running.Click(IDOK);
            })
        .On(IDD_SELECT_RESULTS, [](CUiDrivenDialog& running) { running.PressEnter(); })
        .On(IDD_SELECT_CHECKTYPES,
            [](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_ONLY);
                running.ToggleRowCheck(IDC_SELECT_LIST, 13); // Ping (ICMP)
                running.ToggleRowCheck(IDC_SELECT_LIST, 47); // Disk Space
                running.PressEnter();
            });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const CKvWebView20Filter& result = dialog.GetFilter();
    EXPECT_EQ(result.Results.GetCount(), 4);
    EXPECT_EQ(result.CheckTypes.GetCount(), 2);
    // Rows 13 and 47 are handed back as check-type numbers 10 and 20.
    EXPECT_TRUE(result.CheckTypes.Contains(10));
    EXPECT_TRUE(result.CheckTypes.Contains(20));
    // The index of the filter passed in is kept through both selections.
    EXPECT_EQ(result.Index, 1);
}

TEST_F(FilterDialogTest, TheAllResultsChoiceEmptiesTheSet)
{
    CKvWebView20Filter filter;
    MakeFailedFilter(filter);
    CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
    CDialogScript script;
    script
        .On(IDD_FILTER_PROPS,
            [&](CUiDrivenDialog& running)
            {
                // Choosing All in the selection dialog makes the summary read "All Results" at
                // once.
                running.Click(IDC_SELECT_RESULTS);
                EXPECT_EQ(running.GetText(IDC_RESULTS_SUMMARY), "All Results");
                running.Click(IDOK);
            })
        .On(IDD_SELECT_RESULTS,
            [](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_ALL);
                running.PressEnter();
            });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // All is stored as an empty result set, not as a set holding every state.
    EXPECT_EQ(dialog.GetFilter().Results.GetCount(), 0);
}

TEST_F(FilterDialogTest, InvalidNamesAreRefusedAndTheDialogStaysOpen)
{
    struct Case
    {
        const char* typed;
        const char* shown; // the trimmed name in the message
    };
    const Case cases[] = {
        {"<New Filter Name>", "<New Filter Name>"},
        {"", ""},
        {"   ", ""},
        {"Disk: C", "Disk: C"},
        {"a/b", "a/b"},
        {"a\\b", "a\\b"},
        {"what?", "what?"},
        {"a*", "a*"},
        {"say \"hi\"", "say \"hi\""},
        {"A||B", "A||B"},
        {"A##B", "A##B"},
        {"Errors#", "Errors#"},
        {" \t Errors## \r\n", "Errors##"},
    };
    for (const Case& test : cases)
    {
        CKvWebView20Filter filter;
        filter.Name = "<New Filter Name>";
        CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
        CUiMessageBoxScript boxes;
        // Each case expects exactly this one message, answered with OK.
        boxes.Expect(std::string("Invalid Filter Name: '") + test.shown + "'.",
                     MB_OK | MB_ICONEXCLAMATION, IDOK);
        CDialogScript script;
        script.On(IDD_FILTER_PROPS,
                  [&](CUiDrivenDialog& running)
                  {
                      running.SetText(IDC_FILTER_NAME, test.typed);
                      running.PressEnter();
                      // After the refusal the dialog must still be open; Escape then ends it so
                      // DoModal returns IDCANCEL.
                      EXPECT_FALSE(running.IsEnded()) << test.typed;
                      running.PressEscape();
                  });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << test.typed;
        // The caller's filter keeps its name after a refused name and a cancel.
        EXPECT_STREQ(filter.Name, "<New Filter Name>");
    }
}

TEST_F(FilterDialogTest, ValidNamesAreStoredTrimmed)
{
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // Leading and trailing spaces, tabs and line breaks are trimmed, while # and parentheses
    // inside the name are kept as typed.
    const Case cases[] = {
        {"  Critical  ", "Critical"},
        {"\tDisk space\r\n", "Disk space"},
        {"#1 errors", "#1 errors"},
        {"a#b", "a#b"},
        {"Failed (by dependee)", "Failed (by dependee)"},
    };
    for (const Case& test : cases)
    {
        CKvWebView20Filter filter;
        CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
        CDialogScript script;
        script.On(IDD_FILTER_PROPS,
                  [&](CUiDrivenDialog& running)
                  {
                      running.SetText(IDC_FILTER_NAME, test.typed);
                      running.PressEnter();
                  });
        ASSERT_EQ(dialog.DoModal(), IDOK) << test.typed;
        EXPECT_STREQ(dialog.GetFilter().Name, test.stored) << test.typed;
    }
}

// Both a typed name and a finished selection are made before Escape. The caller's filter must
// still hold "Failed" and four results afterwards.
TEST_F(FilterDialogTest, CancelAfterASelectionLeavesTheCallersFilterAsItWas)
{
    CKvWebView20Filter filter;
    MakeFailedFilter(filter);
    CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
    CDialogScript script;
    script
        .On(IDD_FILTER_PROPS,
            [&](CUiDrivenDialog& running)
            {
                running.SetText(IDC_FILTER_NAME, "Other");
                running.Click(IDC_SELECT_RESULTS);
                EXPECT_EQ(running.GetText(IDC_RESULTS_SUMMARY), "All Results");
                running.PressEscape();
            })
        .On(IDD_SELECT_RESULTS,
            [](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_ALL);
                running.PressEnter();
            });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(filter.Name, "Failed");
    EXPECT_EQ(filter.Results.GetCount(), 4);
}

// Escape in the selection dialog discards its All choice, so the summary keeps the three names and
// the four results survive OK.
TEST_F(FilterDialogTest, ACancelledSelectionKeepsTheSummary)
{
    CKvWebView20Filter filter;
    MakeFailedFilter(filter);
    CDlgFilterProps dialog(nullptr, "Servers View", 12, filter);
    CDialogScript script;
    script
        .On(IDD_FILTER_PROPS,
            [&](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_RESULTS);
                EXPECT_EQ(running.GetText(IDC_RESULTS_SUMMARY),
                          "Error, Failure, Error by Dependee, ...");
                running.Click(IDOK);
            })
        .On(IDD_SELECT_RESULTS,
            [](CUiDrivenDialog& running)
            {
                running.Click(IDC_SELECT_ALL);
                running.PressEscape();
            });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFilter().Results.GetCount(), 4);
}
