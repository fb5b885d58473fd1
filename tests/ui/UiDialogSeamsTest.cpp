// The framework's behaviour as a user and a test driver see it: list and combo notifications,
// posted commands, the dialog keyboard, nested modal runs, the message box script and the
// failures the seams report.
#include "UiTestDialog.h"

#include "platform/ui/UiApp.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBox.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"

#include <gtest/gtest-spi.h>

namespace
{
// The application name set here is the caption ShowMessageBox uses, as the log check further down
// expects.
class UiDialogSeams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestUiRuntime();
        m_app.SetAppName("Test Application");
    }

    // Runs a fresh test dialog under a driver that does what act says, then ends it.
    int Run(CTestDialog& dialog, const std::function<void(CUiDrivenDialog&)>& act)
    {
        CUiTestDriver driver(
            [&](CUiDrivenDialog& running)
            {
                act(running);
                // Ends the dialog when act did not, so DoModal returns and the "left open" failure
                // is not reported. Run gives back DoModal's result.
                if (!running.IsEnded())
                    running.End(IDCANCEL);
            });
        return dialog.DoModal();
    }

    CUiApp m_app;
};
} // namespace

TEST_F(UiDialogSeams, RowSelectionFocusAndCheckBoxesNotifyOncePerChangedRow)
{
    CTestDialog dialog;
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            dialog.events.clear();
            // Row 1 gains both selection and focus, yet only one "row" event is logged:
            // notifications count changed rows, not changed states.
            running.SelectRows(IDC_T_LIST, {1});
            EXPECT_EQ(dialog.Count("row"), 1); // row 1: selected and focused
            dialog.events.clear();
            // Four events, one for row 1 losing selection and focus and one each for rows 0, 2 and
            // 3.
            running.SelectRows(IDC_T_LIST, {0, 2, 3});
            // Row 1 loses selection and focus; rows 0, 2, 3 are selected, row 0 is focused.
            EXPECT_EQ(dialog.Count("row"), 4);
            EXPECT_EQ(running.GetSelectedRows(IDC_T_LIST), (std::vector<int>{0, 2, 3}));
            dialog.events.clear();
            running.ToggleRowCheck(IDC_T_LIST, 2);
            EXPECT_EQ(dialog.Count("row"), 1);
            EXPECT_TRUE(running.IsRowChecked(IDC_T_LIST, 2));
            EXPECT_FALSE(running.IsRowChecked(IDC_T_LIST, 1));
        });
}

// A click on any cell of a row leaves the focus on the row's check box: Space switches it, for
// whichever cell was clicked.
TEST_F(UiDialogSeams, SpaceSwitchesTheCheckBoxOfTheRowWhoseCellWasClicked)
{
    CTestDialog dialog;
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            // Column 1 first: Space checks row 2. Then column 0: the second Space unchecks row 2
            // again. So the expected check state is column == 1.
            for (int column : {1, 0})
            {
                running.ClickRowCell(IDC_T_LIST, 2, column);
                EXPECT_EQ(running.GetSelectedRows(IDC_T_LIST), (std::vector<int>{2}));
                dialog.events.clear();
                running.PressKey(VK_SPACE);
                EXPECT_EQ(running.IsRowChecked(IDC_T_LIST, 2), column == 1) << column;
                EXPECT_EQ(dialog.Count("row"), 1) << column;
                EXPECT_FALSE(running.IsRowChecked(IDC_T_LIST, 1));
            }
        });
}

