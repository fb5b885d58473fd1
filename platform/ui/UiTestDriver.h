#pragma once
// Test seam: while a driver exists, every dialog's modal run hands the dialog to the driver's
// handler synchronously (after OnInitDialog and the commands it posted), instead of running an
// event loop. The handler acts on the dialog through CUiDrivenDialog and must leave it ended
// (by OK/Cancel/Enter/Escape through the dialog's own handlers, or by End). Dialogs opened from
// a handler reach the same driver, nested.
//
//   CUiTestDriver driver([&](CUiDrivenDialog& dialog) {
//       if (dialog.GetTemplateId() == IDD_WEBVIEWS)
//       {
//           dialog.SetText(IDC_REFRESH_SECS, "30");
//           dialog.PressEnter();
//       }
//       else
//           dialog.PressEscape();
//   });

#include <functional>
#include <vector>

class CUiDialog;
class CUiDrivenDialog;

class CUiTestDriver
{
public:
    using Handler = std::function<void(CUiDrivenDialog& dialog)>;
    explicit CUiTestDriver(Handler handler);
    ~CUiTestDriver();
    CUiTestDriver(const CUiTestDriver&) = delete;
    CUiTestDriver& operator=(const CUiTestDriver&) = delete;

    // Template ids of the dialogs run so far, in the order their runs started.
    const std::vector<int>& GetDialogIds() const { return m_dialogIds; }

    // The pointer position that the framework reports while the driver exists (screen pixels).
    void SetPointer(int x, int y);
    void GetPointer(int& x, int& y) const;

    // Framework side: drives one dialog's run.
    void Drive(CUiDialog& dialog);
    static CUiTestDriver* GetCurrent();

private:
    Handler m_handler;
    std::vector<int> m_dialogIds;
    CUiTestDriver* m_previous;
    int m_pointerX = -10000;
    int m_pointerY = -10000;
};
