/*
 * Keeps a stack of drivers through m_previous, so the newest one handles dialogs and its
 * destruction restores the one before.
 */
#include "platform/ui/UiTestDriver.h"

#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiTestFailure.h"

namespace
{
CUiTestDriver* g_currentDriver = nullptr;
}

CUiTestDriver::CUiTestDriver(Handler handler)
    : m_handler(std::move(handler)), m_previous(g_currentDriver)
{
    g_currentDriver = this;
}

CUiTestDriver::~CUiTestDriver()
{
    g_currentDriver = m_previous;
}

void CUiTestDriver::SetPointer(int x, int y)
{
    m_pointerX = x;
    m_pointerY = y;
}

void CUiTestDriver::GetPointer(int& x, int& y) const
{
    x = m_pointerX;
    y = m_pointerY;
}

void CUiTestDriver::Drive(CUiDialog& dialog)
{
    // Recorded before the handler runs, so a dialog opened from the handler is listed after its
    // parent.
    m_dialogIds.push_back(dialog.GetTemplateId());
    CUiDrivenDialog driven(dialog);
    if (m_handler)
        m_handler(driven);
    if (!dialog.IsEnded())
    {
        ReportUiTestFailure("Dialog " + std::to_string(dialog.GetTemplateId()) +
                            " was left open by the test driver");
        // Ended here so the modal run can return once a non-aborting reporter has taken the
        // failure.
        dialog.EndDialog(IDCANCEL);
    }
}

CUiTestDriver* CUiTestDriver::GetCurrent()
{
    return g_currentDriver;
}