TEST_F(UiDialogSeams, ProgramChangesOfRowsNotifyButInsertingDoesNot)
{
    CTestDialog dialog;
    // Each program change is logged between markers, so the expected event list shows which of
    // them notified.
    dialog.onPress = [](CTestDialog& self)
    {
        CUiListView& list = self.GetListView(IDC_T_LIST);
        self.Log("insert");
        // Inserting at row 1 logs no "row" event and moves the old rows 1 to 3 down by one.
        list.InsertItem(1, "");
        self.Log("check");
        list.SetCheck(1, TRUE);
        // The second call changes nothing, so only the first adds a "row" entry.
        list.SetCheck(1, TRUE); // no change, no notification
        self.Log("select");
        list.SetSelected(3, TRUE);
        EXPECT_EQ(list.GetSelectedCount(), 1);
        EXPECT_EQ(list.GetNextSelected(-1), 3);
        // Each row holds 100 plus its starting index, so the old row 3 (data 103) is now row 4.
        EXPECT_EQ(list.GetItemData(4), 103u); // the rows after the new one moved down
        self.Log("delete");
        // Row 0 is neither checked nor selected, and deleting it logs nothing before "press done".
        list.DeleteItem(0);
        EXPECT_EQ(list.GetItemCount(), 4);
    };
    Run(dialog, [](CUiDrivenDialog& running) { running.Click(IDC_T_PRESS); });
    std::vector<std::string> expected = {"press",  "insert", "check",  "row",
                                         "select", "row",    "delete", "press done"};
    // Only the tail is compared, because events logged while the dialog started come earlier.
    std::vector<std::string> events(dialog.events.end() - expected.size(), dialog.events.end());
    EXPECT_EQ(events, expected);
}

TEST_F(UiDialogSeams, SortingKeepsEachRowsCheckBoxSelectionAndData)
{
    CTestDialog dialog;
    dialog.onPress = [](CTestDialog& self)
    {
        CUiListView& list = self.GetListView(IDC_T_LIST);
        list.SetCheck(0, TRUE);
        list.SetSelected(0, TRUE);
        self.events.clear();
        // The comparator puts the larger data first, so rows holding 100 to 103 end up as 103 to
        // 100. The checked, selected row 0 moves to row 3 with its text, check and selection, and
        // no row events fire.
        list.SortItems([](ULONG_PTR a, ULONG_PTR b) { return b < a ? -1 : (a < b ? 1 : 0); });
        EXPECT_EQ(self.Count("row"), 0);
        EXPECT_EQ(list.GetItemData(0), 103u);
        EXPECT_EQ(list.GetItemData(3), 100u);
        EXPECT_EQ(list.GetItemText(3, 1), "row 0");
        EXPECT_TRUE(list.GetCheck(3));
        EXPECT_TRUE(list.IsSelected(3));
        EXPECT_FALSE(list.IsSelected(0));
    };
    Run(dialog, [](CUiDrivenDialog& running) { running.Click(IDC_T_PRESS); });
}

TEST_F(UiDialogSeams, ComboChoicesConfirmOnlyWhenTheUserChooses)
{
    CTestDialog dialog;
    dialog.onInit = [](CTestDialog& self)
    {
        // Adding choices selects none; setting the selection from the program confirms nothing.
        EXPECT_EQ(self.GetComboBox(IDC_T_COMBO).GetCurSel(), CB_ERR);
        // Setting the selection from the program shows "[1] Root" but logs no "confirm 1".
        self.GetComboBox(IDC_T_COMBO).SetCurSel(1);
    };
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            EXPECT_EQ(dialog.Count("confirm 1"), 0);
            EXPECT_EQ(running.GetText(IDC_T_COMBO), "[1] Root");
            // A user choice logs "confirm" with the chosen index, 2 here.
            running.ChooseComboItem(IDC_T_COMBO, "[12] Root\\Servers");
            EXPECT_EQ(dialog.Count("confirm 2"), 1);
            EXPECT_EQ(running.GetComboCount(IDC_T_COMBO), 3);
            EXPECT_EQ(running.GetComboText(IDC_T_COMBO, 0), "<Select...>");
            EXPECT_EQ(dialog.GetComboBox(IDC_T_COMBO).GetItemData(2), 3u);
            // FindStringExact ignores case: "[1] ROOT" matches item 1, "[1] Root".
            EXPECT_EQ(dialog.GetComboBox(IDC_T_COMBO).FindStringExact("[1] ROOT"), 1);
        });
}

