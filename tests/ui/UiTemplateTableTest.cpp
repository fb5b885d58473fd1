// Every control of every dialog template against the dialogs' layout tables: kind, styles,
// caption, icon and rectangle in dialog units, in template order; and the window the framework
// builds from each template.
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDialogUnits.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/Resources.h"
#include "resources/resource.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace
{
// The layout tables: id | kind | caption or content | x, y, width, height.
const std::vector<std::pair<int, const char*>> kLayouts = {
    {129, R"(
1017 | check box | "&Enable Varnholt Web Access" | 7, 7, 123, 10
none | static | "Varnholt Web Access Hosting" | 7, 24, 110, 8
none | horizontal line |  | 122, 29, 377, 1
136 | icon | icon resource 162 | 16, 37, 20, 20
none | static | "Folder Location:" | 44, 39, 52, 8
1023 | static | folder location text | 126, 38, 256, 11
1024 | button | "&Host on IIS..." | 390, 37, 90, 13
none | static | "Hosted as:" | 44, 53, 43, 8
1025 | static shown as a hyperlink | hosted-as text | 126, 52, 256, 11
1026 | button | "&Remove Hosting..." | 390, 51, 90, 13
none | static | "Default HTML page:" | 44, 66, 66, 8
1027 | static | default page text | 126, 65, 113, 11
none | static | "Varnholt Web Access Update Frequency" | 7, 88, 144, 8
none | horizontal line |  | 156, 93, 343, 1
173 | icon | icon resource 173 | 16, 104, 20, 20
none | static | "&Engine updates web data every: " | 44, 105, 105, 8
1018 | edit | refresh seconds | 152, 104, 26, 12
none | static | "seconds" | 182, 105, 28, 8
none | static | "This specifies how frequent Web View data is updated by the Varnholt Kestravue Service. " | 43, 118, 319, 8
none | static | "For help, " | 362, 118, 28, 8
1048 | static shown as a hyperlink | "click here." | 392, 118, 34, 8
none | static | "Installed Web Views" | 7, 137, 65, 8
none | horizontal line |  | 76, 142, 423, 1
137 | icon | icon resource 163 | 16, 153, 20, 20
1000 | list view: report style, selection always shown, several rows selectable, headers not clickable | Web View list | 43, 155, 456, 99
1005 | button | "&Add View..." | 44, 257, 91, 14
1006 | button | "&Configure View..." | 141, 257, 90, 14
1007 | button | "&Remove View(s)..." | 237, 257, 90, 14
1011 | button | "Move &Up" | 393, 257, 50, 14
1012 | button | "Move &Down" | 449, 257, 50, 14
none | group box |  | 7, 282, 492, 50
138 | icon | icon resource 164 | 9, 288, 20, 20
none | static | "To use Varnholt Kestravue Web Access, you must host it on Microsoft Internet Information Services (IIS)." | 31, 291, 361, 10
none | static | "For help, " | 395, 291, 28, 8
1063 | static shown as a hyperlink | "click here." | 425, 291, 34, 8
none | static | "Create a 'Web View' to allow users to see one particular Folder, and set permissions accordingly." | 31, 304, 301, 9
none | static | "For help, " | 336, 304, 28, 8
1046 | static shown as a hyperlink | "click here." | 366, 304, 34, 8
none | static | "To learn more about Varnholt Kestravue Web Access," | 31, 317, 206, 8
1045 | static shown as a hyperlink | "click here." | 238, 317, 34, 8
1 | default button (OK) | "Close" | 449, 339, 50, 14
)"},
    {141, R"(
none | static | "Host on Microsoft IIS" | 6, 7, 91, 8
none | horizontal line |  | 102, 11, 301, 1
137 | icon | icon resource 163 | 14, 24, 20, 20
1051 | static | "Web Root Folder:" | 44, 30, 57, 8
1050 | static | the web root folder | 108, 29, 311, 11
1053 | static | "URL:" | 45, 46, 18, 8
1025 | edit | URL | 108, 44, 173, 12
1056 | static | "Default Page:" | 308, 46, 44, 8
1027 | edit | default page | 359, 44, 60, 12
9000 | radio button, starts a group | "Add a Web Site &manualy using the 'Internet Information Services (IIS) Manager'" | 44, 67, 321, 10
1055 | static | "Pointing to the above Web Root Folder. If you Add the Web Site on a remote IIS server, make sure that the above Folder is shared, and point the site to the  the share (UNC path)." | 56, 78, 358, 17
9001 | radio button | "&Let Varnholt assist adding the new website" | 44, 100, 228, 10
1054 | static | "Local IIS Host:" | 57, 117, 48, 8
1026 | edit | IIS host | 108, 115, 173, 12
1061 | button | "&Connect" | 292, 115, 60, 13
1009 | button | "Disconnect&" | 358, 115, 60, 13
1062 | list view, report style, selection always shown, headers not clickable | site list | 57, 135, 361, 66
1057 | static | "New Site Name:" | 59, 208, 52, 8
1028 | edit | new site name | 115, 206, 150, 12
9050 | radio button, starts a group | "HTTP" | 275, 208, 38, 10
9051 | radio button | "HTTPs" | 314, 208, 39, 10
1058 | static | "Port:" | 363, 208, 16, 8
1029 | edit | port | 379, 206, 39, 12
1063 | button | "&Add New Site Now" | 59, 224, 359, 13
none | horizontal line |  | 8, 248, 412, 1
138 | icon | icon resource 164 | 10, 254, 20, 20
none | static | "Varnholt Kestravue Web Access must be hosted on Microsoft IIS (Internet Information Services) in order to use it. The IIS server can be the local Varnholt server, or a remote Windows server with IIS installed." | 32, 257, 385, 16
1 | default button | "OK" | 312, 282, 50, 14
2 | button | "Cancel" | 371, 282, 50, 14
)"},
    {143, R"(
none | static | "Web View" | 7, 7, 34, 8
none | horizontal line |  | 49, 11, 425, 1
140 | icon | icon resource 163 | 16, 23, 20, 20
none | static | "&Select Folder:" | 44, 25, 44, 8
1048 | combo box, drop-down with edit field, vertical scroll bar | folder box | 95, 22, 378, 90
none | static | "URL:" | 44, 40, 18, 8
1025 | edit, read-only | URL text | 95, 37, 310, 12
none | static | "&Name:" | 44, 57, 22, 8
1021 | edit | name | 95, 55, 310, 12
1019 | check box | "&Enabled" | 44, 74, 41, 10
1018 | check box | "Show this Web View in the main index page" | 95, 74, 173, 10
none | static | "Client Browser Refresh" | 7, 94, 72, 8
none | horizontal line |  | 87, 98, 387, 1
none | icon | icon resource 172 | 16, 107, 20, 20
none | static | "&Client Browser Refresh Interval:" | 44, 111, 100, 8
1017 | edit | client refresh | 148, 109, 38, 12
none | static | "seconds" | 193, 111, 28, 8
none | static | "Specifies how frequent Web View data is refreshed by the Client Device. " | 44, 123, 228, 8
none | static | "For help, " | 275, 123, 28, 8
1049 | static shown as a hyperlink | "click here." | 305, 123, 34, 8
1066 | static | refresh hint | 44, 134, 429, 8
none | static | "Filters" | 7, 148, 19, 8
none | horizontal line |  | 34, 152, 440, 1
none | icon | icon resource 167 | 16, 164, 20, 20
none | static | "A Filter allows you to show only specific results, checks, or check types. When you open the Web View in your Browser, you can select the Filters from a drop down box." | 44, 165, 362, 16
1059 | list view: report style, selection always shown, several rows selectable, headers not clickable | filter list | 44, 186, 429, 66
1008 | button | "&Add Filter.." | 44, 255, 70, 13
1009 | button | "&Remove Filter(s)..." | 120, 255, 70, 13
1010 | button | "&Configure Filter..." | 196, 255, 70, 13
1011 | button | "Move &Up" | 367, 255, 50, 13
1012 | button | "Move &Down" | 423, 255, 50, 13
none | group box |  | 7, 284, 466, 35
138 | icon | icon resource 164 | 9, 290, 20, 20
none | static | "A Web View is a Varnholt Web Access Page representing one single Folder." | 32, 294, 253, 8
none | static | "For help, " | 288, 294, 28, 8
1046 | static shown as a hyperlink | "click here." | 318, 294, 34, 8
none | static | "To learn more about Varnholt Kestravue Web Access," | 31, 305, 206, 8
1045 | static shown as a hyperlink | "click here." | 238, 305, 34, 8
1 | default button | "OK" | 364, 327, 50, 14
2 | button | "Cancel" | 423, 327, 50, 14
)"},
    {151, R"(
8000 | radio button | "&All Results" | 7, 7, 71, 10
8001 | radio button | "&Only the selected Results:" | 7, 21, 98, 10
1036 | list view: report style, selection always shown, headers not clickable |  | 20, 37, 197, 136
1 | default button | "OK" | 108, 179, 50, 14
2 | button | "Cancel" | 167, 180, 50, 14
)"},
    {156, R"(
8000 | radio button | "&All Check Types" | 7, 7, 71, 10
8001 | radio button | "&Only the selected Check Types:" | 7, 21, 117, 10
1036 | list view: report style, selection always shown, headers not clickable |  | 21, 36, 229, 152
1 | default button | "OK" | 143, 196, 50, 14
2 | button | "Cancel" | 201, 197, 50, 14
)"},
    {157, R"(
none | static | "Filter Name" | 7, 7, 36, 8
none | horizontal line |  | 50, 11, 366, 1
none | icon | icon resource 168 | 16, 23, 20, 20
none | static | "Web View:" | 46, 24, 36, 8
1022 | edit, read-only | Web View text | 112, 22, 253, 12
none | static | "Filter Name:" | 45, 37, 38, 8
1060 | edit | filter name | 112, 35, 306, 12
none | static | "Filter What" | 7, 66, 35, 8
none | horizontal line |  | 48, 70, 370, 1
none | icon | icon resource 167 | 16, 83, 20, 20
none | static | "Filter Results:" | 46, 84, 46, 8
1057 | edit, read-only | results summary | 112, 82, 254, 12
1006 | button | "&Select..." | 373, 81, 45, 13
none | static | "Filter Check Types:" | 46, 99, 61, 8
1058 | edit, read-only | check types summary | 112, 97, 254, 12
1007 | button | "&Select..." | 373, 96, 45, 13
none | group box |  | 7, 129, 411, 30
138 | icon | icon resource 164 | 9, 136, 20, 20
none | static | "To learn more about Varnholt Kestravue Web Access," | 31, 142, 204, 8
1044 | static | "click here." | 237, 142, 34, 8
1 | default button | "OK" | 313, 171, 50, 14
2 | button | "Cancel" | 368, 171, 50, 14
)"},
};

// One expected dialog: template id, window caption, and client width and height in dialog units.
struct DialogCase
{
    int id;
    const char* caption;
    // Compared directly with the template's cx and cy, so these are dialog units, not pixels.
    int cx;
    int cy;
};

// The first test requires the template list to hold exactly as many entries as this array. Each id
// here also needs a matching entry in kLayouts for the control test.
const DialogCase kDialogCases[] = {
    {IDD_WEBVIEWS, "Varnholt Web Access Configuration Tool", 504, 359},
    {IDD_PUBLISH, "Host Varnholt Kestravue Web Access on IIS", 426, 305},
    {IDD_WEBVIEW_PROPS, "Varnholt Kestravue Web View Properties", 480, 348},
    {IDD_SELECT_RESULTS, "Select Result(s)", 224, 199},
    {IDD_SELECT_CHECKTYPES, "Select Check Types", 258, 218},
    {IDD_FILTER_PROPS, "Filter Properties", 424, 191},
};

// One parsed layout row, in the same units and order as the template's control list.
struct ExpectedControl
{
    // A row's "none" id becomes IDC_STATIC, which is also the default for a row left unparsed.
    int id = IDC_STATIC;
    // Kept as free text; ExpectKind matches phrases in it by substring.
    std::string kindText;
    // Set only for quoted content. Unquoted descriptions such as refresh seconds leave it empty,
    // which must match a template control with an empty caption.
    std::string caption;
    // Stays 0 unless the content cell reads "icon resource N".
    int iconId = 0;
    // Read from the fourth cell in dialog units, to be compared with the template's x, y, cx and
    // cy.
    UiRect rect;
};

// Strips spaces only, not tabs. Empty or all-space input gives "" because find_first_not_of
// returns npos.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    // For example, "  ab " gives first 2 and last 3, so substr(2, 2) returns "ab".
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Splits on the three-character " | ", so a bar in a caption without spaces on both sides stays
// inside its cell. A line with no separator becomes one cell.
std::vector<std::string> SplitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    // After each separator, the search resumes three characters later, just past " | ".
    for (size_t bar = line.find(" | "); bar != std::string::npos; bar = line.find(" | ", start))
    {
        cells.push_back(Trim(line.substr(start, bar - start)));
        start = bar + 3;
    }
    // Whatever follows the last separator is the final cell, here the rectangle.
    cells.push_back(Trim(line.substr(start)));
    return cells;
}

