// The hyperlink control on a dialog of the test's own (attach, colours, hover, fitting, clicks)
// and the command lines with which it starts the program registered for ".htm" files.
#include "common/VhcHyperLink.h"

#include "platform/ui/UiColourScheme.h"
#include "platform/ui/UiColours.h"
#include "platform/ui/UiDataExchange.h"
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "tests/support/ArgvRecords.h"
#include "tests/support/TempRoots.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Arguments = CArgvRecords::Arguments;

// Control ids follow on from 200; the dialog id stands apart.
enum
{
    IDC_L_LEFT = 200,
    IDC_L_CENTRE,
    IDC_L_RIGHT,
    IDC_L_TARGET,
    IDD_L_DIALOG = 9100,
};

// The left link starts with no alignment style; the centre and right links test that AdjustToFit
// keeps their aligned edge, and the target control starts empty.
constexpr UiControlTemplate kLinkControls[] = {
    {IDC_L_LEFT, UiControlKind::Static, "click here.", 7, 7, 150, 10},
    {IDC_L_CENTRE, UiControlKind::Static, "a centred link text", 7, 20, 150, 10, SS_CENTER},
    {IDC_L_RIGHT, UiControlKind::Static, "a right-aligned link text", 7, 33, 150, 10, SS_RIGHT},
    {IDC_L_TARGET, UiControlKind::Static, "", 7, 46, 150, 10, SS_NOPREFIX},
    {IDOK, UiControlKind::DefaultButton, "OK", 60, 62, 50, 14},
    {IDCANCEL, UiControlKind::Button, "Cancel", 114, 62, 50, 14},
};

constexpr UiDialogTemplate kLinkTemplate = {
    IDD_L_DIALOG, "Links", 170, 82, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, kLinkControls};

// The link, visited and hover colours a new link has by default.
constexpr COLORREF kLinkColour = RGB(0, 0, 140);
constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);
// The target link shows this address instead of its own empty text.
constexpr const char* kTarget = "http://srv:8080/";

class CLinkDialog : public CUiDialog
{
public:
    // The address is set before the control is attached, so attaching shows it as the control's
    // text.
    CLinkDialog() : CUiDialog(kLinkTemplate) { target.SetURL(kTarget); }

    CVhcHyperLink left;
    CVhcHyperLink centre;
    CVhcHyperLink right;
    CVhcHyperLink target;

protected:
    // Attaching each link to its static control during data exchange is what gives the links their
    // text, tooltip, cursor and colours.
    void DoDataExchange(CUiDataExchange& dx) override
    {
        DDX_Control(dx, IDC_L_LEFT, left);
        DDX_Control(dx, IDC_L_CENTRE, centre);
        DDX_Control(dx, IDC_L_RIGHT, right);
        DDX_Control(dx, IDC_L_TARGET, target);
    }
};

// Runs the dialog; act works on it, then Escape ends it.
void RunLinks(CLinkDialog& links, const std::function<void(CUiDrivenDialog&)>& act)
{
    // The driver runs the callback once the dialog is showing; pressing Escape afterwards ends
    // DoModal.
    CUiTestDriver driver(
        [&](CUiDrivenDialog& dialog)
        {
            act(dialog);
            dialog.PressEscape();
        });
    // DoModal returns only after the callback and the Escape have run.
    links.DoModal();
}

// Temporary roots, a folder where started recorders leave their arguments, and the registered
// open command.
class HyperLinkOpenTest : public ::testing::Test
{
protected:
    void Register(const std::string& command)
    {
        // Replaces the HKCR hive with one registering the given command to open ".htm" files.
        ASSERT_TRUE(m_roots.WriteHive("HKCR", CArgvRecords::GetHtmHive(command)));
    }

    // Places the recorder at a Windows path of the system root ("C:\..." -> drives/c/...).
    void PlaceRecorderAt(const std::string& relativePosixPath)
    {
        // "c/Program Files/..." becomes drives/c/Program Files/... under the system root, where a
        // C: path is looked up.
        fs::path place = fs::path(m_roots.GetSystemRoot()) / "drives" / relativePosixPath;
        fs::create_directories(place.parent_path());
        // A symbolic link, so the recorder runs under the Windows-looking name.
        fs::create_symlink(CArgvRecords::GetRecorderPath(), place);
    }

