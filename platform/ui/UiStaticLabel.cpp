/*
 * Implements the widget behind a static control: it keeps the text as given and the style bits,
 * turns them into QLabel alignment and shown text, and relays enter, leave, move, click, key and
 * timer events to the CUiStatic set through Bind. Each relay checks m_control, so events before
 * binding or after unbinding are dropped.
 */
#include "platform/ui/UiStaticLabel.h"

#include "platform/ui/UiQt.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiStaticAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>

CUiStaticLabel::CUiStaticLabel(const char* text, DWORD style, QWidget* parent)
    : QLabel(parent), m_style(style)
{
    InstallStaticAccessibleFactory();
    // Plain text keeps characters such as '<' in a caption from being read as markup.
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
    // Needed so mouseMoveEvent arrives while no button is held, which the hover hooks rely on.
    setMouseTracking(true);
    SetStyle(style);
    SetRawText(text);
}

void CUiStaticLabel::SetRawText(const char* text)
{
    m_rawText = text ? text : "";
    ShowText();
}

void CUiStaticLabel::SetStyle(DWORD style)
{
    m_style = style;
    Qt::Alignment horizontal = Qt::AlignLeft;
    // The low two style bits pick the horizontal alignment; any value other than SS_CENTER or
    // SS_RIGHT gives left.
    if ((style & 0x3) == SS_CENTER)
        horizontal = Qt::AlignHCenter;
    else if ((style & 0x3) == SS_RIGHT)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    ShowText();
}

void CUiStaticLabel::ShowText()
{
    // With SS_NOPREFIX the text shows exactly as stored; otherwise it goes through StripMnemonic
    // first.
    setText((m_style & SS_NOPREFIX) ? QString::fromStdString(m_rawText)
                                    : StripMnemonic(m_rawText.c_str()));
}

void CUiStaticLabel::StartTimer(int id, int periodMs)
{
    // The map reference creates a null slot on first use, so each id gets one QTimer, owned by the
    // label and reused; starting it again just restarts it with the new period.
    QTimer*& timer = m_timers[id];
    if (!timer)
    {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this,
                [this, id]
                {
                    if (m_control)
                        m_control->FireTimer(id);
                });
    }
    timer->start(periodMs);
}

void CUiStaticLabel::StopTimer(int id)
{
    auto found = m_timers.find(id);
    if (found != m_timers.end())
        found->second->stop();
}

void CUiStaticLabel::StopTimers()
{
    for (auto& [id, timer] : m_timers)
        timer->stop();
}

void CUiStaticLabel::Click()
{
    if (m_control && (m_style & SS_NOTIFY))
        m_control->HandleClick();
}

void CUiStaticLabel::SetLink(bool link)
{
    if (link == m_link)
        return;
    m_link = link;
    setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void CUiStaticLabel::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified Space clicks; Enter and every other key go to QLabel and on to the
    // dialog.
    if (m_link && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)
    {
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

// A link with the keyboard focus shows the focus frame around its text.
void CUiStaticLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_link || !hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CUiStaticLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (m_control)
        m_control->HandleMouseEnter();
}

void CUiStaticLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (m_control)
        m_control->HandleMouseLeave();
}

void CUiStaticLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    if (m_control)
        m_control->HandleMouseMove();
}

void CUiStaticLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A release outside the label, after dragging off it, is not a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}
