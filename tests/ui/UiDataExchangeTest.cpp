// Two-way data exchange through a running dialog: texts, whole numbers with the standard
// refusals, check boxes, radio buttons and combo boxes.
#include "UiTestDialog.h"

#include "platform/ui/UiApp.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"

namespace
{
// Creates the test UI runtime before each test and sets the application name that the message
// boxes' caption is checked against.
class UiDataExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTestUiRuntime();
        m_app.SetAppName("Varnholt Web Access Configuration");
    }

    CUiApp m_app;
};

// One typed text, whether it goes into the signed or the unsigned field, whether it is accepted,
// and the value expected when it is.
struct NumberCase
{
    const char* text;
    bool isSigned;
    bool accepted;
    int64_t value;
};

// Signed values run from -2147483648 to 2147483647 and may have blanks, tabs or leading zeros
// around them; a plus sign, an inner blank, letters, hex, a lone minus and empty text are refused.
// Unsigned values run up to 4294967295 and refuse any minus sign, even "-0", as well as decimals.
const NumberCase kNumberCases[] = {
    {"42", true, true, 42},
    {"  -7 ", true, true, -7},
    {"\t12\t", true, true, 12},
    {"007", true, true, 7},
    {"-0", true, true, 0},
    {"2147483647", true, true, 2147483647},
    {"-2147483648", true, true, -2147483648LL},
    {"2147483648", true, false, 0},
    {"-2147483649", true, false, 0},
    {"", true, false, 0},
    {"   ", true, false, 0},
    {"-", true, false, 0},
    {"+5", true, false, 0},
    {"1 2", true, false, 0},
    {"12a", true, false, 0},
    {"abc", true, false, 0},
    {"0x10", true, false, 0},
    {"- 5", true, false, 0},
    {"99999999999999999999", true, false, 0},
    {"4294967295", false, true, 4294967295LL},
    {" 5 ", false, true, 5},
    {"0", false, true, 0},
    {"4294967296", false, false, 0},
    {"-1", false, false, 0},
    {"-0", false, false, 0},
    {"", false, false, 0},
    {"7.5", false, false, 0},
};
} // namespace

TEST_F(UiDataExchange, WholeNumbersAreReadOrRefusedWithTheStandardMessage)
{
    for (const NumberCase& number : kNumberCases)
    {
        SCOPED_TRACE(std::string("\"") + number.text + "\" " +
                     (number.isSigned ? "signed" : "unsigned"));
        int field = number.isSigned ? IDC_T_SIGNED : IDC_T_UNSIGNED;
        const char* message =
            number.isSigned ? "Please enter an integer." : "Please enter a positive integer.";
        CUiMessageBoxScript boxes;
        // A refused entry expects exactly one warning, answered OK. An accepted entry scripts
        // none, so any message box would fail the case.
        if (!number.accepted)
            boxes.Expect(message, MB_OK | MB_ICONEXCLAMATION, IDOK);
        CTestDialog dialog;
        // The starting values 3 and 4 are markers: a refused field must still hold them after the
        // dialog ends.
        dialog.number = 3;
        dialog.positive = 4;
        CUiTestDriver driver(
            [&](CUiDrivenDialog& running)
            {
                running.SetText(field, number.text);
                // Filled as well, to show that a field read before the refused number still takes
                // its new value.
                running.SetText(IDC_T_TEXT, "typed");
                running.Click(IDOK);
                // On a refusal the dialog stays open with the focus back on the refused field, and
                // only the driver's End(IDCANCEL) closes it.
                EXPECT_EQ(running.IsEnded(), number.accepted);
                if (!number.accepted)
                {
                    EXPECT_EQ(running.GetFocusId(), field);
                    running.End(IDCANCEL);
                }
            });
        EXPECT_EQ(dialog.DoModal(), number.accepted ? IDOK : IDCANCEL);
        // Fields before the refused one are read, the refused one keeps its value.
        EXPECT_STREQ(dialog.text.GetText(), "typed");
        // For example, "  -7 " in the signed field makes number -7, while "2147483648" leaves
        // number at 3.
        if (number.accepted)
            EXPECT_EQ(number.isSigned ? int64_t(dialog.number) : int64_t(dialog.positive),
                      number.value);
        else
            EXPECT_EQ(number.isSigned ? int64_t(dialog.number) : int64_t(dialog.positive),
                      number.isSigned ? 3 : 4);
        if (!number.accepted)
        {
            ASSERT_EQ(boxes.GetLog().size(), 1u);
            EXPECT_EQ(boxes.GetLog()[0].caption, "Varnholt Web Access Configuration");
        }
    }
}

