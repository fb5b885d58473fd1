#pragma once
// Test seam: while a script exists every message box goes to it. The script answers the boxes
// it expects, in order, and logs every box (text, caption, type). A box it did not expect, a
// text that differs, or an expected box that never came is reported as a test failure.
//
//   CUiMessageBoxScript boxes;
//   boxes.Expect("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION, IDOK);
//   ... drive the dialog ...
//   EXPECT_EQ(boxes.GetLog().size(), 1u);

#include "platform/ui/UiDefs.h"

#include <deque>
#include <string>
#include <vector>

struct UiMessageBoxRecord
{
    std::string text;
    std::string caption;
    UINT type = MB_OK; // buttons | icon
    int answer = IDOK;
};

class CUiMessageBoxScript
{
public:
    CUiMessageBoxScript();
    ~CUiMessageBoxScript();
    CUiMessageBoxScript(const CUiMessageBoxScript&) = delete;
    CUiMessageBoxScript& operator=(const CUiMessageBoxScript&) = delete;

    // The next box must show text; it is answered with answer.
    CUiMessageBoxScript& Expect(const std::string& text, int answer = IDOK);
    // The same, and its buttons and icon must be type.
    CUiMessageBoxScript& Expect(const std::string& text, UINT type, int answer);

    const std::vector<UiMessageBoxRecord>& GetLog() const { return m_log; }
    int GetPendingCount() const { return static_cast<int>(m_expected.size()); }

    // Framework side: answers one box.
    int Answer(const char* text, const char* caption, UINT type);
    static CUiMessageBoxScript* GetCurrent();

private:
    struct Expectation
    {
        std::string text;
        bool checkType = false;
        UINT type = MB_OK;
        int answer = IDOK;
    };

    std::deque<Expectation> m_expected;
    std::vector<UiMessageBoxRecord> m_log;
    CUiMessageBoxScript* m_previous;
};