// The row must have at least four cells: id, kind, content and rectangle, in that order.
ExpectedControl ParseRow(const std::string& line)
{
    std::vector<std::string> cells = SplitCells(line);
    ExpectedControl control;
    // std::stoi throws on an id that is neither "none" nor a number, which ends the test with an
    // exception.
    control.id = cells[0] == "none" ? IDC_STATIC : std::stoi(cells[0]);
    control.kindText = cells[1];
    const std::string& content = cells[2];
    // Only the outer pair of double quotes is removed, so inner single quotes, as around 'Web
    // View', stay in the caption.
    if (content.size() >= 2 && content.front() == '"' && content.back() == '"')
        control.caption = content.substr(1, content.size() - 2);
    else if (content.rfind("icon resource ", 0) == 0)
        control.iconId = std::stoi(content.substr(14));
    // The commas between the four numbers are read into this throwaway character.
    char comma = 0;
    std::istringstream rect(cells[3]);
    // "16, 37, 20, 20" reads as x 16, y 37, cx 20 and cy 20. Each extraction skips the space that
    // follows a comma.
    rect >> control.rect.x >> comma >> control.rect.y >> comma >> control.rect.cx >> comma >>
        control.rect.cy;
    return control;
}

// Every non-blank line becomes one row in its original order, so the blank first and last lines of
// each raw string add nothing.
std::vector<ExpectedControl> ParseLayout(const char* layout)
{
    std::vector<ExpectedControl> controls;
    std::istringstream lines(layout);
    for (std::string line; std::getline(lines, line);)
    {
        if (!Trim(line).empty())
            controls.push_back(ParseRow(line));
    }
    return controls;
}

