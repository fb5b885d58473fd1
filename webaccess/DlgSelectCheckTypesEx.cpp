/*
 * Fills the shared number selection dialog with the check type catalogue and requires a real
 * choice when "only the selected" is picked. Each row shows "category - type" in column 1 and
 * carries the check type number as row data, which the base class reads back to set and collect
 * check boxes. Rows start unchecked unless the incoming selection names them.
 */
#include "webaccess/DlgSelectCheckTypesEx.h"

#include "model/KvCheckTypesCollectionList.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiMessageBox.h"
#include "resources/resource.h"

namespace
{
constexpr int kCheckTypeColumnWidth = 272;
} // namespace

// FALSE makes every row start unchecked, so with "all" chosen no check box is on.
CDlgSelectCheckTypesEx::CDlgSelectCheckTypesEx(CUiDialog* parent, const CVhcListNum& selection)
    : CDlgSelectNumbers(IDD_SELECT_CHECKTYPES, parent, selection, "Check Type",
                        kCheckTypeColumnWidth, FALSE)
{
}

void CDlgSelectCheckTypesEx::FillRows(CUiListView& list)
{
    CKvCheckTypesCollectionList catalogue;
    CVhcString text;
    for (CVhcBase* item = catalogue.GetFirst(); item; item = catalogue.GetNext())
    {
        const auto& checkType = static_cast<const CKvCheckTypesCollectionItem&>(*item);
        // Column 0 holds only the check box, so the row is inserted with empty text and the label
        // goes into column 1.
        const int row = list.InsertItem(list.GetItemCount(), "");
        list.SetItemText(
            row, 1,
            text.Format("%s - %s", checkType.CategoryName.GetText(), checkType.TypeName.GetText()));
        // The number stored here is what ShowSelectionChecks matches and AddCheckedRows collects.
        list.SetItemData(row, static_cast<ULONG_PTR>(checkType.Type));
    }
}

void CDlgSelectCheckTypesEx::OnOK()
{
    UpdateData(TRUE);
    // The selection is rebuilt from nothing; with "all" chosen it stays empty, which stands for
    // every check type.
    Selection().RemoveAll();
    if (IsOnlySelected())
    {
        AddCheckedRows();
        // An empty list under "only the selected" is refused and the dialog stays open, unlike the
        // result dialog, which accepts it.
        if (Selection().GetCount() == 0)
        {
            ShowMessageBox("Please select at least one check type from the list.",
                           MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    EndDialog(IDOK);
}
