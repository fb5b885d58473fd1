/*
 * Drives a link-styled static through attach, hover and click. OnAttach settles the target and the
 * text, then applies font, colour and tool tip. OnMouseMove starts hovering and a 100 ms timer
 * that polls until the pointer leaves the client area, when StopHovering restores font and colour.
 * A click opens the target through OpenURL and marks it visited on success, while a failure is
 * explained by GetOpenErrorText in a message box. Setters always store their value and repaint
 * only when the control is attached.
 */
#include "common/VhcHyperLink.h"

#include "common/ProductLocations.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"
#include "platform/ui/UiBeep.h"
#include "platform/ui/UiColours.h"
#include "platform/ui/UiMessageBox.h"

#include <cstring>
#include <string>

namespace
{
constexpr COLORREF kLinkColour = RGB(0, 0, 140);
constexpr COLORREF kVisitedColour = RGB(85, 26, 139);
constexpr COLORREF kHoverColour = RGB(255, 0, 0);
} // namespace

CVhcHyperLink::CVhcHyperLink()
    : m_linkColour(kLinkColour), m_visitedColour(kVisitedColour), m_hoverColour(kHoverColour)
{
}

CVhcHyperLink::~CVhcHyperLink()
{
    // The hover timer may still be running if the control goes away while hovered.
    if (IsAttached())
        KillTimer(kTimerId);
}

void CVhcHyperLink::SetURL(const char* target)
{
    m_target = target ? target : "";
    // Before attaching only the target is stored; OnAttach picks it up later.
    if (!IsAttached())
        return;
    AdjustToFit();
    ShowToolTip();
}

void CVhcHyperLink::SetColours(COLORREF linkColour, COLORREF visitedColour, COLORREF hoverColour)
{
    m_linkColour = linkColour;
    m_visitedColour = visitedColour;
    // -1 cast to COLORREF selects COLOR_HIGHLIGHT.
    m_hoverColour =
        hoverColour == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hoverColour;
    m_ownColours = 1;
    if (IsAttached())
        ShowColour();
}

void CVhcHyperLink::SetBuiltInColours()
{
    m_linkColour = kLinkColour;
    m_visitedColour = kVisitedColour;
    m_hoverColour = kHoverColour;
    m_ownColours = 0;
    if (IsAttached())
        ShowColour();
}

void CVhcHyperLink::SetVisited(int visited)
{
    m_visited = visited;
    if (IsAttached())
        ShowColour();
}

void CVhcHyperLink::SetUnderline(int mode)
{
    // The font changes only when the mode differs; for -1 the underline is cleared here, and
    // ShowFont adds it while hovering.
    if (mode != m_underlineMode && IsAttached())
    {
        SetFontUnderline(mode == 1);
        Invalidate();
    }
    m_underlineMode = mode;
}

void CVhcHyperLink::AdjustToFit()
{
    if (!IsAttached())
        return;
    UiRect window = GetWindowRect();
    UiRect client = GetClientRect();
    int textWidth = 0;
    int textHeight = 0;
    MeasureText(GetWindowText().c_str(), TRUE, textWidth, textHeight);
    // Text size plus the border: for example a window 120 wide with a client 116 wide and text 80
    // wide gives width 84.
    int width = textWidth + window.cx - client.cx;
    int height = textHeight + window.cy - client.cy;

    DWORD style = GetStyle();
    UiRect fitted = window;
    if (style & SS_CENTERIMAGE)
        fitted.y = window.y + (window.cy - height) / 2;
    fitted.cy = height;
    // Centred text keeps its middle, so x moves by (120 - 84) / 2 = 18; right-aligned text keeps
    // its right edge.
    if (style & SS_CENTER)
        fitted.x = window.x + (window.cx - width) / 2;
    else if (style & SS_RIGHT)
        fitted.x = window.x + window.cx - width;
    fitted.cx = width;
    MoveWindow(fitted);
}

void CVhcHyperLink::OnAttach()
{
    // SS_NOTIFY makes the static report clicks.
    ModifyStyle(0, SS_NOTIFY);
    // An empty target takes the window text; an empty text shows the target.
    if (m_target.IsEmpty())
        m_target = GetWindowText().c_str();
    else if (GetWindowText().empty())
        SetWindowText(m_target);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    AdjustToFit();
    SetLinkCursor(TRUE);
    SetLink(TRUE);
    // Every attach resets the underline mode to -1.
    SetUnderline(-1);
    ShowFont();
    ShowColour();
    ShowToolTip();
}

