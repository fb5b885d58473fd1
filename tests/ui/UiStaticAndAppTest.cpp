// The static-text control hooks that the hyperlink control builds on, the application object,
// the wait cursor and the allocation switch.
#include "UiTestDialog.h"

#include "platform/ui/FailAllocation.h"
#include "platform/ui/UiApp.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiMessageBox.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiTestDriver.h"
#include "platform/ui/UiWaitCursor.h"

namespace
{
// A static that records the hooks it receives and acts like a small link.
class CRecordingStatic : public CUiStatic
{
public:
    // Hook names in the order they ran. Timer entries also carry the timer id and whether the
    // pointer was inside the client area.
    std::vector<std::string> events;
    // When false, OnAttach leaves SS_NOTIFY unset, so the control receives no click hook.
    bool notify = true;

protected:
    // Runs when the control is bound to its dialog window, and gives it the link look: colour,
    // hand cursor and tooltip.
    void OnAttach() override
    {
        events.push_back("attach");
        if (notify)
            ModifyStyle(0, SS_NOTIFY);
        SetTextColor(RGB(0, 0, 140));
        SetLinkCursor(TRUE);
        SetToolTip("http://srv:8080/");
    }
    void OnMouseEnter() override { events.push_back("enter"); }
    // Each move underlines the text and starts timer 100 with a 100 interval. That timer keeps
    // checking whether the pointer has left.
    void OnMouseMove() override
    {
        events.push_back("move");
        SetFontUnderline(TRUE);
        SetTimer(100, 100);
    }
    void OnMouseLeave() override { events.push_back("leave"); }
    void OnClicked() override { events.push_back("click"); }
    // Polls the pointer position relative to the control. Once the pointer is outside the client
    // rectangle, it stops its own timer and removes the underline, so the link look ends even
    // without a leave hook.
    void OnTimer(int id) override
    {
        int x = 0;
        int y = 0;
        GetPointerPos(x, y);
        UiRect client = GetClientRect();
        // The bounds are half-open: a point at x equal to cx already counts as outside.
        bool inside = x >= 0 && y >= 0 && x < client.cx && y < client.cy;
        events.push_back("timer " + std::to_string(id) + (inside ? " inside" : " outside"));
        if (!inside)
        {
            KillTimer(id);
            SetFontUnderline(FALSE);
        }
    }
};

class CLinkDialog : public CTestDialog
{
public:
    // Only link keeps SS_NOTIFY, so plain is the control that must stay deaf to clicks.
    CLinkDialog() { plain.notify = false; }

    CRecordingStatic link;
    CRecordingStatic plain;

protected:
    void DoDataExchange(CUiDataExchange& dx) override
    {
        CTestDialog::DoDataExchange(dx);
        // link is bound through data exchange, while plain is attached by hand in OnInitDialog.
        // Both paths must reach OnAttach.
        DDX_Control(dx, IDC_T_LINK, link);
    }
    BOOL OnInitDialog() override
    {
        BOOL result = CTestDialog::OnInitDialog();
        // Attaching after the base OnInitDialog means the dialog's controls already exist.
        AttachStatic(IDC_T_PLAIN, plain);
        return result;
    }
};

class UiStaticAndApp : public ::testing::Test
{
protected:
    // Every test in this fixture first obtains the shared test runtime.
    void SetUp() override { GetTestUiRuntime(); }
};
} // namespace

TEST_F(UiStaticAndApp, AStaticGetsPointerClickAndTimerHooks)
{
    CLinkDialog dialog;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            EXPECT_EQ(dialog.link.events, (std::vector<std::string>{"attach"}));
            EXPECT_EQ(running.GetTextColor(IDC_T_LINK), RGB(0, 0, 140));
            EXPECT_EQ(running.GetToolTip(IDC_T_LINK), "http://srv:8080/");
            EXPECT_TRUE(running.HasLinkCursor(IDC_T_LINK));
            EXPECT_FALSE(running.IsUnderlined(IDC_T_LINK));

            // Moving over the control fires enter and then move, so the underline and timer 100
            // are both set.
            running.MovePointerOver(IDC_T_LINK);
            EXPECT_TRUE(running.IsUnderlined(IDC_T_LINK));
            EXPECT_TRUE(dialog.link.IsTimerSet(100));
            // Timers fire only when the driver says so.
            running.RunTimers();
            // The first timer run saw the pointer inside. After moving away, leave is logged, and
            // the next run sees it outside, which stops the timer and drops the underline.
            running.MovePointerAway();
            running.RunTimers();
            EXPECT_FALSE(running.IsUnderlined(IDC_T_LINK));
            EXPECT_FALSE(dialog.link.IsTimerSet(100));
            EXPECT_EQ(dialog.link.events,
                      (std::vector<std::string>{"attach", "enter", "move", "timer 100 inside",
                                                "leave", "timer 100 outside"}));

            running.Click(IDC_T_LINK);
            running.Click(IDC_T_PLAIN); // without SS_NOTIFY a static hears no clicks
            running.End(IDCANCEL);
        });
    dialog.DoModal();
    // Only one click arrives, from link. plain's log never gets past attach.
    EXPECT_EQ(dialog.link.events.back(), "click");
    EXPECT_EQ(dialog.plain.events, (std::vector<std::string>{"attach"}));
    // The dialog's end releases the control.
    EXPECT_FALSE(dialog.link.IsAttached());
}

