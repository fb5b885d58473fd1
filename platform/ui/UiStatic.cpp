/*
 * Wraps a static label widget. It keeps its own look settings (colours, underline, cursor, link
 * flag, accessible name, tooltip) and pushes all of them to the label through ApplyLook whenever
 * one changes and on Attach, so settings made before Attach still take effect. Calls that need the
 * label do nothing, or return empty values, while none is attached. Timers are recorded in
 * m_timers; the label runs them only when no test driver is current, and otherwise FireTimer or
 * FireTimers fire them. Detach, called by Attach and by the destructor, stops the label's timers
 * and forgets the recorded ones.
 */
#include "platform/ui/UiStatic.h"

#include "platform/ui/UiQt.h"
#include "platform/ui/UiStaticLabel.h"
#include "platform/ui/UiTestDriver.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPalette>
#include <vector>

CUiStatic::CUiStatic() = default;

CUiStatic::~CUiStatic()
{
    Detach();
}

void CUiStatic::SetWindowText(const char* text)
{
    if (m_label)
        m_label->SetRawText(text);
}

std::string CUiStatic::GetWindowText() const
{
    return m_label ? m_label->GetRawText() : "";
}

DWORD CUiStatic::GetStyle() const
{
    return m_label ? m_label->GetStyle() : 0;
}

void CUiStatic::ModifyStyle(DWORD remove, DWORD add)
{
    // Bits are removed before they are added, so a bit named in both ends up set.
    if (m_label)
        m_label->SetStyle((m_label->GetStyle() & ~remove) | add);
}

void CUiStatic::SetTextColor(COLORREF colour)
{
    m_textColour = colour;
    m_hasTextColour = true;
    ApplyLook();
}

void CUiStatic::SetBackgroundColor(COLORREF colour)
{
    m_background = colour;
    m_hasBackground = true;
    ApplyLook();
}

void CUiStatic::SetFontUnderline(BOOL underline)
{
    // Normalised to TRUE or FALSE so the stored flag has only two values.
    m_underline = underline ? TRUE : FALSE;
    ApplyLook();
}

void CUiStatic::SetLinkCursor(BOOL hand)
{
    m_handCursor = hand ? TRUE : FALSE;
    ApplyLook();
}

void CUiStatic::SetLink(BOOL link)
{
    m_link = link ? TRUE : FALSE;
    ApplyLook();
}

void CUiStatic::SetAccessibleName(const char* name)
{
    m_accessibleName = name ? name : "";
    ApplyLook();
}

void CUiStatic::SetToolTip(const char* text)
{
    m_toolTip = text ? text : "";
    ApplyLook();
}

void CUiStatic::Invalidate()
{
    if (m_label)
        m_label->update();
}

void CUiStatic::ApplyLook()
{
    if (!m_label)
        return;
    // Starts from the label's current palette, so colours not set here keep their values.
    QPalette palette = m_label->palette();
    // A disabled control keeps the palette's disabled text, so that it does not look usable.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        if (m_hasTextColour)
            palette.setColor(group, QPalette::WindowText, ToQColor(m_textColour));
        if (m_hasBackground)
            palette.setColor(group, QPalette::Window, ToQColor(m_background));
    }
    if (m_hasBackground)
        palette.setColor(QPalette::Disabled, QPalette::Window, ToQColor(m_background));
    m_label->setPalette(palette);
    m_label->SetLink(m_link != FALSE);
    m_label->setAccessibleName(QString::fromStdString(m_accessibleName));
    // The background is painted only once a colour has been set; otherwise the parent shows
    // through.
    m_label->setAutoFillBackground(m_hasBackground);
    QFont font = m_label->font();
    font.setUnderline(m_underline != FALSE);
    m_label->setFont(font);
    // Unsetting the cursor lets the label use its parent's cursor again.
    if (m_handCursor)
        m_label->setCursor(Qt::PointingHandCursor);
    else
        m_label->unsetCursor();
    m_label->setToolTip(QString::fromStdString(m_toolTip));
    m_label->update();
}

COLORREF CUiStatic::GetBackgroundColor() const
{
    if (m_hasBackground)
        return m_background;
    // Without its own background colour, reports the Window colour of the label's window. With no
    // label or window, the application palette is used.
    QWidget* window = m_label ? m_label->window() : nullptr;
    return ToColorRef(window ? window->palette().color(QPalette::Window)
                             : QApplication::palette().color(QPalette::Window));
}