TEST_F(UiDataExchange, ARefusalStopsTheReadAtTheFirstRefusedField)
{
    CUiMessageBoxScript boxes;
    // The two-argument Expect gives no type. The signed field is the only refusal reported,
    // although the unsigned field also holds a refused "-1".
    boxes.Expect("Please enter an integer.", IDOK);
    CTestDialog dialog;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            running.SetText(IDC_T_SIGNED, "x");
            running.SetText(IDC_T_UNSIGNED, "-1");
            running.Click(IDC_T_FLAG);
            // Enter presses the default button and starts the read. The read stops at "x", so the
            // clicked check box is never read into flag.
            running.PressEnter();
            EXPECT_FALSE(running.IsEnded());
            running.End(IDCANCEL);
        });
    dialog.DoModal();
    // One message only, and the check box after the refused fields was not read.
    EXPECT_EQ(boxes.GetLog().size(), 1u);
    EXPECT_EQ(dialog.flag, 0);
}

TEST_F(UiDataExchange, FieldsAreShownAndReadInBothDirections)
{
    CTestDialog dialog;
    // The values set before DoModal must appear in the controls, and the edits below must come
    // back after OK.
    dialog.text = "Servers View";
    dialog.number = -12;
    // 4000000000 is beyond the signed range but fits the unsigned field, which shows it without a
    // sign.
    dialog.positive = 4000000000u;
    dialog.flag = 1;
    dialog.option = 1;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            EXPECT_EQ(running.GetText(IDC_T_TEXT), "Servers View");
            EXPECT_EQ(running.GetText(IDC_T_SIGNED), "-12");
            EXPECT_EQ(running.GetText(IDC_T_UNSIGNED), "4000000000");
            EXPECT_EQ(running.IsChecked(IDC_T_FLAG), BST_CHECKED);
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_A), BST_UNCHECKED);
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_B), BST_CHECKED);
            // Text fields keep their blanks, unlike the number field below, whose " 25 " is
            // trimmed to 25.
            running.SetText(IDC_T_TEXT, " trailing blank ");
            running.SetText(IDC_T_SIGNED, " 25 ");
            running.Click(IDC_T_FLAG);
            // Radio A and radio B form one group: checking A clears B, and the group reads back as
            // index 0.
            running.Click(IDC_T_RADIO_A);
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_B), BST_UNCHECKED);
            running.Click(IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.text.GetText(), " trailing blank ");
    EXPECT_EQ(dialog.number, 25);
    EXPECT_EQ(dialog.flag, 0);
    EXPECT_EQ(dialog.option, 0);
}

TEST_F(UiDataExchange, NoRadioButtonCheckedReadsMinusOne)
{
    CTestDialog dialog;
    // -1 shows neither radio button checked, and a group with none checked reads back as -1.
    dialog.option = -1;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_A), BST_UNCHECKED);
            EXPECT_EQ(running.IsChecked(IDC_T_RADIO_B), BST_UNCHECKED);
            running.PressEnter();
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.option, -1);
}

// Shown text selects the first choice that begins with it, ignoring case. "[1] root" selects item
// 1 and shows its own text "[1] Root"; with no match the selection is CB_ERR and the text stays as
// given.
TEST_F(UiDataExchange, ShowingAComboTextSelectsTheChoiceThatBeginsWithIt)
{
    struct ComboCase
    {
        const char* shown;
        int selected;
        const char* text;
    };
    const ComboCase cases[] = {
        {"[12] Root\\Servers", 2, "[12] Root\\Servers"},
        {"[1] root", 1, "[1] Root"},
        {"<Select...>", 0, "<Select...>"},
        {"not a choice", CB_ERR, "not a choice"},
    };
    for (const ComboCase& combo : cases)
    {
        SCOPED_TRACE(combo.shown);
        CTestDialog dialog;
        dialog.onInit = [&](CTestDialog& self)
        {
            // FALSE is the showing direction: values go from the variables into the controls.
            CUiDataExchange dx(self, FALSE);
            std::string shown = combo.shown;
            DDX_Text(dx, IDC_T_COMBO, shown);
        };
        CUiTestDriver driver(
            [&](CUiDrivenDialog& running)
            {
                EXPECT_EQ(running.GetComboSelection(IDC_T_COMBO), combo.selected);
                EXPECT_EQ(running.GetText(IDC_T_COMBO), combo.text);
                running.End(IDCANCEL);
            });
        dialog.DoModal();
    }
}
