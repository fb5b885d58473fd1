// The result and check type selection dialogs as a user sees them: start states, the choice
// between all and only the selected entries, and what OK hands back.
#include "DlgWebViewPropsFixture.h"

#include "webaccess/DlgSelectCheckTypesEx.h"
#include "webaccess/DlgSelectResults.h"

namespace
{
// The numbers of a set in list order.
std::vector<LONG> Numbers(const CVhcListNum& set)
{
    // The walk uses the copy's GetFirst/GetNext, so the set passed in is only read by CopyFrom. An
    // empty set gives an empty vector without calling GetFirst.
    CVhcListNum copy;
    copy.CopyFrom(set);
    std::vector<LONG> numbers;
    for (int i = 0; i < copy.GetCount(); ++i)
        numbers.push_back(i == 0 ? copy.GetFirst() : copy.GetNext());
    return numbers;
}

void Fill(CVhcListNum& set, const std::vector<LONG>& numbers)
{
    for (LONG number : numbers)
        set.Add(number, 0);
}

// Returns the checked row indices of the selection list in ascending order.
std::vector<int> CheckedRows(const CUiDrivenDialog& dialog)
{
    std::vector<int> rows;
    for (int row = 0; row < dialog.GetRowCount(IDC_SELECT_LIST); ++row)
    {
        if (dialog.IsRowChecked(IDC_SELECT_LIST, row))
            rows.push_back(row);
    }
    return rows;
}

using SelectDialogTest = DialogTest;
} // namespace

