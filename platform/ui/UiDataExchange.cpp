/*
 * Implements the DDX helpers on a CUiDataExchange, which carries the dialog, the direction and a
 * failed flag. Each helper returns at once after a failure, so the first refused field stops the
 * rest of the exchange. Number fields are parsed by hand into 64 bits and then checked against
 * 32-bit signed or unsigned limits.
 */
#include "platform/ui/UiDataExchange.h"

#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDialogWindow.h"
#include "platform/ui/UiMessageBox.h"
#include "platform/ui/UiStatic.h"

#include <QComboBox>
#include <cstdint>

namespace
{
constexpr const char* kSignedMessage = "Please enter an integer.";
constexpr const char* kUnsignedMessage = "Please enter a positive integer.";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A whole number with blanks around it; '-' only when signed; within 32 bits.
bool ParseWholeNumber(const std::string& text, bool isSigned, int64_t& value)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    // A '-' is recognised only right after the leading blanks; a '+' sign is never accepted.
    bool negative = at < text.size() && text[at] == '-';
    if (negative && !isSigned)
        return false;
    at += negative ? 1 : 0;
    size_t digits = at;
    int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        magnitude = magnitude * 10 + (text[at] - '0');
        // Stopping once the value passes 32 bits keeps long digit runs from overflowing the
        // accumulator. For example, "99999999999" is refused here.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    // No digit after the optional sign, as in "" or "-", is refused.
    if (at == digits)
        return false;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at != text.size())
        return false;
    value = negative ? -magnitude : magnitude;
    // Signed range: "-2147483648" passes and "2147483648" fails. Unsigned: "4294967295" passes.
    if (isSigned)
        return value >= INT32_MIN && value <= INT32_MAX;
    return value <= UINT32_MAX;
}

bool IsComboBox(CUiDialog& dialog, int id)
{
    return dialog.GetWindow() &&
           qobject_cast<QComboBox*>(dialog.GetWindow()->FindControl(id)) != nullptr;
}
} // namespace

CUiDataExchange::CUiDataExchange(CUiDialog& dialog, BOOL saveAndValidate)
    : m_dialog(dialog), m_saving(saveAndValidate)
{
}

void CUiDataExchange::Fail(int id, const char* message)
{
    // Only the first failure shows a message and moves the focus; later calls do nothing.
    if (m_failed)
        return;
    m_failed = TRUE;
    ShowMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    m_dialog.SetItemFocus(id);
}

void DDX_Text(CUiDataExchange& dx, int id, std::string& value)
{
    if (dx.HasFailed())
        return;
    CUiDialog& dialog = dx.GetDialog();
    // When showing a value in a combo box, a prefix selection is tried first. The text is set
    // directly only when nothing matches or the control is not a combo box.
    if (dx.IsSaving())
        value = dialog.GetItemText(id);
    else if (!IsComboBox(dialog, id) ||
             dialog.GetComboBox(id).SelectString(value.c_str()) == CB_ERR)
        dialog.SetItemText(id, value.c_str());
}

void DDX_Text(CUiDataExchange& dx, int id, LONG& value)
{
    if (dx.HasFailed())
        return;
    if (!dx.IsSaving())
    {
        dx.GetDialog().SetItemInt(id, value, TRUE);
        return;
    }
    int64_t number = 0;
    if (!ParseWholeNumber(dx.GetDialog().GetItemText(id), true, number))
        dx.Fail(id, kSignedMessage);
    else
        value = static_cast<LONG>(number);
}

void DDX_Text(CUiDataExchange& dx, int id, DWORD& value)
{
    if (dx.HasFailed())
        return;
    if (!dx.IsSaving())
    {
        // The DWORD passes through LONG, and SetItemInt casts it back before formatting, so
        // 4000000000 is shown unsigned.
        dx.GetDialog().SetItemInt(id, static_cast<LONG>(value), FALSE);
        return;
    }
    int64_t number = 0;
    if (!ParseWholeNumber(dx.GetDialog().GetItemText(id), false, number))
        dx.Fail(id, kUnsignedMessage);
    else
        value = static_cast<DWORD>(number);
}

void DDX_Check(CUiDataExchange& dx, int id, int& value)
{
    if (dx.HasFailed())
        return;
    if (dx.IsSaving())
        value = dx.GetDialog().IsItemChecked(id);
    else
        dx.GetDialog().CheckItem(id, value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Radio(CUiDataExchange& dx, int firstId, int& index)
{
    CUiDialog& dialog = dx.GetDialog();
    // The exchange needs the window, because the radio group is read from it.
    if (dx.HasFailed() || !dialog.GetWindow())
        return;
    std::vector<int> group = dialog.GetWindow()->GetRadioGroup(firstId);
    if (dx.IsSaving())
    {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
        {
            // There is no break, so if several buttons are checked the last one wins. If none is
            // checked, the index stays -1.
            if (dialog.IsItemChecked(group[i]))
                index = static_cast<int>(i);
        }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        dialog.CheckItem(group[i], static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Control(CUiDataExchange& dx, int id, CUiStatic& control)
{
    // Attaching only once lets DoDataExchange run many times without rebinding the control.
    if (!control.IsAttached())
        dx.GetDialog().AttachStatic(id, control);
}