    std::vector<Arguments> WaitForRuns() const { return m_records.WaitForRuns(); }
    std::vector<fs::path> RecordFiles() const { return m_records.GetRecordFiles(); }

    CTempRoots m_roots;
    // Declared after m_roots because its folder is built from m_roots, and members are initialised
    // in declaration order.
    CArgvRecords m_records{fs::path(m_roots.GetSystemRoot()) / "records"};
};

// Quotes, blanks and shell characters: a shell would split it or run the command inside.
std::string ShellTarget(const fs::path& records)
{
    // If the target were passed through a shell, the $(...) or backquoted touch would create
    // INJECTED or INJECTED2 in the records folder.
    return "http://srv:8080/a b?x=\"1\"&y='2';$(touch " + (records / "INJECTED").string() +
           ")|`touch " + (records / "INJECTED2").string() + "`>out";
}
} // namespace

TEST(VhcHyperLinkTest, AttachTakesTheTextAsTargetAndShowsAGivenTarget)
{
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // With no address set, the left link takes its text as the address and shows it
                 // as the tooltip.
                 EXPECT_EQ(std::string(links.left.GetURL()), "click here.");
                 EXPECT_EQ(dialog.GetToolTip(IDC_L_LEFT), "click here.");
                 EXPECT_EQ(dialog.GetText(IDC_L_TARGET), kTarget);
                 EXPECT_EQ(dialog.GetToolTip(IDC_L_TARGET), kTarget);
                 EXPECT_TRUE(dialog.HasLinkCursor(IDC_L_LEFT));
                 // The link adds SS_NOTIFY so its static control reports clicks.
                 EXPECT_TRUE(links.left.GetStyle() & SS_NOTIFY);
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT), kLinkColour);
                 // Without hovering, the link is not underlined.
                 EXPECT_FALSE(dialog.IsUnderlined(IDC_L_LEFT));
                 links.target.SetURL("https://other/");
                 // Setting a new address updates the tooltip at once.
                 EXPECT_EQ(dialog.GetToolTip(IDC_L_TARGET), "https://other/");
             });
}

TEST(VhcHyperLinkTest, HoverUnderlinesAndColoursUntilTheTimerSeesThePointerLeave)
{
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // Hovering underlines the text and shows the hover colour as made readable
                 // against the link's background.
                 dialog.MovePointerOver(IDC_L_LEFT);
                 EXPECT_TRUE(dialog.IsUnderlined(IDC_L_LEFT));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT),
                           GetReadableColour(kHoverColour, links.left.GetBackgroundColor()));
                 // A timer with id kTimerId watches for the pointer leaving.
                 EXPECT_TRUE(links.left.IsTimerSet(CVhcHyperLink::kTimerId));
                 dialog.RunTimers();
                 EXPECT_TRUE(dialog.IsUnderlined(IDC_L_LEFT)) << "pointer still over the link";
                 dialog.MovePointerAway();
                 // Moving the pointer away does nothing by itself; only the next timer tick ends
                 // hovering.
                 EXPECT_TRUE(dialog.IsUnderlined(IDC_L_LEFT)) << "only the timer ends hovering";
                 dialog.RunTimers();
                 EXPECT_FALSE(dialog.IsUnderlined(IDC_L_LEFT));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT), kLinkColour);
                 // Once hovering ends, the link colour returns and the timer is gone.
                 EXPECT_FALSE(links.left.IsTimerSet(CVhcHyperLink::kTimerId));
             });
}

TEST(VhcHyperLinkTest, UnderlineModesAlwaysAndNever)
{
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // 1 underlines always, 0 never; hovering still changes the colour in both modes.
                 links.left.SetUnderline(1);
                 links.right.SetUnderline(0);
                 EXPECT_TRUE(dialog.IsUnderlined(IDC_L_LEFT));
                 dialog.MovePointerOver(IDC_L_RIGHT);
                 EXPECT_FALSE(dialog.IsUnderlined(IDC_L_RIGHT));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_RIGHT),
                           GetReadableColour(kHoverColour, links.right.GetBackgroundColor()));
                 dialog.MovePointerOver(IDC_L_LEFT);
                 dialog.MovePointerAway();
                 dialog.RunTimers();
                 // After the pointer has left and the timer has run, the always-underlined link
                 // stays underlined.
                 EXPECT_TRUE(dialog.IsUnderlined(IDC_L_LEFT));
                 EXPECT_FALSE(dialog.IsUnderlined(IDC_L_RIGHT));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_RIGHT), kLinkColour);
             });
}