TEST_F(UiDialogSeams, APostedCommandRunsAfterTheCurrentHandler)
{
    CTestDialog dialog;
    // The posted command waits until the current handler returns, so "posted" follows "press
    // done".
    dialog.onPress = [](CTestDialog& self) { self.PostCommand(IDC_T_POSTED); };
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            dialog.events.clear();
            running.Click(IDC_T_PRESS);
            EXPECT_EQ(dialog.events, (std::vector<std::string>{"press", "press done", "posted"}));
        });
}

TEST_F(UiDialogSeams, CommandsPostedAtTheStartRunBeforeTheDriverActs)
{
    CTestDialog dialog;
    // A command posted during initialisation is handled before the driver's callback starts.
    dialog.onInit = [](CTestDialog& self) { self.PostCommand(IDC_T_POSTED); };
    Run(dialog, [&](CUiDrivenDialog&) { EXPECT_EQ(dialog.Count("posted"), 1); });
}

// Three cases: Enter presses the default OK button, Enter presses a button that has the focus
// instead, and Enter does nothing when the default button is disabled.
TEST_F(UiDialogSeams, EnterPressesTheDefaultButtonOrTheFocusedButton)
{
    CTestDialog first;
    EXPECT_EQ(Run(first,
                  [](CUiDrivenDialog& running)
                  {
                      running.SetText(IDC_T_TEXT, "x");
                      running.PressEnter();
                      EXPECT_TRUE(running.IsEnded());
                  }),
              IDOK);

    CTestDialog second;
    Run(second,
        [&](CUiDrivenDialog& running)
        {
            running.Click(IDC_T_PRESS); // the button keeps the focus
            second.events.clear();
            running.PressEnter();
            EXPECT_EQ(second.Count("press"), 1);
            EXPECT_FALSE(running.IsEnded());
        });

    CTestDialog third;
    // With OK disabled, Enter finds no button to press and the dialog stays open.
    third.onInit = [](CTestDialog& self) { self.EnableItem(IDOK, FALSE); };
    Run(third,
        [](CUiDrivenDialog& running)
        {
            running.SetText(IDC_T_TEXT, "x");
            running.PressEnter();
            EXPECT_FALSE(running.IsEnded());
        });
}

TEST_F(UiDialogSeams, EscapeAndTheCloseBoxCancel)
{
    CTestDialog escaped;
    EXPECT_EQ(Run(escaped, [](CUiDrivenDialog& running) { running.PressEscape(); }), IDCANCEL);
    EXPECT_EQ(escaped.Count("cancel"), 1);

    CTestDialog closed;
    EXPECT_EQ(Run(closed,
                  [](CUiDrivenDialog& running)
                  {
                      running.Close();
                      EXPECT_TRUE(running.IsEnded());
                  }),
              IDCANCEL);
    EXPECT_EQ(closed.Count("cancel"), 1);

    CTestDialog refusing;
    // refuseCancel keeps the dialog open, but each attempt still reaches the cancel handler.
    // Escape and the close box make 2 counts, and Run's own End(IDCANCEL) adds none.
    refusing.refuseCancel = true;
    Run(refusing,
        [](CUiDrivenDialog& running)
        {
            running.PressEscape();
            running.Close();
            EXPECT_FALSE(running.IsEnded());
        });
    EXPECT_EQ(refusing.Count("cancel"), 2);
}

TEST_F(UiDialogSeams, MnemonicsActOnTheirControls)
{
    CTestDialog dialog;
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            running.PressMnemonic('f');
            EXPECT_EQ(running.IsChecked(IDC_T_FLAG), BST_CHECKED);
            EXPECT_EQ(dialog.Count("flag"), 1);
            running.PressMnemonic('P');
            EXPECT_EQ(dialog.Count("press"), 1);
            running.PressMnemonic('b');
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_B), BST_CHECKED);
            // A label's mnemonic moves the focus to the control after it.
            running.PressMnemonic('l');
            EXPECT_EQ(running.GetFocusId(), IDC_T_TEXT);
            // A disabled control ignores its mnemonic: no new "flag" event, and the check stays
            // on.
            dialog.EnableItem(IDC_T_FLAG, FALSE);
            running.PressMnemonic('f');
            EXPECT_EQ(dialog.Count("flag"), 1);
            EXPECT_EQ(running.IsChecked(IDC_T_FLAG), BST_CHECKED);
        });
}

