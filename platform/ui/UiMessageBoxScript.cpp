/*
 * Keeps a stack of scripts through one global pointer. Each script becomes current when built and
 * puts back the previous one when destroyed, so scripts must end in reverse order of construction.
 * Answer takes the oldest expectation and checks, in turn, its text, then its type when asked,
 * then whether its answer fits the buttons. The first mismatch is reported and the box gets the
 * safe answer. Every box is logged, matched or not.
 */
#include "platform/ui/UiMessageBoxScript.h"

#include "platform/ui/UiTestFailure.h"

namespace
{
CUiMessageBoxScript* g_currentScript = nullptr;

bool IsValidAnswer(UINT type, int answer)
{
    if ((type & MB_TYPEMASK) == MB_YESNO)
        return answer == IDYES || answer == IDNO;
    return answer == IDOK;
}

// The safe answer is the same one ShowMessageBox gives under a test driver without a script: IDNO
// for Yes/No, IDOK for everything else.
int SafeAnswer(UINT type)
{
    return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}
} // namespace

CUiMessageBoxScript::CUiMessageBoxScript() : m_previous(g_currentScript)
{
    g_currentScript = this;
}

CUiMessageBoxScript::~CUiMessageBoxScript()
{
    // The previous script is restored first. Then each expectation still waiting is reported as
    // its own failure.
    g_currentScript = m_previous;
    for (const Expectation& expected : m_expected)
        ReportUiTestFailure("Expected message box was not shown: \"" + expected.text + "\"");
}

CUiMessageBoxScript& CUiMessageBoxScript::Expect(const std::string& text, int answer)
{
    // With checkType false, a box of any type matches, as long as its text does.
    m_expected.push_back({text, false, MB_OK, answer});
    return *this;
}

CUiMessageBoxScript& CUiMessageBoxScript::Expect(const std::string& text, UINT type, int answer)
{
    m_expected.push_back({text, true, type, answer});
    return *this;
}

int CUiMessageBoxScript::Answer(const char* text, const char* caption, UINT type)
{
    // The answer starts as the safe one, and only an expectation that passes every check replaces
    // it. For example, Expect("Save?") with its default IDOK, met by a Yes/No box "Save?", fails
    // the answer check and returns IDNO.
    UiMessageBoxRecord record{text, caption, type, SafeAnswer(type)};
    if (m_expected.empty())
    {
        ReportUiTestFailure("Unexpected message box: \"" + record.text + "\"");
    }
    else
    {
        // The expectation is used up even when it fails, so the next box is compared with the next
        // expectation.
        Expectation expected = m_expected.front();
        m_expected.pop_front();
        if (expected.text != record.text)
            ReportUiTestFailure("Message box \"" + record.text + "\" shown where \"" +
                                expected.text + "\" was expected");
        else if (expected.checkType && expected.type != type)
            ReportUiTestFailure("Message box \"" + record.text + "\" has type " +
                                std::to_string(type) + ", expected " +
                                std::to_string(expected.type));
        else if (!IsValidAnswer(type, expected.answer))
            ReportUiTestFailure("Message box \"" + record.text + "\" cannot answer " +
                                std::to_string(expected.answer));
        else
            record.answer = expected.answer;
    }
    m_log.push_back(record);
    return record.answer;
}

CUiMessageBoxScript* CUiMessageBoxScript::GetCurrent()
{
    return g_currentScript;
}