TEST(VhcHyperLinkTest, ColoursAndTheSystemHighlightForHover)
{
    CLinkDialog links;
    // Defaults are checked before the dialog runs, so they hold before attaching.
    EXPECT_EQ(links.left.GetLinkColour(), kLinkColour);
    EXPECT_EQ(links.left.GetVisitedColour(), kVisitedColour);
    EXPECT_EQ(links.left.GetHoverColour(), kHoverColour);
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // Given only link and visited colours, the hover colour becomes the system
                 // highlight colour.
                 links.left.SetColours(RGB(1, 2, 3), RGB(4, 5, 6));
                 EXPECT_EQ(links.left.GetHoverColour(), CUiStatic::GetSysColor(COLOR_HIGHLIGHT));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT), RGB(1, 2, 3));
                 // Marking the link visited switches it to the visited colour.
                 links.left.SetVisited(1);
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT), RGB(4, 5, 6));
                 dialog.MovePointerOver(IDC_L_LEFT);
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT),
                           CUiStatic::GetSysColor(COLOR_HIGHLIGHT));
                 // Red text on any background is drawn as given: colours the program sets are not
                 // adjusted for readability.
                 links.right.SetColours(RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0));
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_RIGHT), RGB(255, 0, 0));
             });
}

TEST(VhcHyperLinkTest, AdjustToFitKeepsTheAlignedEdge)
{
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // Each attached link is checked for its fitted width, then given the text "ab"
                 // and fitted again.
                 struct Case
                 {
                     int id;
                     CVhcHyperLink& link;
                 } cases[] = {{IDC_L_LEFT, links.left},
                              {IDC_L_CENTRE, links.centre},
                              {IDC_L_RIGHT, links.right}};
                 for (const Case& c : cases)
                 {
                     UiRect before = dialog.GetRect(c.id);
                     int width = 0;
                     int height = 0;
                     c.link.MeasureText(c.link.GetWindowText().c_str(), TRUE, width, height);
                     // Attaching already sized the control to its text's width.
                     EXPECT_EQ(before.cx, width) << c.id << ": fitted when attached";
                     c.link.SetWindowText("ab");
                     c.link.AdjustToFit();
                     UiRect after = dialog.GetRect(c.id);
                     c.link.MeasureText("ab", TRUE, width, height);
                     EXPECT_EQ(after.cx, width) << c.id;
                     EXPECT_EQ(after.cy, height) << c.id;
                     // The top edge never moves when fitting.
                     EXPECT_EQ(after.y, before.y) << c.id;
                     // A left link keeps its left edge and a right link its right edge; a centred
                     // one keeps its centre within 1, allowing for an odd difference in width.
                     if (c.id == IDC_L_LEFT)
                         EXPECT_EQ(after.x, before.x);
                     else if (c.id == IDC_L_RIGHT)
                         EXPECT_EQ(after.x + after.cx, before.x + before.cx);
                     else
                         EXPECT_NEAR(after.x + after.cx / 2.0, before.x + before.cx / 2.0, 1.0);
                 }
             });
}

