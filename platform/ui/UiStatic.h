#pragma once
// A static-text control object that a dialog binds to one of its statics (AttachStatic or
// DDX_Control). Derived classes (the hyperlink control) change its look and react to the
// pointer, clicks (with SS_NOTIFY) and timers through the hooks below. Sizes are in pixels,
// positions in the dialog's client coordinates.

#include "platform/ui/UiDefs.h"

#include <map>
#include <string>

class CUiStaticLabel;

class CUiStatic
{
public:
    CUiStatic();
    virtual ~CUiStatic();
    CUiStatic(const CUiStatic&) = delete;
    CUiStatic& operator=(const CUiStatic&) = delete;

    BOOL IsAttached() const { return m_label != nullptr; }
    int GetDlgCtrlID() const { return m_id; }

    void SetWindowText(const char* text);
    std::string GetWindowText() const;
    DWORD GetStyle() const;
    void ModifyStyle(DWORD remove, DWORD add);

    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_textColour; }
    void SetBackgroundColor(COLORREF colour);
    void SetFontUnderline(BOOL underline);
    BOOL IsFontUnderlined() const { return m_underline; }
    // The pointing-hand cursor over the control (FALSE: the normal arrow).
    void SetLinkCursor(BOOL hand);
    BOOL HasLinkCursor() const { return m_handCursor; }
    // A link takes the keyboard focus (Tab), opens with Enter or Space and is a link to
    // assistive technology.
    void SetLink(BOOL link);
    BOOL IsLink() const { return m_link; }
    // The name that assistive technology reads (empty: the control's text).
    void SetAccessibleName(const char* name);
    void SetToolTip(const char* text);
    std::string GetToolTip() const { return m_toolTip; }
    void Invalidate();

    UiRect GetWindowRect() const;
    UiRect GetClientRect() const;
    void MoveWindow(const UiRect& rect);
    // Size of a text in the control's font, underlined or not.
    void MeasureText(const char* text, BOOL underlined, int& cx, int& cy) const;
    // The pointer position in client coordinates.
    void GetPointerPos(int& x, int& y) const;

    // A repeating timer that calls OnTimer(id) every periodMs.
    void SetTimer(int id, int periodMs);
    void KillTimer(int id);
    BOOL IsTimerSet(int id) const;

    static COLORREF GetSysColor(int index);
    // The colour behind the control's text: its own background, else its window's.
    COLORREF GetBackgroundColor() const;

    // Framework side.
    void Attach(int id, CUiStaticLabel& label);
    void Detach();
    void FireTimer(int id);
    void FireTimers();
    void HandleMouseMove() { OnMouseMove(); }
    void HandleMouseEnter() { OnMouseEnter(); }
    void HandleMouseLeave() { OnMouseLeave(); }
    void HandleClick();

protected:
    // Called once when bound to the dialog's static (the control exists from here on).
    virtual void OnAttach() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseMove() {}
    virtual void OnMouseLeave() {}
    // A left click; only statics with SS_NOTIFY are told.
    virtual void OnClicked() {}
    virtual void OnTimer(int /*id*/) {}

private:
    void ApplyLook();

    CUiStaticLabel* m_label = nullptr;
    int m_id = 0;
    COLORREF m_textColour = 0;
    COLORREF m_background = 0;
    bool m_hasTextColour = false;
    bool m_hasBackground = false;
    BOOL m_underline = FALSE;
    BOOL m_handCursor = FALSE;
    BOOL m_link = FALSE;
    std::string m_accessibleName;
    std::string m_toolTip;
    std::map<int, int> m_timers; // id -> period
};
