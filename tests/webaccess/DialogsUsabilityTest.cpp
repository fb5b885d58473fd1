// The six dialogs of the program, opened as a user opens them from the main dialog, as
// assistive technology, keyboard users and the eye meet them: every control that takes the
// focus has a name of its own, help links are links, F1 opens each dialog's help, and no text
// is cut, covers another control or stands apart from the link it leads into.
#include "app/VhWeb20CfgApp.h"
#include "iis/DlgPublish.h"
#include "platform/ui/UiColourScheme.h"
#include "platform/ui/UiDialogUnits.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/resource.h"
#include "tests/support/ArgvRecords.h"
#include "tests/support/StoreFixture.h"
#include "webaccess/DlgWebViews.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Builds the path of a demo file under VH_SOURCE_DIR, or under "." when that is unset, such as
// "./scripts/demo-tree.txt".
std::string DemoFile(const char* name)
{
    const char* source = std::getenv("VH_SOURCE_DIR");
    return std::string(source ? source : ".") + "/scripts/" + name;
}

// The links of each dialog and the anchor its help key opens.
struct SDialogExpectation
{
    // Ids of controls that must be reported as links and take the focus.
    std::vector<int> links;
    // Anchor appended to the manual's path; pressing F1 in the dialog must open that exact target.
    const char* helpAnchor;
};

// Built once on first use and shared by every test. at() throws for a dialog id that is not
// listed, so each dialog VisitAll reaches needs an entry here.
const std::map<int, SDialogExpectation>& Expectations()
{
    static const std::map<int, SDialogExpectation> expectations = {
        {IDD_WEBVIEWS,
         {{IDC_HOSTED_AS, IDC_HELP_REFRESH, IDC_HELP_HOSTING, IDC_HELP_WEBVIEWS,
           IDC_HELP_WEBACCESS},
          "#Web_Access"}},
        {IDD_WEBVIEW_PROPS,
         {{IDC_HELP_CLIENT_REFRESH, IDC_HELP_WEBVIEWS, IDC_HELP_WEBACCESS},
          "#Web_Access_Web_Views"}},
        {IDD_FILTER_PROPS, {{IDC_FILTER_HELP}, "#Web_Access_Web_Views"}},
        {IDD_SELECT_RESULTS, {{}, "#Web_Access_Web_Views"}},
        {IDD_SELECT_CHECKTYPES, {{}, "#Web_Access_Web_Views"}},
        {IDD_PUBLISH, {{}, "#Web_Access_Host_Web_Access_on_IIS"}},
    };
    return expectations;
}