// An empty set means all results: All is chosen, the list is disabled, and each of the nine rows
// shows as checked. The row index equals the result number, e.g. row 2 is "Error".
TEST_F(SelectDialogTest, ResultsStartWithEveryStateCheckedAndTheListDisabledForAnEmptySet)
{
    CVhcListNum empty;
    CDlgSelectResults dialog(nullptr, empty);
    CDialogScript script;
    script.On(IDD_SELECT_RESULTS,
              [](CUiDrivenDialog& running)
              {
                  EXPECT_EQ(running.GetCaption(), "Select Result(s)");
                  EXPECT_TRUE(running.IsChecked(IDC_SELECT_ALL));
                  EXPECT_FALSE(running.IsChecked(IDC_SELECT_ONLY));
                  EXPECT_FALSE(running.IsEnabled(IDC_SELECT_LIST));
                  ASSERT_EQ(running.GetRowCount(IDC_SELECT_LIST), 9);
                  EXPECT_EQ(CheckedRows(running), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
                  const char* names[] = {"n/a",
                                         "Success",
                                         "Error",
                                         "Failure",
                                         "Maintenance",
                                         "On Hold",
                                         "Error by Dependee",
                                         "Failure by Dependee",
                                         "Uncertain"};
                  for (int row = 0; row < 9; ++row)
                      EXPECT_EQ(running.GetRowText(IDC_SELECT_LIST, row, 1), names[row]) << row;
                  EXPECT_EQ(running.GetColumnHeading(IDC_SELECT_LIST, 0), "Select");
                  // The asserted column widths are 52 for Select and 244 for Result.
                  EXPECT_EQ(running.GetColumnWidth(IDC_SELECT_LIST, 0), 52);
                  EXPECT_EQ(running.GetColumnHeading(IDC_SELECT_LIST, 1), "Result");
                  EXPECT_EQ(running.GetColumnWidth(IDC_SELECT_LIST, 1), 244);
                  running.PressEnter();
              });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK with All chosen hands back an empty set.
    EXPECT_TRUE(Numbers(dialog.GetSelection()).empty());
}

TEST_F(SelectDialogTest, ResultsShowAPartialSetAndHandBackTheCheckedStatesInRowOrder)
{
    CVhcListNum set;
    // The numbers are added as 7 then 2, yet the rows show 2 and 7; the set's order does not
    // decide what is shown.
    Fill(set, {7, 2});
    CDlgSelectResults dialog(nullptr, set);
    CDialogScript script;
    script.On(IDD_SELECT_RESULTS,
              [](CUiDrivenDialog& running)
              {
                  EXPECT_TRUE(running.IsChecked(IDC_SELECT_ONLY));
                  EXPECT_TRUE(running.IsEnabled(IDC_SELECT_LIST));
                  EXPECT_EQ(CheckedRows(running), (std::vector<int>{2, 7}));
                  running.ToggleRowCheck(IDC_SELECT_LIST, 3);
                  running.ToggleRowCheck(IDC_SELECT_LIST, 7);
                  running.Click(IDOK);
              });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Checking row 3 and unchecking row 7 leaves {2, 3}, handed back in row order.
    EXPECT_EQ(Numbers(dialog.GetSelection()), (std::vector<LONG>{2, 3}));
}

TEST_F(SelectDialogTest, ResultsAllChoiceAndOnlyWithNothingCheckedBothGiveTheEmptySet)
{
    // Both rows are unchecked before the choice is clicked, so Only is left with nothing checked.
    // Unlike check types, results accept this and hand back the empty set as All does.
    for (int choice : {IDC_SELECT_ALL, IDC_SELECT_ONLY})
    {
        CVhcListNum set;
        Fill(set, {2, 3});
        CDlgSelectResults dialog(nullptr, set);
        CDialogScript script;
        script.On(IDD_SELECT_RESULTS,
                  [choice](CUiDrivenDialog& running)
                  {
                      running.ToggleRowCheck(IDC_SELECT_LIST, 2);
                      running.ToggleRowCheck(IDC_SELECT_LIST, 3);
                      running.Click(choice);
                      EXPECT_EQ(running.IsEnabled(IDC_SELECT_LIST), choice == IDC_SELECT_ONLY);
                      running.PressEnter();
                  });
        EXPECT_EQ(dialog.DoModal(), IDOK) << choice;
        EXPECT_TRUE(Numbers(dialog.GetSelection()).empty()) << choice;
    }
}

TEST_F(SelectDialogTest, CancelHandsNothingBack)
{
    CVhcListNum set;
    Fill(set, {4});
    CDlgSelectResults dialog(nullptr, set);
    CDialogScript script;
    script.On(IDD_SELECT_RESULTS,
              [](CUiDrivenDialog& running)
              {
                  running.ToggleRowCheck(IDC_SELECT_LIST, 5);
                  running.PressEscape();
              });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Escape leaves the set passed in holding only 4, despite row 5 having been checked.
    EXPECT_EQ(Numbers(set), (std::vector<LONG>{4}));
}

// Unlike results, an empty check-type set shows no row checked, though All is chosen. The list has
// 94 rows; only the first and last texts are asserted.
TEST_F(SelectDialogTest, CheckTypesStartUncheckedInCatalogueOrder)
{
    CVhcListNum empty;
    CDlgSelectCheckTypesEx dialog(nullptr, empty);
    CDialogScript script;
    script.On(
        IDD_SELECT_CHECKTYPES,
        [](CUiDrivenDialog& running)
        {
            EXPECT_EQ(running.GetCaption(), "Select Check Types");
            EXPECT_TRUE(running.IsChecked(IDC_SELECT_ALL));
            EXPECT_FALSE(running.IsEnabled(IDC_SELECT_LIST));
            ASSERT_EQ(running.GetRowCount(IDC_SELECT_LIST), 94);
            EXPECT_TRUE(CheckedRows(running).empty());
            EXPECT_EQ(running.GetRowText(IDC_SELECT_LIST, 0, 1), "Virtualization - VMware ESXi");
            EXPECT_EQ(running.GetRowText(IDC_SELECT_LIST, 93, 1), "Miscellaneous - Serial Device");
            EXPECT_EQ(running.GetColumnHeading(IDC_SELECT_LIST, 1), "Check Type");
            EXPECT_EQ(running.GetColumnWidth(IDC_SELECT_LIST, 1), 272);
            running.PressEnter();
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Numbers(dialog.GetSelection()).empty());
}

TEST_F(SelectDialogTest, CheckTypesOnlyWithNothingCheckedIsRefusedUntilOneIsChecked)
{
    CVhcListNum empty;
    CDlgSelectCheckTypesEx dialog(nullptr, empty);
    CUiMessageBoxScript boxes;
    boxes.Expect("Please select at least one check type from the list.", MB_OK | MB_ICONEXCLAMATION,
                 IDOK);
    CDialogScript script;
    script.On(IDD_SELECT_CHECKTYPES,
              [](CUiDrivenDialog& running)
              {
                  running.Click(IDC_SELECT_ONLY);
                  // Only enables the list, and Enter with nothing checked brings up the expected
                  // message while the dialog stays open.
                  EXPECT_TRUE(running.IsEnabled(IDC_SELECT_LIST));
                  running.PressEnter();
                  ASSERT_FALSE(running.IsEnded());
                  // Row 47 is checked before row 0, but the result {350, 20} follows row order,
                  // with row 0 as number 350 and row 47 as number 20.
                  running.ToggleRowCheck(IDC_SELECT_LIST, 47); // Disk Space
                  running.ToggleRowCheck(IDC_SELECT_LIST, 0);  // VMware ESXi
                  running.PressEnter();
              });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Numbers(dialog.GetSelection()), (std::vector<LONG>{350, 20}));
    EXPECT_EQ(boxes.GetLog().size(), 1u);
    // Exactly one message was shown, captioned with the application name.
    EXPECT_EQ(boxes.GetLog()[0].caption, VH_APP_NAME);
}

TEST_F(SelectDialogTest, CheckTypesShowAPartialSetAndTheAllChoiceEmptiesIt)
{
    CVhcListNum set;
    Fill(set, {20, 350});
    CDlgSelectCheckTypesEx dialog(nullptr, set);
    CDialogScript script;
    script.On(IDD_SELECT_CHECKTYPES,
              [](CUiDrivenDialog& running)
              {
                  EXPECT_TRUE(running.IsChecked(IDC_SELECT_ONLY));
                  // The set {20, 350} checks rows 47 and 0; choosing All afterwards disables the
                  // list and hands back an empty set.
                  EXPECT_EQ(CheckedRows(running), (std::vector<int>{0, 47}));
                  running.Click(IDC_SELECT_ALL);
                  EXPECT_FALSE(running.IsEnabled(IDC_SELECT_LIST));
                  running.PressEnter();
              });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Numbers(dialog.GetSelection()).empty());
}
