#pragma once
// The widget of a static-text control: keeps the control's text and styles, draws the text as
// the styles say and forwards pointer, click and timer events to a bound CUiStatic.

#include "platform/ui/UiDefs.h"

#include <QLabel>
#include <map>

class CUiStatic;
class QTimer;

class CUiStaticLabel : public QLabel
{
    Q_OBJECT

public:
    CUiStaticLabel(const char* text, DWORD style, QWidget* parent);

    void SetRawText(const char* text);
    std::string GetRawText() const { return m_rawText; }
    DWORD GetStyle() const { return m_style; }
    void SetStyle(DWORD style);

    void Bind(CUiStatic* control) { m_control = control; }
    CUiStatic* GetBound() const { return m_control; }

    void StartTimer(int id, int periodMs);
    void StopTimer(int id);
    void StopTimers();
    // A left click as the user makes it.
    void Click();
    // A link takes the focus by Tab and opens with Space (Enter is the dialog's).
    void SetLink(bool link);
    bool IsLink() const { return m_link; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowText();

    std::string m_rawText;
    DWORD m_style;
    CUiStatic* m_control = nullptr;
    bool m_link = false;
    std::map<int, QTimer*> m_timers;
};
