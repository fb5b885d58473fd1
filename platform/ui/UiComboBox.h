#pragma once
// A combo box of a running dialog: choices with a data value each. Setting the selection from
// the program does not run the OnSelectionConfirmed handler; a choice of the user does.

#include "platform/ui/UiDefs.h"

#include <string>
#include <vector>

class QComboBox;

// A choice of a combo box with its data value.
struct UiComboChoice
{
    std::string text;
    ULONG_PTR data = 0;
};

class CUiComboBox
{
public:
    explicit CUiComboBox(QComboBox& combo);

    // Appends a choice; returns its index.
    int AddString(const char* text);
    // Appends the choices with their data in one step; returns the index of the first.
    int AddChoices(const std::vector<UiComboChoice>& choices);
    void ResetContent();
    int GetCount() const;
    std::string GetLBText(int index) const;
    void SetItemData(int index, ULONG_PTR data);
    ULONG_PTR GetItemData(int index) const;
    // The selected choice, or CB_ERR.
    int GetCurSel() const;
    // Selects a choice and shows its text (CB_ERR clears the selection and the text).
    void SetCurSel(int index);
    // The first choice equal to text ignoring case, or CB_ERR.
    int FindStringExact(const char* text) const;
    // Selects the first choice that begins with text (ignoring case); its index or CB_ERR.
    int SelectString(const char* text);

private:
    QComboBox& m_combo;
};