// Substring test behind every kind-phrase check.
bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The kind and the styles that the kind text of a layout row asks for.
void ExpectKind(const ExpectedControl& expected, const UiControlTemplate& actual,
                const std::string& label)
{
    using K = UiControlKind;
    // Order matters because the phrases are matched as substrings. "combo box, drop-down with edit
    // field" contains "edit", so combo box is tested before edit. "default button" and "radio
    // button" both contain "button", so they come before plain button.
    const std::string& kind = expected.kindText;
    if (Has(kind, "list view"))
    {
        EXPECT_EQ(actual.kind, K::ListView) << label;
        // LVS_SINGLESEL being clear means several rows can be selected, so the flag's absence must
        // agree with the phrase.
        EXPECT_EQ((actual.style & LVS_SINGLESEL) == 0, Has(kind, "several rows selectable"))
            << label;
        EXPECT_EQ((actual.style & LVS_SHOWSELALWAYS) != 0, Has(kind, "selection always shown"))
            << label;
        EXPECT_EQ((actual.style & LVS_NOSORTHEADER) != 0, Has(kind, "headers not clickable"))
            << label;
        // Every list view row in the tables says report style, so LVS_REPORT is required whatever
        // the rest of the text says.
        EXPECT_TRUE(actual.style & LVS_REPORT) << label;
    }
    else if (Has(kind, "combo box"))
    {
        EXPECT_EQ(actual.kind, K::ComboBox) << label;
        // A combo box's type lives in its low style bits, and masking with CBS_DROPDOWNLIST
        // extracts them. The result must be CBS_DROPDOWN, a list with an edit field.
        EXPECT_EQ(actual.style & CBS_DROPDOWNLIST, CBS_DROPDOWN) << label;
        EXPECT_TRUE(actual.style & WS_VSCROLL) << label;
    }
    else if (Has(kind, "edit"))
    {
        EXPECT_EQ(actual.kind, K::Edit) << label;
        EXPECT_EQ((actual.style & ES_READONLY) != 0, Has(kind, "read-only")) << label;
    }
    else if (Has(kind, "radio button"))
    {
        EXPECT_EQ(actual.kind, K::RadioButton) << label;
        // WS_GROUP is required only when the row says it starts a group. Rows without that phrase
        // pass either way.
        EXPECT_TRUE(!Has(kind, "starts a group") || (actual.style & WS_GROUP)) << label;
    }
    else if (Has(kind, "default button"))
        EXPECT_EQ(actual.kind, K::DefaultButton) << label;
    else if (Has(kind, "check box"))
        EXPECT_EQ(actual.kind, K::CheckBox) << label;
    else if (Has(kind, "button"))
        EXPECT_EQ(actual.kind, K::Button) << label;
    else if (Has(kind, "horizontal line"))
        EXPECT_EQ(actual.kind, K::HorizontalLine) << label;
    else if (Has(kind, "group box"))
        EXPECT_EQ(actual.kind, K::GroupBox) << label;
    else if (Has(kind, "icon"))
        EXPECT_EQ(actual.kind, K::Icon) << label;
    else if (Has(kind, "static"))
        EXPECT_EQ(actual.kind, K::Static) << label;
    else
        ADD_FAILURE() << label << ": unknown kind " << kind;
}

