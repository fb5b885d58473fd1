#pragma once
// What a test driver does with a running dialog: user actions by control id and reading any
// control's state. Each action runs the commands that the dialog posted meanwhile, as the
// message loop would. An action on a control that a user could not reach (missing, disabled,
// hidden) is reported as a test failure and does nothing.

#include "platform/ui/UiDefs.h"

#include <string>
#include <vector>

class CUiDialog;

// A control as assistive technology finds it in the dialog's accessibility tree.
struct SUiAccessibleControl
{
    int id = 0;
    std::string name;
    bool link = false;
    bool focusable = false;
};

// A control's box and, for a static text, the box its text takes in the control's font.
struct SUiControlBox
{
    int id = 0;
    std::string text;
    bool isText = false;
    bool isLink = false;
    bool isFrame = false; // a group box, which holds other controls
    UiRect rect;
    UiRect textRect;
};
class CUiDialogWindow;
class QWidget;

class CUiDrivenDialog
{
public:
    explicit CUiDrivenDialog(CUiDialog& dialog);

    CUiDialog& GetDialog() const { return m_dialog; }
    int GetTemplateId() const;
    std::string GetCaption() const;
    BOOL IsEnded() const;

    // Actions.
    void Click(int id);
    void SetText(int id, const char* text);
    void ChooseComboItem(int id, int index);
    void ChooseComboItem(int id, const char* text);
    // Selects exactly these rows (the first gets the focus), as clicks with Ctrl would.
    void SelectRows(int id, const std::vector<int>& rows);
    void ToggleRowCheck(int id, int row);
    void PressEnter();
    void PressEscape();
    // A key (VK_TAB, VK_SPACE, VK_F1 ...) pressed on the control with the focus.
    void PressKey(int virtualKey);
    // A left click on a cell of a list view row, as the pointer makes it.
    void ClickRowCell(int id, int row, int column);
    // Alt + letter.
    void PressMnemonic(char letter);
    // The close box of the title bar.
    void Close();
    void RunPostedCommands();
    // The pointer moves onto the centre of control id / away from every control.
    void MovePointerOver(int id);
    void MovePointerAway();
    // Every running timer of the dialog's static controls fires once.
    void RunTimers();
    // Ends the run with result, without running any handler.
    void End(int result);

    // Reading.
    std::string GetText(int id) const;
    int IsChecked(int id) const;
    BOOL IsEnabled(int id) const;
    BOOL IsVisible(int id) const;
    int GetFocusId() const;
    int GetRowCount(int id) const;
    std::string GetRowText(int id, int row, int column) const;
    BOOL IsRowChecked(int id, int row) const;
    std::vector<int> GetSelectedRows(int id) const;
    int GetColumnCount(int id) const;
    std::string GetColumnHeading(int id, int column) const;
    int GetColumnWidth(int id, int column) const;
    int GetComboCount(int id) const;
    std::string GetComboText(int id, int index) const;
    int GetComboSelection(int id) const;
    COLORREF GetTextColor(int id) const;
    BOOL IsUnderlined(int id) const;
    std::string GetToolTip(int id) const;
    BOOL HasLinkCursor(int id) const;
    // Position and size in pixels, in the dialog's client coordinates.
    UiRect GetRect(int id) const;
    // The width a list cell's content needs (check box, text and margins), in pixels.
    int GetCellContentWidth(int id, int row, int column) const;
    // A cell of a list view row, in the dialog's client coordinates (empty when it is not shown).
    UiRect GetCellRect(int id, int row, int column) const;
    // The dialog's client size in pixels.
    UiRect GetClientRect() const;
    // The dialog's controls in the accessibility tree, in template order.
    std::vector<SUiAccessibleControl> GetAccessibleControls() const;
    // The visible controls in template order.
    std::vector<SUiControlBox> GetControlBoxes() const;
    // Saves a picture of the dialog as it is now.
    BOOL Render(const char* pngPath) const;

private:
    QWidget* Reach(int id, const char* action) const;
    QWidget* Find(int id) const;
    CUiDialogWindow& Window() const;
    void AfterAction();

    CUiDialog& m_dialog;
};