TEST_F(HyperLinkOpenTest, RegisteredCommandLinesStartOneProgramWithTheTargetAsOneArgument)
{
    // The first case uses this C: path inside quotes, which must resolve to the recorder placed
    // here.
    PlaceRecorderAt("c/Program Files/Browser/b.exe");
    const std::string recorder = CArgvRecords::GetRecorderPath();
    const std::string target = ShellTarget(m_records.GetFolder());
    struct Case
    {
        const char* label;
        std::string command;
        // A quoted or bare %1 is replaced by the target, a command without %1 gets the target
        // appended, and the last case follows Windows argument quoting: backslashes count before a
        // quote, "" inside quotes gives one quote, and "" alone gives an empty argument.
        Arguments expected;
    } cases[] = {
        {"quoted placeholder",
         "\"C:\\Program Files\\Browser\\b.exe\" -url \"%1\" --tail",
         {"-url", target}},
        {"bare placeholder", recorder + " --new %1 --tail", {"--new", target}},
        {"no placeholder", recorder + " --flag", {"--flag", target}},
        {"Windows quoting",
         recorder + " \"a b\" c\\\"d \"e\"\"f\" g\\\\\"h i\" j\\k \"\" %1",
         {"a b", "c\"d", "e\"f", "g\\h i", "j\\k", "", target}},
    };
    for (const Case& c : cases)
    {
        // Records of the previous case are removed so WaitForRuns sees only this case's run.
        for (const fs::path& old : RecordFiles())
            fs::remove(old);
        Register(c.command);
        // A result above 32 means a program was started.
        EXPECT_GT(CVhcHyperLink::OpenURL(target.c_str(), SW_SHOW), 32) << c.label;
        std::vector<Arguments> runs = WaitForRuns();
        // Each open starts the program exactly once, with the whole target as one argument.
        ASSERT_EQ(runs.size(), 1u) << c.label;
        EXPECT_EQ(runs[0], c.expected) << c.label;
    }
    // Neither file exists, so no shell interpreted the target.
    EXPECT_FALSE(fs::exists(m_records.GetFolder() / "INJECTED"));
    EXPECT_FALSE(fs::exists(m_records.GetFolder() / "INJECTED2"));
}

TEST_F(HyperLinkOpenTest, AProgramNamedWithoutFolderIsFoundAlongThePath)
{
    const char* oldPath = std::getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    fs::path folder = fs::path(m_roots.GetSystemRoot()) / "bin";
    fs::create_directories(folder);
    fs::create_symlink(CArgvRecords::GetRecorderPath(), folder / "vh-browser");
    // The folder that does not exist comes first, so the search must skip it before finding
    // vh-browser.
    setenv("PATH", ("/nonexistent:" + folder.string() + ":" + saved).c_str(), 1);
    Register("vh-browser \"%1\"");
    LONG_PTR result = CVhcHyperLink::OpenURL(kTarget, SW_SHOW);
    // PATH is restored before any assertion can end the test.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_GT(result, 32);
    std::vector<Arguments> runs = WaitForRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Arguments{kTarget});
}

TEST_F(HyperLinkOpenTest, APathTargetGoesAsAFileUrlKeepingItsAnchor)
{
    Register(CArgvRecords::GetRecorderPath() + " \"%1\"");
    const std::string root = m_roots.GetSystemRoot();
    // A C: path maps under the system root's drives/c with blanks as %20, backslashes turn into
    // slashes, a POSIX path stays absolute, and the anchor after # is kept.
    struct Case
    {
        std::string target;
        std::string expected;
    } cases[] = {
        {"C:\\Program Files\\Kestravue\\Help\\manual.htm#Web_Access",
         "file://" + root + "/drives/c/Program%20Files/Kestravue/Help/manual.htm#Web_Access"},
        {"/opt/kestravue/Help\\manual.htm#Web_Access_Web_Views",
         "file:///opt/kestravue/Help/manual.htm#Web_Access_Web_Views"},
        {"\\Help\\manual.htm", "file:///Help/manual.htm"},
    };
    for (const Case& c : cases)
    {
        for (const fs::path& old : RecordFiles())
            fs::remove(old);
        EXPECT_GT(CVhcHyperLink::OpenURL(c.target.c_str(), SW_SHOW), 32) << c.target;
        std::vector<Arguments> runs = WaitForRuns();
        ASSERT_EQ(runs.size(), 1u) << c.target;
        EXPECT_EQ(runs[0], Arguments{c.expected}) << c.target;
    }
}