// Linear search of kLayouts by dialog id, returning nullptr when no entry matches.
const char* FindLayout(int dialogId)
{
    for (const auto& [id, layout] : kLayouts)
    {
        if (id == dialogId)
            return layout;
    }
    return nullptr;
}
} // namespace

TEST(UiTemplateTable, EveryDialogHasItsCaptionAndSize)
{
    // Equal counts, plus a found template for each case, mean every template is covered as long as
    // the case ids are distinct.
    EXPECT_EQ(GetDialogTemplates().size(), std::size(kDialogCases));
    for (const DialogCase& dialog : kDialogCases)
    {
        const UiDialogTemplate* actual = FindDialogTemplate(dialog.id);
        ASSERT_NE(actual, nullptr) << dialog.id;
        EXPECT_STREQ(actual->caption, dialog.caption) << dialog.id;
        EXPECT_EQ(actual->cx, dialog.cx) << dialog.id;
        EXPECT_EQ(actual->cy, dialog.cy) << dialog.id;
        // Every dialog must use exactly the modal frame with caption and system menu, with no
        // other style bits.
        EXPECT_EQ(actual->style, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU) << dialog.id;
    }
}

TEST(UiTemplateTable, EveryControlMatchesItsLayoutRow)
{
    for (const DialogCase& dialog : kDialogCases)
    {
        const UiDialogTemplate* actual = FindDialogTemplate(dialog.id);
        ASSERT_NE(actual, nullptr) << dialog.id;
        // Rows are compared by position, so a table's order must follow the template's control
        // order. Inserting a control means inserting its row at the same place.
        std::vector<ExpectedControl> expected = ParseLayout(FindLayout(dialog.id));
        // On a count mismatch, this dialog's rows stop being compared, because indexing would go
        // out of step.
        ASSERT_EQ(actual->controls.size(), expected.size()) << "dialog " << dialog.id;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const UiControlTemplate& control = actual->controls[i];
            // The label names the dialog, the 1-based row and its kind and caption, so a failure
            // points to one table line.
            std::string label = "dialog " + std::to_string(dialog.id) + " row " +
                                std::to_string(i + 1) + " (" + expected[i].kindText + " " +
                                expected[i].caption + ")";
            EXPECT_EQ(control.id, expected[i].id) << label;
            ExpectKind(expected[i], control, label);
            // Controls whose layout content is unquoted must have an empty caption here.
            EXPECT_EQ(std::string(control.caption), expected[i].caption) << label;
            // Rows without an icon resource expect 0.
            EXPECT_EQ(control.iconId, expected[i].iconId) << label;
            // The whole rectangle is compared at once, in dialog units, before any conversion to
            // pixels.
            EXPECT_EQ((UiRect{control.x, control.y, control.cx, control.cy}), expected[i].rect)
                << label;
        }
    }
}