UiRect CUiStatic::GetWindowRect() const
{
    if (!m_label)
        return {};
    QRect geometry = m_label->geometry();
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

UiRect CUiStatic::GetClientRect() const
{
    if (!m_label)
        return {};
    // Client coordinates start at 0,0 and cover only the contents rect inside any frame.
    QRect inner = m_label->contentsRect();
    return {0, 0, inner.width(), inner.height()};
}

void CUiStatic::MoveWindow(const UiRect& rect)
{
    if (m_label)
        m_label->setGeometry(rect.x, rect.y, rect.cx, rect.cy);
}

void CUiStatic::MeasureText(const char* text, BOOL underlined, int& cx, int& cy) const
{
    // Measures in the label's font, or in the dialog font while unattached. cx is the pixel width
    // of the text and cy the font's line height.
    QFont font = m_label ? m_label->font() : GetDialogFont();
    font.setUnderline(underlined != FALSE);
    QFontMetrics metrics(font);
    cx = metrics.horizontalAdvance(QString::fromUtf8(text ? text : ""));
    cy = metrics.height();
}

void CUiStatic::GetPointerPos(int& x, int& y) const
{
    QPoint global = QCursor::pos();
    // Under a test driver, its pointer position replaces the real cursor position.
    if (CUiTestDriver* driver = CUiTestDriver::GetCurrent())
    {
        int driverX = 0;
        int driverY = 0;
        driver->GetPointer(driverX, driverY);
        global = QPoint(driverX, driverY);
    }
    // Converted to the label's coordinates when attached, otherwise left in global coordinates.
    QPoint local = m_label ? m_label->mapFromGlobal(global) : global;
    x = local.x();
    y = local.y();
}

void CUiStatic::SetTimer(int id, int periodMs)
{
    // Recorded even without a label or under a driver, so IsTimerSet and FireTimers still see it.
    // Setting an id again replaces its period.
    m_timers[id] = periodMs;
    // Under a test driver timers fire only when the driver says so.
    if (m_label && !CUiTestDriver::GetCurrent())
        m_label->StartTimer(id, periodMs);
}

void CUiStatic::KillTimer(int id)
{
    m_timers.erase(id);
    if (m_label)
        m_label->StopTimer(id);
}

BOOL CUiStatic::IsTimerSet(int id) const
{
    return m_timers.count(id) ? TRUE : FALSE;
}

COLORREF CUiStatic::GetSysColor(int index)
{
    QPalette palette = QApplication::palette();
    // COLOR_WINDOW maps to Base, the colour of editable fields. Any index not listed,
    // COLOR_BTNFACE included, gives the Button colour.
    switch (index)
    {
    case COLOR_WINDOW:
        return ToColorRef(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
        return ToColorRef(palette.color(QPalette::WindowText));
    case COLOR_HIGHLIGHT:
        return ToColorRef(palette.color(QPalette::Highlight));
    case COLOR_HOTLIGHT:
        return ToColorRef(palette.color(QPalette::Link));
    case COLOR_GRAYTEXT:
        return ToColorRef(palette.color(QPalette::Disabled, QPalette::WindowText));
    case COLOR_BTNFACE:
    default:
        return ToColorRef(palette.color(QPalette::Button));
    }
}

void CUiStatic::Attach(int id, CUiStaticLabel& label)
{
    // Detach first unbinds any previous label and stops its timers. ApplyLook runs before OnAttach
    // so the hook sees the label with its look already applied.
    Detach();
    m_id = id;
    m_label = &label;
    label.Bind(this);
    ApplyLook();
    OnAttach();
}

void CUiStatic::Detach()
{
    if (!m_label)
        return;
    // The label's timers are stopped and the label unbound while the pointer is still held.
    m_label->StopTimers();
    m_label->Bind(nullptr);
    m_label = nullptr;
    m_timers.clear();
}

void CUiStatic::FireTimer(int id)
{
    // An id that is not set, or was killed, is ignored.
    if (m_timers.count(id))
        OnTimer(id);
}

void CUiStatic::FireTimers()
{
    // The ids are copied first because OnTimer may call SetTimer or KillTimer, which would change
    // m_timers while it is being walked.
    std::vector<int> ids;
    for (const auto& [id, period] : m_timers)
        ids.push_back(id);
    for (int id : ids)
        FireTimer(id);
}

void CUiStatic::HandleClick()
{
    OnClicked();
}
