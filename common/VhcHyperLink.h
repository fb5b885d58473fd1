#pragma once
// A static text of a dialog shown as a web-style link: coloured text, underlined while the
// pointer is over it, a hand cursor, a tool tip with the target, and a click that opens the
// target (a URL, or a file path with an anchor) with the program registered for ".htm" files.

#include "common/VhcString.h"
#include "platform/ui/UiStatic.h"

class CVhcHyperLink : public CUiStatic
{
public:
    CVhcHyperLink();
    ~CVhcHyperLink() override;

    // The target is what a click opens and what the tool tip shows.
    void SetURL(const char* target);
    const CVhcString& GetURL() const { return m_target; }

    // A hover colour of -1 is the system highlight colour.
    void SetColours(COLORREF linkColour, COLORREF visitedColour,
                    COLORREF hoverColour = static_cast<COLORREF>(-1));
    // Back to the built-in colours, which are shown readable on the control's background.
    void SetBuiltInColours();
    COLORREF GetLinkColour() const { return m_linkColour; }
    COLORREF GetVisitedColour() const { return m_visitedColour; }
    COLORREF GetHoverColour() const { return m_hoverColour; }

    void SetVisited(int visited);
    int GetVisited() const { return m_visited; }

    // 1 always underlined, 0 never, -1 underlined while the pointer is over the link.
    void SetUnderline(int mode);
    int GetUnderline() const { return m_underlineMode; }

    // Resizes the control to fit its text, keeping its alignment (left, centre or right).
    void AdjustToFit();

    // Opens target as a click does; a failure is reported by sound and message box. TRUE when
    // the target was opened.
    static BOOL OpenTarget(const char* target);
    // Opens the product's manual at anchor ("#Web_Access") as OpenTarget does: the help key.
    static BOOL OpenHelp(const char* anchor);
    // Opens target with the ".htm" open command of the classes root; above 32: started.
    static LONG_PTR OpenURL(const char* target, int showCommand);
    // The reason shown for a failed open's result.
    static const char* GetOpenErrorText(LONG_PTR result, CVhcString& text);

    static constexpr int kTimerId = 100;
    static constexpr int kTimerPeriodMs = 100;

protected:
    void OnAttach() override;
    void OnMouseMove() override;
    void OnTimer(int id) override;
    void OnClicked() override;

private:
    void ShowColour();
    COLORREF GetShownColour(COLORREF colour) const;
    void ShowToolTip();
    void ShowFont();
    void StopHovering();

    COLORREF m_linkColour;
    COLORREF m_visitedColour;
    COLORREF m_hoverColour;
    // Colours set by the program are shown as they are.
    int m_ownColours = 0;
    int m_hovering = 0;
    int m_visited = 0;
    int m_underlineMode = -1;
    CVhcString m_target;
};