bool Overlap(const UiRect& a, const UiRect& b)
{
    // Treats rectangles as half-open, so edges that only touch do not overlap. For example, a at x
    // 0 with width 10 and b at x 10 do not overlap, because 10 < 10 is false.
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

// Identifies a control in failure messages by its id and its quoted text.
std::string Describe(const SUiControlBox& box)
{
    return "control " + std::to_string(box.id) + " \"" + box.text + "\"";
}

// Every control is indexed by id, but only focusable controls are checked for a name. A name
// counts as its own only if no other focusable control in the dialog carries it.
void CheckAccessibility(const CUiDrivenDialog& dialog)
{
    const int id = dialog.GetTemplateId();
    std::map<std::string, int> names;
    std::map<int, SUiAccessibleControl> byId;
    for (const SUiAccessibleControl& control : dialog.GetAccessibleControls())
    {
        byId[control.id] = control;
        if (!control.focusable)
            continue;
        EXPECT_FALSE(control.name.empty()) << "dialog " << id << ", control " << control.id;
        // The pre-increment yields the new count, so the first control with a name gives 1 and a
        // second control with the same name gives 2 and fails.
        EXPECT_EQ(++names[control.name], 1)
            << "dialog " << id << ": \"" << control.name << "\" names two controls";
    }
    for (int link : Expectations().at(id).links)
    {
        // A link id absent from the reported controls gets a default-constructed entry from
        // operator[], so it is still checked.
        EXPECT_TRUE(byId[link].link) << "dialog " << id << ", link " << link;
        EXPECT_TRUE(byId[link].focusable) << "dialog " << id << ", link " << link;
    }
}

void CheckLayout(const CUiDrivenDialog& dialog)
{
    const int id = dialog.GetTemplateId();
    // All four lists are tried in every dialog; the loops only run over the rows and columns the
    // dialog reports for each list.
    for (int list : {IDC_WEBVIEW_LIST, IDC_FILTER_LIST, IDC_SELECT_LIST, IDC_SITE_LIST})
    {
        for (int row = 0; row < dialog.GetRowCount(list); ++row)
        {
            // Every column must be at least as wide as the content of each of its cells; e.g. a
            // column of width 52 with a cell needing 60 fails.
            for (int column = 0; column < dialog.GetColumnCount(list); ++column)
                EXPECT_GE(dialog.GetColumnWidth(list, column),
                          dialog.GetCellContentWidth(list, row, column))
                    << "dialog " << id << ": cut cell " << row << "," << column << " \""
                    << dialog.GetRowText(list, row, column) << "\"";
        }
    }
    // A lead-in ends at most this far before its link.
    const int maxGap = DialogUnitsToPixels({0, 0, 4, 0}).cx;
    // The client width is the right limit for every text; a text rectangle ending past it is
    // reported as outside.
    const UiRect client = dialog.GetClientRect();
    std::vector<SUiControlBox> boxes = dialog.GetControlBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const SUiControlBox& box = boxes[i];
        // Only text controls with content are measured; empty labels and non-text controls are
        // skipped as subjects, though they still serve as "other" below.
        if (!box.isText || box.text.empty())
            continue;
        EXPECT_LE(box.textRect.cx, box.rect.cx) << "dialog " << id << ": cut " << Describe(box);
        EXPECT_LE(box.textRect.cy, box.rect.cy) << "dialog " << id << ": cut " << Describe(box);
        EXPECT_LE(box.textRect.x + box.textRect.cx, client.cx)
            << "dialog " << id << ": outside " << Describe(box);
        for (size_t j = 0; j < boxes.size(); ++j)
        {
            const SUiControlBox& other = boxes[j];
            // Frames are skipped because texts inside a frame lie within its rectangle by layout.
            if (j == i || other.isFrame)
                continue;
            // Text is compared against the other control's text rectangle when it is text, and
            // against its whole rectangle otherwise.
            EXPECT_FALSE(Overlap(box.textRect, other.isText ? other.textRect : other.rect))
                << "dialog " << id << ": " << Describe(box) << " covers " << Describe(other);
        }
        // A lead-in is the sentence that runs into the link ("For help, "), not a field label
        // ("Hosted as:").
        const SUiControlBox* leadIn = i > 0 ? &boxes[i - 1] : nullptr;
        // Only the vertical ranges are compared, by placing both on the same one-pixel column at x
        // 0; e.g. y 10 with height 8 and y 14 with height 8 share a row.
        bool sameRow =
            leadIn && leadIn->isText &&
            Overlap({0, box.rect.y, 1, box.rect.cy}, {0, leadIn->rect.y, 1, leadIn->rect.cy});
        // The lead-in candidate is the control just before this one in GetControlBoxes order. It
        // counts only if it is non-link text on the same row and lies to the left. Labels ending
        // in ':' are excluded.
        if (box.isLink && sameRow && !leadIn->isLink && leadIn->text.back() != ':' &&
            leadIn->textRect.x < box.textRect.x)
        {
            // The gap is the link text's left edge minus the lead-in text's right edge; e.g.
            // lead-in text from 10 to 60 and link at 66 gives a gap of 6 pixels, compared with
            // four dialog units.
            EXPECT_LE(box.textRect.x - (leadIn->textRect.x + leadIn->textRect.cx), maxGap)
                << "dialog " << id << ": " << Describe(*leadIn) << " stands apart from "
                << Describe(box);
        }
    }
}

class DialogsUsabilityTest : public ::testing::Test
{
protected:
    // Each test starts with the demo data in a fresh store, and with htm files opened by the argv
    // recorder so that help requests can be read back.
    void SetUp() override
    {
        GetTestUiRuntime();
        m_app.GetAccessRights().SetRole(700);
        // Registers the recorder as the program that opens htm files, with the file passed as a
        // quoted "%1", so each help request becomes a recorded run.
        ASSERT_TRUE(m_store.GetRoots().WriteHive(
            "HKCR", CArgvRecords::GetHtmHive(CArgvRecords::GetRecorderPath() + " \"%1\"")));
        ASSERT_TRUE(m_store.RegisterComponent());
        // The demo's tree and Web Views: what a user of the demo meets.
        ASSERT_TRUE(m_store.CreateStore());
        ASSERT_EQ(m_store.RunKvcfg({"import", DemoFile("demo-tree.txt")}).exitCode, 0);
        ASSERT_EQ(CStoreFixture::RunProgram(
                      {CStoreFixture::GetBinDir() + "/demoviews", DemoFile("demo-webviews.txt")})
                      .exitCode,
                  0);
        // Slot 10 gets fixed settings before any dialog opens.
        ASSERT_EQ(m_store
                      .RunKvcfg({"set-slot", "10",
                                 "Enabled:=1;;RefreshSecs:=30;;URL:=http://srv:8080/;;"
                                 "DefHtmlFile:=start.html"})
                      .exitCode,
                  0);
    }