TEST_F(UiStaticAndApp, AStaticCanMeasureItsTextAndMoveToFitIt)
{
    CLinkDialog dialog;
    CUiTestDriver driver(
        [&](CUiDrivenDialog& running)
        {
            CUiStatic& link = dialog.link;
            EXPECT_EQ(link.GetWindowText(), "link text");
            EXPECT_EQ(link.GetDlgCtrlID(), IDC_T_LINK);
            EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
            int cx = 0;
            int cy = 0;
            link.SetWindowText("a much longer link text");
            link.MeasureText("a much longer link text", TRUE, cx, cy);
            int shortCx = 0;
            link.MeasureText("a", TRUE, shortCx, cy);
            EXPECT_GT(cx, shortCx);
            EXPECT_GT(cy, 0);
            UiRect rect = link.GetWindowRect();
            // The right edge stays fixed: the new x is the old right edge minus the measured
            // width. For example, x 10 and width 60 with a measured 90 give x -20.
            link.MoveWindow({rect.x + rect.cx - cx, rect.y, cx, cy});
            EXPECT_EQ(running.GetRect(IDC_T_LINK), (UiRect{rect.x + rect.cx - cx, rect.y, cx, cy}));
            EXPECT_EQ(link.GetClientRect(), (UiRect{0, 0, cx, cy}));
            // The static colour lookup must give distinct values for these two indexes.
            EXPECT_NE(CUiStatic::GetSysColor(COLOR_HIGHLIGHT),
                      CUiStatic::GetSysColor(COLOR_BTNFACE));
            running.End(IDCANCEL);
        });
    dialog.DoModal();
}

namespace
{
class CStartupApp : public CUiApp
{
public:
    int runs = 0;
    // Returns false after its work. With this, the test expects Run to report 0 and the startup to
    // have run exactly once.
    bool RunStartup() override
    {
        ++runs;
        EnableControlContainer();
        SetAppName("Startup Test");
        EXPECT_EQ(GetUiApp(), this);
        // The box's caption must be the application name set just above, as the script's log
        // checks.
        ShowMessageBox("Started.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
};
} // namespace

TEST_F(UiStaticAndApp, TheRuntimeRunsTheApplicationsStartup)
{
    // The application current before the test must be current again once app has gone out of
    // scope.
    CUiApp* before = GetUiApp();
    {
        CStartupApp app;
        // The script answers the single expected box with IDOK and logs what was shown.
        CUiMessageBoxScript boxes;
        boxes.Expect("Started.", MB_OK | MB_ICONINFORMATION, IDOK);
        EXPECT_EQ(GetTestUiRuntime().Run(app), 0);
        EXPECT_EQ(app.runs, 1);
        EXPECT_STREQ(app.GetAppName(), "Startup Test");
        ASSERT_EQ(boxes.GetLog().size(), 1u);
        EXPECT_EQ(boxes.GetLog()[0].caption, "Startup Test");
    }
    EXPECT_EQ(GetUiApp(), before);
}

TEST_F(UiStaticAndApp, TheAllocationSwitchFailsOnceForItsObject)
{
    // The switch is armed per name. Other names are unaffected, the first query for the armed name
    // disarms it, and ClearFailNextAllocation disarms it before any query.
    FailNextAllocation("CKvCfg");
    EXPECT_FALSE(IsAllocationFailing("CKvNode"));
    EXPECT_TRUE(IsAllocationFailing("CKvCfg"));
    EXPECT_FALSE(IsAllocationFailing("CKvCfg"));
    FailNextAllocation("CKvCfg");
    ClearFailNextAllocation();
    EXPECT_FALSE(IsAllocationFailing("CKvCfg"));
}

TEST_F(UiStaticAndApp, TheWaitCursorShowsForItsLifetime)
{
    EXPECT_EQ(CUiWaitCursor::GetDepth(), 0);
    {
        // The depth counts live wait cursors. Two nested ones give 2, and leaving the scope brings
        // it back to 0.
        CUiWaitCursor outer;
        CUiWaitCursor inner;
        EXPECT_EQ(CUiWaitCursor::GetDepth(), 2);
    }
    EXPECT_EQ(CUiWaitCursor::GetDepth(), 0);
}
