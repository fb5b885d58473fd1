/*
 * Holds what the two selection dialogs share. It copies the incoming number list, lets the
 * subclass fill one row per catalogue entry, and sets the check boxes. It then picks the radio
 * choice from whether the list is empty, and enables the list only under "only the selected".
 * Subclasses rebuild the list in their OnOK through Selection, IsOnlySelected and AddCheckedRows.
 */
#include "webaccess/DlgSelectNumbers.h"

#include "common/VhcDataExchange.h"
#include "common/VhcHyperLink.h"
#include "platform/ui/UiListView.h"
#include "resources/resource.h"

namespace
{
constexpr int kSelectColumnWidth = 52;
} // namespace

CDlgSelectNumbers::CDlgSelectNumbers(int templateId, CUiDialog* parent,
                                     const CVhcListNum& selection, const char* heading,
                                     int headingWidth, int rowsChecked)
    : CUiDialog(templateId, parent), m_heading(heading), m_headingWidth(headingWidth),
      m_rowsChecked(rowsChecked)
{
    m_selection.CopyFrom(selection);
    // Both radio buttons go to one handler, which reads the new choice and enables or disables the
    // list.
    OnCommand(IDC_SELECT_ALL, [this] { OnChoiceClicked(); });
    OnCommand(IDC_SELECT_ONLY, [this] { OnChoiceClicked(); });
    OnCommand(IDHELP, [] { CVhcHyperLink::OpenHelp("#Web_Access_Web_Views"); });
}

void CDlgSelectNumbers::DoDataExchange(CUiDataExchange& dx)
{
    // The radio group starts at IDC_SELECT_ALL, so index 0 is kAll and 1 is kOnlySelected.
    DDX_Radio(dx, IDC_SELECT_ALL, m_choice);
}

BOOL CDlgSelectNumbers::OnInitDialog()
{
    // The base initialisation runs first so that the list control exists before its columns are
    // added.
    CUiDialog::OnInitDialog();
    CUiListView& list = List();
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // Column 0 carries only the check box; FillRows puts each entry's text in column 1.
    list.InsertColumn(0, "Select", kSelectColumnWidth);
    list.InsertColumn(1, m_heading, m_headingWidth);

    UpdateData(TRUE);
    FillRows(list);
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetCheck(row, m_rowsChecked);
    // An empty selection means "all". For example, a selection of {2, 3} picks "only the
    // selected", and ShowSelectionChecks then leaves exactly the rows with data 2 and 3 ticked.
    m_choice = m_selection.GetCount() == 0 ? kAll : kOnlySelected;
    if (m_choice == kOnlySelected)
        ShowSelectionChecks(list);
    UpdateData(FALSE);
    // Enables the list to match the choice just shown.
    OnChoiceClicked();
    return TRUE;
}

void CDlgSelectNumbers::ShowSelectionChecks(CUiListView& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetCheck(row, m_selection.Contains(static_cast<LONG>(list.GetItemData(row))));
}

void CDlgSelectNumbers::OnChoiceClicked()
{
    UpdateData(TRUE);
    EnableItem(IDC_SELECT_LIST, IsOnlySelected());
    UpdateData(FALSE);
}

void CDlgSelectNumbers::AddCheckedRows()
{
    CUiListView& list = List();
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        if (list.GetCheck(row))
            m_selection.Add(static_cast<LONG>(list.GetItemData(row)), 0);
    }
}

CUiListView& CDlgSelectNumbers::List()
{
    return GetListView(IDC_SELECT_LIST);
}