TEST_F(HyperLinkOpenTest, NothingRegisteredOrTooLongStartsNothing)
{
    struct Case
    {
        const char* label;
        std::string hive;
        std::string target;
        LONG_PTR expected;
    } cases[] = {
        {"no .htm key", "Windows Registry Editor Version 5.00\n\n", kTarget, 0},
        {"no open command", CArgvRecords::GetHtmHive(""), kTarget, 0},
        {"missing program", CArgvRecords::GetHtmHive("C:\\Missing\\b.exe \"%1\""), kTarget, 2},
        {"command line over 550 characters",
         CArgvRecords::GetHtmHive(CArgvRecords::GetRecorderPath() + " \"%1\""),
         "http://srv/" + std::string(540, 'x'), 0},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_roots.WriteHive("HKCR", c.hive));
        EXPECT_EQ(CVhcHyperLink::OpenURL(c.target.c_str(), SW_SHOW), c.expected) << c.label;
    }
    // Gives any wrongly started program time to leave a record before checking that none did.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(RecordFiles().empty());
}

TEST_F(HyperLinkOpenTest, AClickOpensTheTargetAndMarksTheLinkVisited)
{
    Register(CArgvRecords::GetRecorderPath() + " \"%1\"");
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // A successful click opens the target and shows the link as visited.
                 dialog.Click(IDC_L_TARGET);
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_TARGET), kVisitedColour);
                 EXPECT_EQ(links.target.GetVisited(), 1);
             });
    std::vector<Arguments> runs = WaitForRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Arguments{kTarget});
}

TEST_F(HyperLinkOpenTest, AFailedClickShowsWhyAndTheLinkStaysUnvisited)
{
    // Each case pairs a broken registration with the message shown for its result: 0 with no .htm
    // key, 2 with a missing program.
    struct Case
    {
        std::string hive;
        const char* reason;
    } cases[] = {
        {"Windows Registry Editor Version 5.00\n\n",
         "The operating system is out\nof memory or resources."},
        {CArgvRecords::GetHtmHive("C:\\Missing\\b.exe \"%1\""),
         "The specified file was not found."},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_roots.WriteHive("HKCR", c.hive));
        CUiMessageBoxScript boxes;
        // The script answers the expected warning box with OK.
        boxes.Expect(std::string("Unable to open hyperlink:\n\n") + c.reason,
                     MB_OK | MB_ICONWARNING, IDOK);
        CLinkDialog links;
        RunLinks(links,
                 [&](CUiDrivenDialog& dialog)
                 {
                     dialog.Click(IDC_L_TARGET);
                     // A failed open leaves the link unvisited and in the link colour.
                     EXPECT_EQ(dialog.GetTextColor(IDC_L_TARGET), kLinkColour) << c.reason;
                     EXPECT_EQ(links.target.GetVisited(), 0) << c.reason;
                 });
        // No expected box is left, so the warning was really shown.
        EXPECT_EQ(boxes.GetPendingCount(), 0) << c.reason;
    }
}

TEST(VhcHyperLinkTest, AnUnlistedResultIsNamedByItsNumber)
{
    CVhcString text;
    // A result with no known text is named by its number.
    EXPECT_STREQ(CVhcHyperLink::GetOpenErrorText(99, text), "Unknown Error (99) occurred.");
    EXPECT_STREQ(CVhcHyperLink::GetOpenErrorText(31, text),
                 "There is no application associated\nwith the given filename extension.");
}

