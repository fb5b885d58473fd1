/*
 * Fills the shared number selection dialog with the result state catalogue: the name in column 1,
 * the result code as row data. Rows start ticked, so "all" shows every state checked. OnOK
 * rebuilds the selection from the checked rows and accepts an empty one.
 */
#include "webaccess/DlgSelectResults.h"

#include "model/KvResultsCollectionList.h"
#include "platform/ui/UiListView.h"
#include "resources/resource.h"

namespace
{
constexpr int kResultColumnWidth = 244;
} // namespace

// TRUE makes every row start checked when the incoming selection is empty.
CDlgSelectResults::CDlgSelectResults(CUiDialog* parent, const CVhcListNum& selection)
    : CDlgSelectNumbers(IDD_SELECT_RESULTS, parent, selection, "Result", kResultColumnWidth, TRUE)
{
}

void CDlgSelectResults::FillRows(CUiListView& list)
{
    CKvResultsCollectionList catalogue;
    for (CVhcBase* item = catalogue.GetFirst(); item; item = catalogue.GetNext())
    {
        const auto& result = static_cast<const CKvResultsCollectionItem&>(*item);
        const int row = list.InsertItem(list.GetItemCount(), "");
        list.SetItemText(row, 1, result.Name);
        // The code stored here is what the base class matches against the selection and collects
        // on OK.
        list.SetItemData(row, static_cast<ULONG_PTR>(result.Code));
    }
}

// With "only the selected" and no check box on, the empty selection means all result states.
void CDlgSelectResults::OnOK()
{
    UpdateData(TRUE);
    // Emptied first; with "all" chosen it stays empty.
    Selection().RemoveAll();
    if (IsOnlySelected())
        AddCheckedRows();
    EndDialog(IDOK);
}