    // Opens every dialog as a user does (the host dialog on its own: with Web Access hosted
    // the main dialog offers "Remove Hosting..." in its place); check runs on each.
    std::vector<int> VisitAll(const std::function<void(CUiDrivenDialog&)>& check)
    {
        // check runs on each dialog before any action, so it sees the dialog's start state. The
        // handler then opens the next dialog from inside the current one: list, Add, properties
        // (folder chosen), Add Filter, filter, and both selection dialogs. Those nested dialogs
        // finish before the click returns.
        std::vector<int> visited;
        CUiTestDriver driver(
            [&](CUiDrivenDialog& dialog)
            {
                visited.push_back(dialog.GetTemplateId());
                check(dialog);
                switch (dialog.GetTemplateId())
                {
                case IDD_WEBVIEWS:
                    dialog.Click(IDC_ADD_VIEW);
                    break;
                case IDD_WEBVIEW_PROPS:
                    dialog.ChooseComboItem(IDC_FOLDER_COMBO,
                                           "[8] All checks\\Head Office\\Network");
                    dialog.Click(IDC_ADD_FILTER);
                    break;
                case IDD_FILTER_PROPS:
                    dialog.Click(IDC_SELECT_RESULTS);
                    dialog.Click(IDC_SELECT_CHECKTYPES);
                    break;
                default:
                    break;
                }
                // Cancel closes whatever the steps above left open, so every nested DoModal
                // returns back up the chain.
                if (!dialog.IsEnded())
                    dialog.End(IDCANCEL);
            });
        CDlgWebViews dialog;
        dialog.DoModal();
        // The host dialog is opened directly, after the chain above has closed, with a web root
        // inside the store's data folder; this makes it the last entry of visited.
        CDlgPublish publish("localhost", (m_store.GetDataFolder() + "\\WebRoot\\").c_str(), "",
                            "index.html", nullptr);
        publish.DoModal();
        return visited;
    }

    CStoreFixture m_store;
    CVhWeb20CfgApp m_app;
};

// Listed in the order VisitAll opens the dialogs, since the tests compare the visited ids as an
// ordered vector.
const std::vector<int> kAllDialogs = {IDD_WEBVIEWS,       IDD_WEBVIEW_PROPS,     IDD_FILTER_PROPS,
                                      IDD_SELECT_RESULTS, IDD_SELECT_CHECKTYPES, IDD_PUBLISH};
} // namespace

TEST_F(DialogsUsabilityTest, EveryFocusableControlHasItsOwnNameAndLinksAreLinks)
{
    // Comparing the visited ids also proves that every dialog was reached, and so was checked.
    EXPECT_EQ(VisitAll(CheckAccessibility), kAllDialogs);
}

TEST_F(DialogsUsabilityTest, NoTextIsCutOrCoversAnotherAndLeadInsMeetTheirLinks)
{
    EXPECT_EQ(VisitAll(CheckLayout), kAllDialogs);
}

TEST_F(DialogsUsabilityTest, TheHelpKeyOpensEachDialogsHelp)
{
    // Collects the argument lists of the recorder runs that opening help starts.
    CArgvRecords records(m_store.GetRoots().GetSystemRoot() + "/records");
    std::vector<int> visited = VisitAll([](CUiDrivenDialog& dialog) { dialog.PressKey(VK_F1); });
    ASSERT_EQ(visited, kAllDialogs);
    std::multiset<std::string> opened;
    // Waits for one run per dialog; the last argument of each run is the target it was asked to
    // open. A run with no arguments records "", which matches no expected target.
    for (const CArgvRecords::Arguments& run : records.WaitForRuns(kAllDialogs.size()))
        opened.insert(run.empty() ? "" : run.back());
    // A multiset is used because the order of runs is not relied on. Four dialogs share
    // "#Web_Access_Web_Views", so duplicates must be counted rather than collapsed.
    std::multiset<std::string> expected;
    const std::string manual = "file://" + CStoreFixture::GetBinDir() + "/Help/manual.htm";
    for (int id : kAllDialogs)
        expected.insert(manual + Expectations().at(id).helpAnchor);
    EXPECT_EQ(opened, expected);
}

// Pictures of the six dialogs under a dark palette (docs/ shows them), under <build>/ui-renders.
TEST_F(DialogsUsabilityTest, EveryDialogRendersUnderADarkPalette)
{
    // Pictures go under VH_BUILD_DIR/ui-renders, or ./ui-renders when the variable is unset; the
    // folder is created if missing.
    const char* build = std::getenv("VH_BUILD_DIR");
    const std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "ui-renders";
    std::filesystem::create_directories(folder);
    const std::map<int, const char*> names = {{IDD_WEBVIEWS, "main-dialog"},
                                              {IDD_WEBVIEW_PROPS, "webview-dialog"},
                                              {IDD_FILTER_PROPS, "filter-dialog"},
                                              {IDD_SELECT_RESULTS, "results-dialog"},
                                              {IDD_SELECT_CHECKTYPES, "checktypes-dialog"},
                                              {IDD_PUBLISH, "host-dialog"}};
    // The dark scheme applies to every dialog VisitAll opens; it is set back to System afterwards
    // so later tests do not run under it.
    SetUiColourScheme(UiColourScheme::Dark);
    std::vector<int> visited = VisitAll(
        [&](CUiDrivenDialog& dialog)
        {
            std::filesystem::path png =
                folder / (std::string("dark-") + names.at(dialog.GetTemplateId()) + ".png");
            // The old picture is removed first, so a file left by an earlier run cannot pass the
            // size check.
            std::filesystem::remove(png);
            EXPECT_TRUE(dialog.Render(png.c_str())) << png;
            // More than 1000 bytes is taken as proof that a real picture was written rather than
            // an empty file.
            EXPECT_GT(std::filesystem::file_size(png), 1000u) << png;
        });
    SetUiColourScheme(UiColourScheme::System);
    EXPECT_EQ(visited, kAllDialogs);
}