// The built-in colours stay readable (4.5:1) on the link's background under a light and a dark
// scheme; on the light one they are shown as they are. Colours the program sets are kept.
TEST(VhcHyperLinkTest, BuiltInColoursAreReadableOnLightAndDarkBackgrounds)
{
    GetTestUiRuntime();
    const struct
    {
        UiColourScheme scheme;
        const char* name;
        bool linkShownAsItIs;
    } cases[] = {{UiColourScheme::Light, "light", true}, {UiColourScheme::Dark, "dark", false}};
    for (const auto& entry : cases)
    {
        // A new dialog is built for each scheme so its background follows that scheme.
        SetUiColourScheme(entry.scheme);
        CLinkDialog links;
        RunLinks(
            links,
            [&](CUiDrivenDialog& dialog)
            {
                const COLORREF background = links.left.GetBackgroundColor();
                auto readable = [&](const char* state)
                {
                    EXPECT_GE(GetContrastRatio(dialog.GetTextColor(IDC_L_LEFT), background),
                              kMinTextContrast)
                        << entry.name << ", " << state;
                };
                readable("link");
                // Only the light scheme shows the built-in link colour unchanged; the dark one
                // adjusts it.
                EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT) == kLinkColour, entry.linkShownAsItIs)
                    << entry.name;
                links.left.SetVisited(1);
                readable("visited");
                dialog.MovePointerOver(IDC_L_LEFT);
                readable("hover");

                // Colours set by the program are used as given under both schemes.
                links.centre.SetColours(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
                EXPECT_EQ(dialog.GetTextColor(IDC_L_CENTRE), RGB(1, 2, 3)) << entry.name;
                links.centre.SetVisited(1);
                EXPECT_EQ(dialog.GetTextColor(IDC_L_CENTRE), RGB(4, 5, 6)) << entry.name;
                dialog.MovePointerOver(IDC_L_CENTRE);
                EXPECT_EQ(dialog.GetTextColor(IDC_L_CENTRE), RGB(7, 8, 9)) << entry.name;
            });
    }
    // Restores the system scheme so later tests are unaffected.
    SetUiColourScheme(UiColourScheme::System);
}

TEST(VhcHyperLinkTest, ADisabledLinkIsDrawnAsDisabledTextAndSkippedByTab)
{
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 dialog.GetDialog().EnableItem(IDC_L_LEFT, FALSE);
                 // A disabled link is drawn in the system's gray text colour instead of a link
                 // colour.
                 EXPECT_EQ(dialog.GetTextColor(IDC_L_LEFT), CUiStatic::GetSysColor(COLOR_GRAYTEXT));
                 EXPECT_NE(dialog.GetTextColor(IDC_L_LEFT), kLinkColour);
                 dialog.GetDialog().SetItemFocus(IDCANCEL);
                 // Tab from Cancel skips the disabled left link and lands on the centre link.
                 dialog.PressKey(VK_TAB);
                 EXPECT_EQ(dialog.GetFocusId(), IDC_L_CENTRE);
             });
}

// Links are reached by Tab after the other controls of their place in the template; Enter and
// Space open the focused link (Enter does not press the default button), and assistive
// technology sees them as links named by their text.
TEST_F(HyperLinkOpenTest, TabReachesEachLinkAndEnterOrSpaceOpensIt)
{
    Register(CArgvRecords::GetRecorderPath() + " \"%1\"");
    CLinkDialog links;
    RunLinks(links,
             [&](CUiDrivenDialog& dialog)
             {
                 // The dialog opens with focus on its default button.
                 EXPECT_EQ(dialog.GetFocusId(), IDOK);
                 std::vector<int> order;
                 for (int step = 0; step < 6; ++step)
                 {
                     dialog.PressKey(VK_TAB);
                     order.push_back(dialog.GetFocusId());
                 }
                 EXPECT_EQ(order, (std::vector<int>{IDCANCEL, IDC_L_LEFT, IDC_L_CENTRE, IDC_L_RIGHT,
                                                    IDC_L_TARGET, IDOK}));
                 dialog.GetDialog().SetItemFocus(IDC_L_TARGET);
                 dialog.PressEnter();
                 // Enter on a focused link opens it and does not end the dialog.
                 EXPECT_FALSE(dialog.IsEnded());
                 EXPECT_EQ(links.target.GetVisited(), 1);
                 // Space opens the target a second time, so two runs are awaited below.
                 dialog.PressKey(VK_SPACE);

                 std::vector<SUiAccessibleControl> controls = dialog.GetAccessibleControls();
                 // Six controls are reported: four links and the two buttons.
                 ASSERT_EQ(controls.size(), 6u);
                 EXPECT_TRUE(controls[0].link && controls[0].focusable);
                 EXPECT_EQ(controls[0].name, "click here.");
                 // The target link is named by its address, which is the text it shows.
                 EXPECT_EQ(controls[3].name, kTarget);
                 EXPECT_FALSE(controls[4].link);
             });
    // Two runs, one from Enter and one from Space, each with the target alone.
    std::vector<Arguments> runs = m_records.WaitForRuns(2);
    EXPECT_EQ(runs, (std::vector<Arguments>{{kTarget}, {kTarget}}));
}