TEST_F(UiDialogSeams, NestedDialogsReachTheSameDriver)
{
    CTestDialog parent;
    int childResult = 0;
    // The child is run modally from inside the parent's press handler, so the driver is called
    // again before Click returns.
    parent.onPress = [&](CTestDialog& self)
    {
        CTestDialog child(&self);
        child.text = "inner";
        childResult = child.DoModal();
        self.Log("child " + std::string(child.text.GetText()));
    };
    std::vector<int> seen;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            // The first call drives the parent and the second drives the child, each told apart by
            // how many template ids have been recorded.
            seen.push_back(running.GetTemplateId());
            if (seen.size() == 1)
            {
                running.Click(IDC_T_PRESS);
                // Reached only after the child has ended with OK, so the parent returns IDCANCEL.
                running.PressEscape();
                return;
            }
            EXPECT_EQ(running.GetText(IDC_T_TEXT), "inner");
            running.SetText(IDC_T_TEXT, "changed");
            running.PressEnter();
        });
    EXPECT_EQ(parent.DoModal(), IDCANCEL);
    EXPECT_EQ(childResult, IDOK);
    EXPECT_EQ(parent.Count("child changed"), 1);
    // The driver records both dialogs it saw, parent first, and both use the same template.
    EXPECT_EQ(driver.GetDialogIds(), (std::vector<int>{IDD_T_DIALOG, IDD_T_DIALOG}));
}