TEST(UiTemplateTable, StringTableAndIcons)
{
    // Each string id paired with its exact expected text.
    const std::pair<int, const char*> strings[] = {
        {112, "You cannot edit multiple views."},
        {113, "Select the Web View you want to edit."},
        {114, "Select the Web View you want to delete."},
        {123, "Select the Web Filter you want to delete."},
        {124, "Required field: Name."},
        {126, "You can only perform this operation on the machine that has the Kestravue Engine "
              "(Varnholt Kestravue service) running."},
        {134, "Memory allocation failed."},
    };
    for (const auto& [id, text] : strings)
        EXPECT_STREQ(GetResourceString(id), text) << id;
    // An id outside the table must give an empty string, not a null pointer.
    EXPECT_STREQ(GetResourceString(999), "");
    // Every icon resource that a layout row names, plus 128, must be found.
    for (int icon : {128, 162, 163, 164, 167, 168, 172, 173})
        EXPECT_NE(FindIconResource(icon), nullptr) << icon;
    EXPECT_EQ(FindIconResource(999), nullptr);
}

// The window built from each template puts every control at its rectangle converted to pixels.
// Icons fill the square of their rectangle, lines are one etched line, a combo box one line with
// its list dropping down, a caption of one line keeps at least its rectangle, and a text that
// continues the one before it may move left to where that one ends.
TEST(UiTemplateTable, WindowsPlaceEveryControlAtItsRectangle)
{
    GetTestUiRuntime();
    for (const DialogCase& dialog : kDialogCases)
    {
        CUiTestDriver driver(
            [&](CUiDrivenDialog& running)
            {
                EXPECT_EQ(running.GetCaption(), dialog.caption);
                // The controls are read from the template rather than the tables, so this test
                // holds for whatever controls each template defines.
                for (const UiControlTemplate& control : FindDialogTemplate(dialog.id)->controls)
                {
                    // Unnamed controls share IDC_STATIC and cannot be looked up one at a time, so
                    // only controls with their own id are checked.
                    if (control.id == IDC_STATIC)
                        continue;
                    // The template's dialog-unit rectangle is converted with the same rounding
                    // that the window building is expected to use.
                    UiRect expected =
                        DialogUnitsToPixels({control.x, control.y, control.cx, control.cy});
                    UiRect actual = running.GetRect(control.id);
                    std::string label =
                        std::to_string(dialog.id) + "/" + std::to_string(control.id);
                    // A static may only start further left and be wider. For example, one expected
                    // at x 200 and width 50 passes at x 190 with width 70, but fails at x 205.
                    if (control.kind == UiControlKind::Static)
                        EXPECT_LE(actual.x, expected.x) << label;
                    else
                        EXPECT_EQ(actual.x, expected.x) << label;
                    EXPECT_EQ(actual.y, expected.y) << label;
                    if (control.kind == UiControlKind::Icon)
                        EXPECT_EQ(actual.cx, std::min(expected.cx, expected.cy)) << label;
                    else if (control.kind == UiControlKind::Static)
                        EXPECT_GE(actual.cx, expected.cx) << label;
                    else
                        EXPECT_EQ(actual.cx, expected.cx) << label;
                    // Only these three kinds may differ in height; every other control must keep
                    // its converted height exactly.
                    bool ownHeight = control.kind == UiControlKind::ComboBox ||
                                     control.kind == UiControlKind::Icon ||
                                     control.kind == UiControlKind::HorizontalLine;
                    EXPECT_TRUE(ownHeight || actual.cy == expected.cy) << label;
                }
                running.End(IDCANCEL);
            });
        // A plain dialog built from the id alone runs each template. The driver created just
        // before it closes the dialog with IDCANCEL, which DoModal must return.
        CUiDialog plain(dialog.id);
        EXPECT_EQ(plain.DoModal(), IDCANCEL);
    }
}
