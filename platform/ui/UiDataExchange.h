#pragma once
// Two-way data exchange between a dialog's fields and its controls (DoDataExchange).
// Reading stops at the first refused field: its message has been shown, the field has the
// focus and UpdateData answers FALSE.

#include "platform/ui/UiDefs.h"

#include <string>

class CUiDialog;
class CUiStatic;

class CUiDataExchange
{
public:
    CUiDataExchange(CUiDialog& dialog, BOOL saveAndValidate);

    CUiDialog& GetDialog() const { return m_dialog; }
    // TRUE: controls -> fields; FALSE: fields -> controls.
    BOOL IsSaving() const { return m_saving; }
    BOOL HasFailed() const { return m_failed; }
    // Refuses the field of control id: shows the message (exclamation icon), focuses the field.
    void Fail(int id, const char* message);

private:
    CUiDialog& m_dialog;
    BOOL m_saving;
    BOOL m_failed = FALSE;
};

// Text of an edit, static or combo box. Showing a text in a combo box with an edit field selects
// the first choice that begins with it (ignoring case), else it only sets the edit text.
void DDX_Text(CUiDataExchange& dx, int id, std::string& value);
// Whole numbers: blanks around allowed, '-' only for signed; anything else and numbers outside
// 32 bits are refused ("Please enter an integer." / "Please enter a positive integer.").
void DDX_Text(CUiDataExchange& dx, int id, LONG& value);
void DDX_Text(CUiDataExchange& dx, int id, DWORD& value);
// Check box state: BST_UNCHECKED or BST_CHECKED.
void DDX_Check(CUiDataExchange& dx, int id, int& value);
// Index of the checked radio button in the group that starts at firstId, or -1.
void DDX_Radio(CUiDataExchange& dx, int firstId, int& index);
// Binds a static-text control object to its static (once).
void DDX_Control(CUiDataExchange& dx, int id, CUiStatic& control);