TEST_F(UiDialogSeams, TheScriptAnswersAndLogsMessageBoxes)
{
    CUiMessageBoxScript boxes;
    // Expect returns the script so calls can be chained. Each box shown takes the next expectation
    // in order and gets its scripted answer.
    boxes.Expect("Remove it?", MB_YESNO | MB_ICONQUESTION, IDYES)
        .Expect("Removed.", IDOK)
        .Expect("Remove it?", IDNO);
    EXPECT_EQ(ShowMessageBox("Remove it?", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(ShowMessageBox("Removed."), IDOK);
    EXPECT_EQ(ShowMessageBox("Remove it?", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(boxes.GetLog().size(), 3u);
    EXPECT_EQ(boxes.GetLog()[0].caption, "Test Application");
    // "Removed." was shown with the default type and scripted without one, and the log records it
    // as MB_OK.
    EXPECT_EQ(boxes.GetLog()[1].type, MB_OK);
    EXPECT_EQ(boxes.GetLog()[2].answer, IDNO);
    EXPECT_EQ(boxes.GetPendingCount(), 0);
}

// Each block builds its own script and destroys it before the block ends. EXPECT_NONFATAL_FAILURE
// then checks that exactly one failure containing the given text was reported.
TEST_F(UiDialogSeams, UnexpectedOrMissingMessageBoxesFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            CUiMessageBoxScript boxes;
            EXPECT_EQ(ShowMessageBox("Surprise", MB_YESNO | MB_ICONQUESTION), IDNO);
        },
        "Unexpected message box: \"Surprise\"");
    EXPECT_NONFATAL_FAILURE(
        {
            CUiMessageBoxScript boxes;
            boxes.Expect("First", IDOK);
            ShowMessageBox("Second");
        },
        "Message box \"Second\" shown where \"First\" was expected");
    // Same text but a different type: the failure names both types.
    EXPECT_NONFATAL_FAILURE(
        {
            CUiMessageBoxScript boxes;
            boxes.Expect("Stop", MB_OK | MB_ICONSTOP, IDOK);
            ShowMessageBox("Stop", MB_OK | MB_ICONEXCLAMATION);
        },
        "has type 48, expected 16");
    // Destroying the script while an expectation is still pending reports the box that was never
    // shown.
    EXPECT_NONFATAL_FAILURE(
        {
            CUiMessageBoxScript boxes;
            boxes.Expect("Never shown", IDOK);
        },
        "Expected message box was not shown: \"Never shown\"");
    // A driver is active but no script is, so the message box itself fails.
    EXPECT_NONFATAL_FAILURE(
        {
            CUiTestDriver driver([](CUiDrivenDialog& running) { running.End(IDCANCEL); });
            ShowMessageBox("No script");
        },
        "Message box without a script");
}

TEST_F(UiDialogSeams, DriverMistakesFailTheTest)
{
    // A driver that neither acts nor ends the dialog is reported, and DoModal still returns
    // IDCANCEL.
    EXPECT_NONFATAL_FAILURE(
        {
            CTestDialog dialog;
            CUiTestDriver driver([](CUiDrivenDialog&) {});
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        },
        "was left open by the test driver");
    // Clicking a disabled control fails and does not run its handler, so "press" is never logged.
    EXPECT_NONFATAL_FAILURE(
        {
            CTestDialog dialog;
            dialog.onInit = [](CTestDialog& self) { self.EnableItem(IDC_T_PRESS, FALSE); };
            Run(dialog, [](CUiDrivenDialog& running) { running.Click(IDC_T_PRESS); });
            EXPECT_EQ(dialog.Count("press"), 0);
        },
        "Control 106 is disabled");
    EXPECT_NONFATAL_FAILURE(
        {
            CTestDialog dialog;
            dialog.onInit = [](CTestDialog& self) { self.ShowItem(IDC_T_TEXT, FALSE); };
            Run(dialog, [](CUiDrivenDialog& running) { running.SetText(IDC_T_TEXT, "x"); });
        },
        "Control 100 is hidden");
}

TEST_F(UiDialogSeams, ControlAccessById)
{
    CTestDialog dialog;
    dialog.onPress = [](CTestDialog& self)
    {
        self.SetItemText(IDC_T_PLAIN, "A & B");
        EXPECT_EQ(self.GetItemText(IDC_T_PLAIN), "A & B");
        // With FALSE for signedness, -1 is shown as its unsigned 32-bit value, 4294967295.
        self.SetItemInt(IDC_T_UNSIGNED, -1, FALSE);
        EXPECT_EQ(self.GetItemText(IDC_T_UNSIGNED), "4294967295");
        self.CheckRadioButton(IDC_T_RADIO_A, IDC_T_RADIO_B, IDC_T_RADIO_B);
        EXPECT_EQ(self.GetCheckedRadioButton(IDC_T_RADIO_A, IDC_T_RADIO_B), IDC_T_RADIO_B);
        self.ShowItem(IDC_T_LINK, FALSE);
        self.EnableItem(IDC_T_TEXT, FALSE);
        self.SetItemFocus(IDC_T_SIGNED);
    };
    Run(dialog,
        [](CUiDrivenDialog& running)
        {
            running.Click(IDC_T_PRESS);
            EXPECT_FALSE(running.IsVisible(IDC_T_LINK));
            EXPECT_TRUE(running.IsVisible(IDC_T_PLAIN));
            EXPECT_FALSE(running.IsEnabled(IDC_T_TEXT));
            EXPECT_EQ(running.GetFocusId(), IDC_T_SIGNED);
            EXPECT_EQ(running.GetColumnCount(IDC_T_LIST), 2);
            EXPECT_EQ(running.GetColumnHeading(IDC_T_LIST, 1), "Name");
            EXPECT_EQ(running.GetColumnWidth(IDC_T_LIST, 0), 52);
            EXPECT_EQ(running.GetRowText(IDC_T_LIST, 3, 1), "row 3");
        });
}

TEST_F(UiDialogSeams, EditChangesAreReported)
{
    CTestDialog dialog;
    Run(dialog,
        [&](CUiDrivenDialog& running)
        {
            dialog.events.clear();
            // One SetText produces exactly one "edit" event.
            running.SetText(IDC_T_TEXT, "abc");
            EXPECT_EQ(dialog.Count("edit"), 1);
        });
}
