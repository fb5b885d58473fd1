/*
 * Builds a test dialog from an in-memory template in dialog units and wraps it in CTestDialog. The
 * constructor registers command, edit, row and combo handlers that append to events. OnInitDialog
 * fills the list with four rows and the combo with three choices before calling the test's onInit
 * hook. DoDataExchange moves text, two numbers, the flag and the radio choice between the controls
 * and the public fields. Tests assert on events or Count, and set refuseCancel to keep the dialog
 * open on cancel.
 */
#pragma once
// A small dialog of the tests' own, with one control of every kind, that logs what its
// handlers see. Tests choose extra behaviour through the hooks.

#include "common/VhcDataExchange.h"
#include "common/VhcString.h"
#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiListView.h"

#include <functional>
#include <string>
#include <vector>

// The ids run from 100 upward in declaration order. IDC_T_POSTED has no control in the template
// and serves only as a command id.
enum
{
    IDC_T_TEXT = 100,
    IDC_T_SIGNED,
    IDC_T_UNSIGNED,
    IDC_T_FLAG,
    IDC_T_LIST,
    IDC_T_COMBO,
    IDC_T_PRESS,
    IDC_T_LABEL,
    IDC_T_RADIO_A,
    IDC_T_RADIO_B,
    IDC_T_LINK,
    IDC_T_PLAIN,
    IDC_T_POSTED = 900,
    IDD_T_DIALOG = 9000,
};

// Positions are in dialog units, listed in template order. Only IDC_T_RADIO_A carries WS_GROUP, so
// the two radios form one group starting there.
inline constexpr UiControlTemplate kTestControls[] = {
    {IDC_T_LABEL, UiControlKind::Static, "&Label:", 7, 7, 40, 8},
    {IDC_T_TEXT, UiControlKind::Edit, "", 50, 5, 100, 12, ES_AUTOHSCROLL},
    {IDC_T_SIGNED, UiControlKind::Edit, "", 50, 20, 50, 12, ES_AUTOHSCROLL},
    {IDC_T_UNSIGNED, UiControlKind::Edit, "", 50, 35, 50, 12, ES_AUTOHSCROLL},
    {IDC_T_FLAG, UiControlKind::CheckBox, "&Flag", 7, 50, 60, 10},
    {IDC_T_RADIO_A, UiControlKind::RadioButton, "Option &A", 7, 63, 60, 10, WS_GROUP},
    {IDC_T_RADIO_B, UiControlKind::RadioButton, "Option &B", 70, 63, 60, 10},
    {IDC_T_LIST, UiControlKind::ListView, "", 7, 78, 200, 60,
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER},
    {IDC_T_COMBO, UiControlKind::ComboBox, "", 7, 143, 100, 60, CBS_DROPDOWN | WS_VSCROLL},
    {IDC_T_PRESS, UiControlKind::Button, "&Press", 120, 142, 50, 14},
    {IDC_T_LINK, UiControlKind::Static, "link text", 7, 162, 60, 8, SS_NOTIFY},
    {IDC_T_PLAIN, UiControlKind::Static, "plain text", 80, 162, 60, 8},
    {IDOK, UiControlKind::DefaultButton, "OK", 100, 176, 50, 14},
    {IDCANCEL, UiControlKind::Button, "Cancel", 157, 176, 50, 14},
};

// 214 by 196 dialog units, which the units test converts into the expected client size in pixels.
inline constexpr UiDialogTemplate kTestTemplate = {
    IDD_T_DIALOG, "Test Dialog", 214, 196, DS_MODALFRAME | WS_CAPTION | WS_SYSMENU, kTestControls};

class CTestDialog : public CUiDialog
{
public:
    explicit CTestDialog(CUiDialog* parent = nullptr) : CUiDialog(kTestTemplate, parent)
    {
        // Each handler appends a fixed word to events, so a test can check both which handlers ran
        // and in what order.
        OnCommand(IDC_T_FLAG, [this] { Log("flag"); });
        OnCommand(IDC_T_PRESS,
                  [this]
                  {
                      // "press" and "press done" bracket the onPress hook, so the log shows
                      // whether the hook's effects happened inside the handler.
                      Log("press");
                      if (onPress)
                          onPress(*this);
                      Log("press done");
                  });
        OnCommand(IDC_T_POSTED, [this] { Log("posted"); });
        OnEditChange(IDC_T_TEXT, [this] { Log("edit"); });
        OnRowChanged(IDC_T_LIST, [this] { Log("row"); });
        OnSelectionConfirmed(
            IDC_T_COMBO,
            [this] { Log("confirm " + std::to_string(GetComboBox(IDC_T_COMBO).GetCurSel())); });
    }

    void Log(const std::string& event) { events.push_back(event); }
    // Counts exact matches only: "press" does not count the "press done" entries.
    int Count(const std::string& event) const
    {
        int count = 0;
        for (const std::string& logged : events)
            count += logged == event ? 1 : 0;
        return count;
    }

    // Fields bound by DoDataExchange: text to the text edit, number and positive to the signed and
    // unsigned edits.
    CVhcString text;
    LONG number = 0;
    DWORD positive = 0;
    int flag = 0;
    // The zero-based index of the chosen radio in the group that starts at IDC_T_RADIO_A.
    int option = 0;
    std::vector<std::string> events;
    // Called at the end of OnInitDialog, after the list and combo are filled, so it can change or
    // select their contents.
    std::function<void(CTestDialog&)> onInit;
    std::function<void(CTestDialog&)> onPress;
    // When set, OnCancel still logs "cancel" but leaves the dialog open.
    bool refuseCancel = false;

protected:
    BOOL OnInitDialog() override
    {
        CUiDialog::OnInitDialog();
        CUiListView& list = GetListView(IDC_T_LIST);
        // Adds a check box per row and full-row selection. Row i gets item data 100 + i, so row 2
        // carries 102.
        list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        list.InsertColumn(0, "Enabled", 52);
        list.InsertColumn(1, "Name", 120);
        for (int row = 0; row < 4; ++row)
        {
            list.InsertItem(row, "");
            list.SetItemText(row, 1, ("row " + std::to_string(row)).c_str());
            list.SetItemData(row, static_cast<ULONG_PTR>(100 + row));
        }
        CUiComboBox& combo = GetComboBox(IDC_T_COMBO);
        for (const char* choice : {"<Select...>", "[1] Root", "[12] Root\\Servers"})
        {
            int index = combo.AddString(choice);
            // With no sort style, indexes follow insertion order, so each choice carries its index
            // plus 1 and "<Select...>" carries 1.
            combo.SetItemData(index, static_cast<ULONG_PTR>(index + 1));
        }
        if (onInit)
            onInit(*this);
        // Returns TRUE whatever the base OnInitDialog returned.
        return TRUE;
    }

    void OnCancel() override
    {
        Log("cancel");
        if (!refuseCancel)
            CUiDialog::OnCancel();
    }

    void DoDataExchange(CUiDataExchange& dx) override
    {
        DDX_Text(dx, IDC_T_TEXT, text);
        DDX_Text(dx, IDC_T_SIGNED, number);
        DDX_Text(dx, IDC_T_UNSIGNED, positive);
        DDX_Check(dx, IDC_T_FLAG, flag);
        DDX_Radio(dx, IDC_T_RADIO_A, option);
    }
};