// A file target is shown as the system names it, so that its separators are all of one kind.
void CVhcHyperLink::ShowToolTip()
{
    if (std::strstr(m_target, "://"))
        SetToolTip(m_target);
    else
        SetToolTip(MapPath(m_target.GetText()).c_str());
}

void CVhcHyperLink::OnMouseMove()
{
    // Only the first move of a hover starts the timer.
    if (m_hovering)
        return;
    m_hovering = 1;
    ShowFont();
    ShowColour();
    SetTimer(kTimerId, kTimerPeriodMs);
}

void CVhcHyperLink::OnTimer(int id)
{
    if (id != kTimerId)
        return;
    int x = 0;
    int y = 0;
    GetPointerPos(x, y);
    UiRect client = GetClientRect();
    // While the pointer is still inside the client area, hovering goes on.
    if (x >= 0 && y >= 0 && x < client.cx && y < client.cy)
        return;
    KillTimer(kTimerId);
    StopHovering();
}

void CVhcHyperLink::OnClicked()
{
    StopHovering();
    // The link is marked visited only when the open succeeded.
    if (OpenTarget(m_target))
        SetVisited(1);
}

BOOL CVhcHyperLink::OpenTarget(const char* target)
{
    LONG_PTR result = OpenURL(target, SW_SHOW);
    // A result above 32 means the target was opened.
    if (result > 32)
        return TRUE;
    MessageBeep(MB_ICONEXCLAMATION);
    CVhcString reason;
    CVhcString message("Unable to open hyperlink:\n\n");
    message.Append(GetOpenErrorText(result, reason));
    ShowMessageBox(message, MB_OK | MB_ICONWARNING);
    return FALSE;
}

void CVhcHyperLink::StopHovering()
{
    m_hovering = 0;
    ShowFont();
    ShowColour();
}

void CVhcHyperLink::ShowColour()
{
    if (m_hovering)
        SetTextColor(GetShownColour(m_hoverColour));
    else
        SetTextColor(GetShownColour(m_visited ? m_visitedColour : m_linkColour));
}

// The built-in colours are made readable on the control's background (a dark desktop).
COLORREF CVhcHyperLink::GetShownColour(COLORREF colour) const
{
    return m_ownColours ? colour : GetReadableColour(colour, GetBackgroundColor());
}

void CVhcHyperLink::ShowFont()
{
    // Underlined when the mode is 1, or when the mode is -1 and the pointer is over the link.
    SetFontUnderline(m_underlineMode == 1 || (m_underlineMode == -1 && m_hovering));
}

BOOL CVhcHyperLink::OpenHelp(const char* anchor)
{
    CVhcString path;
    // The path comes from GetHelpPath; failures are reported as they are for a click.
    return OpenTarget(GetHelpPath(anchor, path));
}

LONG_PTR CVhcHyperLink::OpenURL(const char* target, int showCommand)
{
    (void)showCommand; // started programs show their own windows
    return OpenWithHtmlCommand(target);
}

const char* CVhcHyperLink::GetOpenErrorText(LONG_PTR result, CVhcString& text)
{
    // Returns a pointer into text, valid while text lives unchanged; for example 40 gives "Unknown
    // Error (40) occurred.".
    switch (result)
    {
    case 0:
        return text = "The operating system is out\nof memory or resources.";
    case 2:
        return text = "The specified file was not found.";
    case 3:
        return text = "The specified path was not found.";
    case 5:
        return text = "The operating system denied\naccess to the specified file.";
    case 8:
        return text = "There was not enough memory to complete the operation.";
    case 11:
        return text = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26:
        return text = "A sharing violation occurred. ";
    case 27:
        return text = "The filename association is\nincomplete or invalid.";
    case 28:
        return text = "The DDE transaction could not\nbe completed because the request timed out.";
    case 29:
        return text = "The DDE transaction failed.";
    case 30:
        return text = "The DDE transaction could not\nbe completed because other DDE "
                      "transactions\nwere being processed.";
    case 31:
        return text = "There is no application associated\nwith the given filename extension.";
    case 32:
        return text = "The specified dynamic-link library was not found.";
    default:
        return text.Format("Unknown Error (%d) occurred.", static_cast<int>(result));
    }
}
