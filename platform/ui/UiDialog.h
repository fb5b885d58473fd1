#pragma once
// The framework's dialog class. A dialog is built from its template (resources/) when its modal
// run starts; handlers are registered by control id in the constructor; OnInitDialog, OnOK,
// OnCancel and DoDataExchange are overridden as needed.
//
//   CDlgExample::CDlgExample(CUiDialog* parent) : CUiDialog(IDD_EXAMPLE, parent)
//   {
//       OnCommand(IDC_ADD, [this] { OnAdd(); });
//       OnRowChanged(IDC_LIST, [this] { UpdateData(TRUE); UpdateControls(); });
//   }
//   void CDlgExample::DoDataExchange(CUiDataExchange& dx)
//   {
//       DDX_Text(dx, IDC_NAME, m_name);
//       DDX_Check(dx, IDC_ENABLED, m_enabled);
//   }
//
// Control access is valid while the dialog runs (from OnInitDialog until DoModal returns).

#include "platform/ui/UiDefs.h"
#include "platform/ui/UiTemplate.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CUiComboBox;
class CUiDataExchange;
class CUiDialogWindow;
class CUiListView;
class CUiStatic;

class CUiDialog
{
public:
    // The template with this id from resources/ (a missing template is reported by DoModal).
    explicit CUiDialog(int templateId, CUiDialog* parent = nullptr);
    // A template of the caller's own (tests); it must outlive the dialog.
    explicit CUiDialog(const UiDialogTemplate& dialogTemplate, CUiDialog* parent = nullptr);
    virtual ~CUiDialog();
    CUiDialog(const CUiDialog&) = delete;
    CUiDialog& operator=(const CUiDialog&) = delete;

    // Runs the dialog modally: IDOK or IDCANCEL (or the code given to EndDialog); -1 when the
    // dialog has no template.
    int DoModal();
    void EndDialog(int result);

    // Reads the controls into the fields (TRUE) or shows the fields (FALSE). FALSE when a field
    // was refused; its message has been shown and the field has the focus.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Handlers by control id. A command is a click of a button, check box or radio button, or
    // a command posted with PostCommand. OK (1) and Cancel (2, also Escape and the close box)
    // go to OnOK/OnCancel unless a handler is registered for them.
    using Handler = std::function<void()>;
    void OnCommand(int id, Handler handler);
    // The text of an edit changed (by the user or by the program).
    void OnEditChange(int id, Handler handler);
    // The user confirmed a choice in a combo box.
    void OnSelectionConfirmed(int id, Handler handler);
    // A row of a list view changed its selection, focus or check box (by the user or by the
    // program; once per changed row).
    void OnRowChanged(int id, Handler handler);
    // Runs the command for this id after the current handler has returned.
    void PostCommand(int id);

    // Control access by id.
    void SetItemText(int id, const char* text);
    std::string GetItemText(int id) const;
    void SetItemInt(int id, LONG value, BOOL isSigned = TRUE);
    void CheckItem(int id, int state);
    int IsItemChecked(int id) const;
    // Checks radio button id of the group firstId..lastId and clears the others.
    void CheckRadioButton(int firstId, int lastId, int id);
    // The id of the checked radio button of the group firstId..lastId, or 0.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void EnableItem(int id, BOOL enable);
    BOOL IsItemEnabled(int id) const;
    void ShowItem(int id, BOOL show);
    BOOL IsItemVisible(int id) const;
    void SetItemFocus(int id);
    // The id of the control with the keyboard focus, or 0.
    int GetFocusItemId() const;
    CUiListView& GetListView(int id);
    CUiComboBox& GetComboBox(int id);
    // Binds a static-text control object (for example a hyperlink) to the static with this id.
    void AttachStatic(int id, CUiStatic& control);
    // Sets the dialog's icon from an icon resource.
    void SetIcon(int iconId);
    void Invalidate();

    int GetTemplateId() const;
    const UiDialogTemplate* GetTemplate() const { return m_template; }
    CUiDialog* GetParent() const { return m_parent; }
    BOOL IsRunning() const { return m_window != nullptr; }
    BOOL IsEnded() const { return m_ended; }

    // Framework side (window, driver): runs a command, edit change, confirmed choice or row
    // change through the handler tables; runs the posted commands.
    void DispatchCommand(int id);
    void DispatchEditChange(int id);
    void DispatchSelectionConfirmed(int id);
    void DispatchRowChanged(int id);
    void RunPostedCommands();
    CUiDialogWindow* GetWindow() const { return m_window.get(); }

protected:
    // Dialog start; the base shows the fields. TRUE gives the focus to the first control.
    virtual BOOL OnInitDialog();
    // The base reads the controls and ends with IDOK when that succeeds.
    virtual void OnOK();
    // The base ends with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CUiDataExchange& dx);

private:
    void RunWindow();
    void Dispatch(const std::map<int, Handler>& handlers, int id);

    const UiDialogTemplate* m_template;
    CUiDialog* m_parent;
    std::unique_ptr<CUiDialogWindow> m_window;
    std::map<int, Handler> m_commands;
    std::map<int, Handler> m_editChanges;
    std::map<int, Handler> m_confirmations;
    std::map<int, Handler> m_rowChanges;
    std::deque<int> m_posted;
    BOOL m_ended = FALSE;
    int m_result = IDCANCEL;
};
