/*
 * Edits a copy of one Web View: its folder, name, enabled and index flags, client refresh time and
 * ordered filter list. Each filter row's data is a raw pointer to a filter owned by m_filters, so
 * rows and that vector are always changed together, and row order is the order written back on OK.
 * Choosing a folder is checked in OnFolderChosen, which posts a command so that
 * OnApplyChosenFolder later renames the view, replaces the filters and rebuilds the URL.
 * UpdateControls enables controls from the folder text, the enabled box and the row selection, and
 * OnOK validates before copying everything into m_webView.
 */
#include "webaccess/DlgWebViewProps.h"

#include "common/ProductLocations.h"
#include "common/VhcDataExchange.h"
#include "model/FolderList.h"
#include "model/FolderListItem.h"
#include "model/KvWebAccessRules.h"
#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiMessageBox.h"
#include "resources/Resources.h"
#include "resources/resource.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "webaccess/DlgFilterProps.h"
#include "webaccess/IWebAccessHost.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kSelectFolder = "<Select Folder...>";
// Shown when the stored refresh is below KV_MIN_REFRESH_SECS.
constexpr LONG kDefaultClientRefresh = 10;
// The filter list shows every name of a filter's sets.
constexpr LONG kAllNames = 999;
constexpr UINT kRefusal = MB_OK | MB_ICONEXCLAMATION;

// The values double as the column positions given to InsertColumn and SetItemText.
enum FilterColumn
{
    kNameColumn,
    kCheckTypesColumn,
    kResultsColumn
};

// Only Index and Name are set; the result and check type lists start empty, which the selection
// dialogs read as "all".
std::unique_ptr<CKvWebView20Filter> MakeFilter(LONG index, const char* name)
{
    auto filter = std::make_unique<CKvWebView20Filter>();
    filter->Index = index;
    filter->Name = name;
    return filter;
}
} // namespace

CDlgWebViewProps::CDlgWebViewProps(CUiDialog* parent, CKvCfg* /*cfg*/, const CFolderList& folders,
                                   const CKvWebView20& webView, int isNew, const char* baseUrl,
                                   const CVhcListNum& usedFolders, LONG engineRefreshSecs)
    : CUiDialog(IDD_WEBVIEW_PROPS, parent), m_folders(folders), m_isNew(isNew),
      m_engineRefreshSecs(engineRefreshSecs), m_baseUrl(baseUrl)
{
    // The dialog works on copies, so Cancel leaves the caller's Web View and folder list
    // untouched.
    m_webView.CopyFrom(webView);
    m_usedFolders.CopyFrom(usedFolders);
    OnSelectionConfirmed(IDC_FOLDER_COMBO, [this] { OnFolderChosen(); });
    // Posted by OnFolderChosen, so that the folder box has finished its notification.
    OnCommand(IDC_WEBVIEW_URL, [this] { OnApplyChosenFolder(); });
    // Updating the control states reads the controls first.
    OnCommand(IDC_WEBVIEW_ENABLED, [this] { UpdateControls(); });
    // The refresh hint follows each keystroke, not only OK.
    OnEditChange(IDC_CLIENT_REFRESH, [this] { UpdateRefreshHint(); });
    OnRowChanged(IDC_FILTER_LIST, [this] { UpdateControls(); });
    OnCommand(IDC_ADD_FILTER, [this] { OnAddFilter(); });
    OnCommand(IDC_CONFIGURE_FILTER, [this] { OnConfigureFilter(); });
    OnCommand(IDC_REMOVE_FILTERS, [this] { OnRemoveFilters(); });
    // Up and Down share one handler; the step is the row offset.
    OnCommand(IDC_MOVE_UP, [this] { OnMoveFilter(-1); });
    OnCommand(IDC_MOVE_DOWN, [this] { OnMoveFilter(1); });
    OnCommand(IDHELP, [] { CVhcHyperLink::OpenHelp("#Web_Access_Web_Views"); });
}

// Destroying m_filters frees every filter that the list rows point at.
CDlgWebViewProps::~CDlgWebViewProps() = default;

void CDlgWebViewProps::DoDataExchange(CUiDataExchange& dx)
{
    DDX_Control(dx, IDC_HELP_WEBACCESS, m_helpWebAccess);
    DDX_Control(dx, IDC_HELP_WEBVIEWS, m_helpWebViews);
    DDX_Control(dx, IDC_HELP_CLIENT_REFRESH, m_helpClientRefresh);
    DDX_Text(dx, IDC_WEBVIEW_NAME, m_name);
    DDX_Text(dx, IDC_FOLDER_COMBO, m_folderText);
    DDX_Text(dx, IDC_WEBVIEW_URL, m_url);
    DDX_Check(dx, IDC_WEBVIEW_ENABLED, m_enabled);
    DDX_Check(dx, IDC_SHOW_IN_INDEX, m_showInIndex);
    // Last, so that a refused number leaves every other field read.
    DDX_Text(dx, IDC_CLIENT_REFRESH, m_clientRefresh);
}

BOOL CDlgWebViewProps::OnInitDialog()
{
    // The help link URLs are set before the base initialisation; the filter list columns need the
    // control, so they come after it.
    SetHelpTargets();
    CUiDialog::OnInitDialog();
    SetUpFilterList();

    m_enabled = m_webView.Enabled ? BST_CHECKED : BST_UNCHECKED;
    m_name = m_webView.Name;
    // A stored value below the minimum shows 10 instead; for example, 0 becomes 10, while a value
    // at or above the minimum is shown unchanged.
    m_clientRefresh = static_cast<DWORD>(m_webView.ClientRefreshSecs < KV_MIN_REFRESH_SECS
                                             ? kDefaultClientRefresh
                                             : m_webView.ClientRefreshSecs);
    m_showInIndex = m_webView.ShowInIndex ? BST_CHECKED : BST_UNCHECKED;
    FillFolderBox();

    // Each stored filter is copied, so m_webView.Filters changes only in TakeFiltersIntoWebView.
    for (CVhcBase* item = m_webView.Filters.GetFirst(); item; item = m_webView.Filters.GetNext())
        AppendFilterRow(
            std::make_unique<CKvWebView20Filter>(static_cast<const CKvWebView20Filter&>(*item)));
    // With no folder yet (FolderId 0) the URL field stays empty.
    BuildUrl();
    // Fills the summary columns and selects the first row, if there is one.
    DrawFilterRows(0);
    UpdateRefreshHint();
    return TRUE;
}

void CDlgWebViewProps::SetHelpTargets()
{
    CVhcString path;
    m_helpWebAccess.SetURL(GetHelpPath("#Web_Access", path));
    m_helpWebViews.SetURL(GetHelpPath("#Web_Access_Web_Views", path));
    m_helpClientRefresh.SetURL(GetHelpPath("#Web_Access_Web_View_Refresh_Rate", path));
    m_helpWebAccess.SetAccessibleName("Help: Web Access");
    m_helpWebViews.SetAccessibleName("Help: Web Views");
    m_helpClientRefresh.SetAccessibleName("Help: Client Browser Refresh");
}

void CDlgWebViewProps::SetUpFilterList()
{
    CUiListView& list = FilterList();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(kNameColumn, "Name", 180);
    list.InsertColumn(kCheckTypesColumn, "Check Types", 220);
    list.InsertColumn(kResultsColumn, "Results", 224);
}

void CDlgWebViewProps::FillFolderBox()
{
    CUiComboBox& box = GetComboBox(IDC_FOLDER_COMBO);
    box.ResetContent();
    // The placeholder carries data 0, which OnFolderChosen refuses and GetChosenFolder returns as
    // null.
    box.SetItemData(box.AddString(kSelectFolder), 0);
    m_folderText = kSelectFolder;
    UpdateData(FALSE);

    // The choices go into the box in one step; the Web View's folder (the last entry with its
    // id) is shown once they are all there.
    const std::vector<const CFolderListItem*> folders = m_folders.GetEntries();
    std::vector<UiComboChoice> choices;
    choices.reserve(folders.size());
    std::optional<std::size_t> shown;
    for (const CFolderListItem* folder : folders)
    {
        // A folder with id 12 and path "A\B" is listed as "[12] A\B"; the 3 reserved bytes are the
        // "[" and "] ".
        const std::string id = std::to_string(folder->GetId());
        UiComboChoice& choice = choices.emplace_back();
        choice.text.reserve(id.size() + folder->GetPath().GetLength() + 3);
        choice.text.append("[").append(id).append("] ").append(folder->GetPath().GetText());
        // The entry pointer is kept as item data and cast back by OnFolderChosen and
        // GetChosenFolder.
        choice.data = reinterpret_cast<ULONG_PTR>(folder);
        if (folder->GetId() == m_webView.FolderId)
            shown = choices.size() - 1;
    }
    box.AddChoices(choices);
    if (shown)
    {
        m_folderText = choices[*shown].text.c_str();
        UpdateData(FALSE);
    }
}

// Folder choice -------------------------------------------------------------------------------

void CDlgWebViewProps::OnFolderChosen()
{
    // Saved before reading so a refused choice can put the earlier text back.
    const CVhcString previousText(m_folderText);
    UpdateData(TRUE);
    CUiComboBox& box = GetComboBox(IDC_FOLDER_COMBO);
    const int choice = box.GetCurSel();
    // Nothing is selected, so the fields are re-shown and the control states refreshed.
    if (choice == CB_ERR)
    {
        UpdateData(FALSE);
        UpdateControls();
        return;
    }
    const auto* folder = reinterpret_cast<const CFolderListItem*>(box.GetItemData(choice));
    if (!folder)
    {
        ShowMessageBox("Invalid selection.", kRefusal);
        RestoreFolderText(previousText);
        return;
    }
    // A folder already used by another Web View is refused.
    if (m_usedFolders.Contains(folder->GetId()))
    {
        ShowMessageBox(KV_FOLDER_USED_TEXT, kRefusal);
        RestoreFolderText(previousText);
        return;
    }
    m_pendingFolderId = folder->GetId();
    CFolderList::GetLeafName(folder->GetPath(), m_leafName);
    // The posted command reaches OnApplyChosenFolder after this handler returns; the pending id
    // and leaf name carry the choice there.
    PostCommand(IDC_WEBVIEW_URL);
}

void CDlgWebViewProps::RestoreFolderText(const CVhcString& text)
{
    m_folderText = text;
    UpdateData(FALSE);
    UpdateControls();
}

// Choosing a folder replaces the name and the filters made so far.
void CDlgWebViewProps::OnApplyChosenFolder()
{
    // 0 means no folder choice is waiting, and only the URL and control states are refreshed.
    if (m_pendingFolderId != 0)
    {
        UpdateData(TRUE);
        // A leaf name "Servers" gives the view name "Servers View".
        m_name = m_leafName;
        m_name.Append(" View");
        UpdateData(FALSE);

        RemoveAllFilterRows();
        AppendFilterRow(MakeFilter(0, "All"));
        auto failed = MakeFilter(0, "Failed");
        for (LONG result : {2, 3, 6, 7}) // Error, Failure and both "by Dependee"
            failed->Results.Add(result, 0);
        AppendFilterRow(std::move(failed));

        // Set before BuildUrl below, which builds the URL from this id.
        m_webView.FolderId = m_pendingFolderId;
        // Cleared so a later IDC_WEBVIEW_URL command does not apply the same choice again.
        m_pendingFolderId = 0;
        m_leafName = "";
        DrawFilterRows(0);
    }
    BuildUrl();
    UpdateControls();
}

// Returns TRUE only when the typed folder text is exactly the selected entry; otherwise it refuses
// the text or applies the typed entry, and returns FALSE so the caller stops.
BOOL CDlgWebViewProps::TakeTypedFolder()
{
    UpdateData(TRUE);
    CUiComboBox& box = GetComboBox(IDC_FOLDER_COMBO);
    const int current = box.GetCurSel();
    CVhcString typedText(m_folderText);
    const int typed = box.FindStringExact(typedText.Trim());
    // The box shows the choice as it stands; a refusal below leaves it so.
    box.SetCurSel(current);
    UpdateData(TRUE);
    // For example, text matching entry 3 while entry 3 is selected passes.
    if (typed == current && typed != CB_ERR)
        return TRUE;
    if (typed == CB_ERR)
    {
        CVhcString message;
        message.Format(
            "The Folder \"%s\" is not in the list. Please select a Folder from the list.",
            typedText.GetText());
        ShowMessageBox(message, kRefusal);
    }
    else
    {
        box.SetCurSel(typed);
        OnFolderChosen();
        // The typed folder was accepted and a change is posted; the caller stops so that the
        // change is applied first.
        if (m_pendingFolderId != 0)
            return FALSE;
        // The typed entry was refused, so the earlier selection is put back.
        box.SetCurSel(current);
        UpdateData(TRUE);
    }
    SetItemFocus(IDC_FOLDER_COMBO);
    return FALSE;
}

const CFolderListItem* CDlgWebViewProps::GetChosenFolder()
{
    CUiComboBox& box = GetComboBox(IDC_FOLDER_COMBO);
    const int choice = box.GetCurSel();
    if (choice == CB_ERR)
        return nullptr;
    // The placeholder row gives null here, as does no selection.
    return reinterpret_cast<const CFolderListItem*>(box.GetItemData(choice));
}

void CDlgWebViewProps::BuildUrl()
{
    UpdateData(TRUE);
    m_url = "";
    if (m_webView.FolderId != 0)
        MakeWebViewUrl(m_baseUrl, m_webView.FolderId, m_url);
    UpdateData(FALSE);
}

// Filter rows ---------------------------------------------------------------------------------

void CDlgWebViewProps::OnAddFilter()
{
    // A typed but unconfirmed folder is settled first, and a refused or just-changed folder stops
    // the add.
    if (!TakeTypedFolder())
        return;
    UpdateData(FALSE);
    if (!GetChosenFolder())
    {
        ShowMessageBox("Please select a Folder first.", kRefusal);
        return;
    }
    // With two rows the new filter gets Index 2; TakeFiltersIntoWebView renumbers all rows on OK
    // anyway.
    auto filter = MakeFilter(FilterList().GetItemCount(), "<New Filter Name>");
    // On Cancel the new filter is freed when the unique_ptr goes out of scope.
    if (!EditFilter(*filter))
        return;
    AppendFilterRow(std::move(filter));
    DrawFilterRows(0);
    UpdateData(FALSE);
    UpdateControls();
}

void CDlgWebViewProps::OnConfigureFilter()
{
    UpdateData(TRUE);
    CUiListView& list = FilterList();
    if (list.GetSelectedCount() != 1)
    {
        ShowMessageBox("You can configure only one Filter at a time.", kRefusal);
        return;
    }
    UpdateData(FALSE);
    if (!TakeTypedFolder())
        return;
    if (!GetChosenFolder())
    {
        ShowMessageBox("Please select a Folder first.", kRefusal);
        return;
    }
    // The row's filter is edited in place, so the row keeps its pointer and only needs redrawing.
    if (!EditFilter(*GetRowFilter(list.GetNextSelected(-1))))
        return;
    DrawFilterRows(0);
    UpdateData(FALSE);
    UpdateControls();
}

int CDlgWebViewProps::EditFilter(CKvWebView20Filter& filter)
{
    // Callers check GetChosenFolder first, as this dereferences it; the current view name is shown
    // in the filter dialog's header.
    CDlgFilterProps dialog(this, m_name, GetChosenFolder()->GetId(), filter);
    if (dialog.DoModal() != IDOK)
        return 0;
    filter.CopyFrom(dialog.GetFilter());
    return 1;
}

void CDlgWebViewProps::OnRemoveFilters()
{
    CUiListView& list = FilterList();
    if (list.GetSelectedCount() == 0)
    {
        ShowMessageBox(GetResourceString(IDS_SELECT_FILTER_TO_DELETE), MB_OK);
        return;
    }
    if (ShowMessageBox("Ar you sure you want to remove this Filter?", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    std::vector<int> rows = list.GetSelectedRows();
    // Rows are deleted from the highest index down, so the indexes still to delete stay valid.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
    {
        // The pointer is read before DeleteItem removes the row data, and the filter is freed
        // after.
        CKvWebView20Filter* filter = GetRowFilter(row);
        list.DeleteItem(row);
        DestroyFilter(filter);
    }
    UpdateControls();
}

void CDlgWebViewProps::OnMoveFilter(int step)
{
    UpdateData(TRUE);
    CUiListView& list = FilterList();
    if (list.GetSelectedCount() != 1)
        return;
    const int row = list.GetNextSelected(-1);
    const int target = row + step;
    // Moving the first row up or the last row down does nothing.
    if (target < 0 || target >= list.GetItemCount())
        return;
    // Only the row data (the filter pointers) is swapped; DrawFilterRows rewrites the texts and
    // selects the moved row, so repeated moves continue. For example, moving row 2 up swaps rows 2
    // and 1 and selects row 1.
    const ULONG_PTR data = list.GetItemData(row);
    list.SetItemData(row, list.GetItemData(target));
    list.SetItemData(target, data);
    DrawFilterRows(target);
}

void CDlgWebViewProps::AppendFilterRow(std::unique_ptr<CKvWebView20Filter> filter)
{
    CUiListView& list = FilterList();
    const int row = list.InsertItem(list.GetItemCount(), filter->Name);
    // The row holds a raw pointer while m_filters owns the filter; DestroyFilter and
    // RemoveAllFilterRows keep the two in step.
    list.SetItemData(row, reinterpret_cast<ULONG_PTR>(filter.get()));
    m_filters.push_back(std::move(filter));
}

CKvWebView20Filter* CDlgWebViewProps::GetRowFilter(int row)
{
    return reinterpret_cast<CKvWebView20Filter*>(FilterList().GetItemData(row));
}

void CDlgWebViewProps::DestroyFilter(CKvWebView20Filter* filter)
{
    // Erasing the owning pointer frees the filter, so its row must already be gone.
    std::erase_if(m_filters, [filter](const auto& owned) { return owned.get() == filter; });
}

void CDlgWebViewProps::RemoveAllFilterRows()
{
    FilterList().DeleteAllItems();
    m_filters.clear();
}

void CDlgWebViewProps::DrawFilterRows(int selectRow)
{
    UpdateData(TRUE);
    CUiListView& list = FilterList();
    IWebAccessHost* app = GetWebAccessHost();
    CVhcString text;
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        CKvWebView20Filter* filter = GetRowFilter(row);
        list.SetItemText(row, kNameColumn, filter->Name);
        // kAllNames lets the list show every name in a filter's check type and result lists.
        list.SetItemText(row, kCheckTypesColumn,
                         app->SummarizeCheckTypes(filter->CheckTypes, kAllNames, text));
        list.SetItemText(row, kResultsColumn,
                         app->SummarizeResults(filter->Results, kAllNames, text));
    }
    UpdateControls();
    // An out-of-range row, such as 0 in an empty list, leaves the selection as it is.
    if (selectRow < 0 || selectRow >= list.GetItemCount())
        return;
    list.ClearSelection();
    list.SetSelected(selectRow, TRUE);
    list.SetFocusRow(selectRow);
    list.EnsureVisible(selectRow);
    list.SetFocus();
}

// Control states and OK ----------------------------------------------------------------------

void CDlgWebViewProps::UpdateControls()
{
    UpdateData(TRUE);
    CUiListView& list = FilterList();
    // A folder counts as chosen whenever the box shows anything but the placeholder text.
    const int chosen = m_folderText.Differs(kSelectFolder);
    const int on = m_enabled == BST_CHECKED;
    const int editable = on && chosen;
    const int selected = list.GetSelectedCount();
    const int row = selected == 1 ? list.GetNextSelected(-1) : -1;

    // The folder can be changed only for a new Web View, and only while it is enabled.
    EnableItem(IDC_FOLDER_COMBO, m_isNew && on);
    EnableItem(IDC_FILTER_LIST, editable);
    EnableItem(IDC_WEBVIEW_NAME, editable);
    EnableItem(IDC_WEBVIEW_ENABLED, chosen);
    EnableItem(IDC_ADD_FILTER, editable);
    EnableItem(IDC_REMOVE_FILTERS, editable && selected >= 1);
    EnableItem(IDC_CONFIGURE_FILTER, editable && selected == 1);
    EnableItem(IDC_MOVE_UP, editable && selected == 1 && row >= 1);
    EnableItem(IDC_MOVE_DOWN, editable && selected == 1 && row < list.GetItemCount() - 1);
    EnableItem(IDC_SHOW_IN_INDEX, editable);
    EnableItem(IDC_CLIENT_REFRESH, editable);
    // OK needs a folder; everything else is checked in OnOK.
    EnableItem(IDOK, chosen);
    UpdateData(FALSE);
}

void CDlgWebViewProps::UpdateRefreshHint()
{
    // The field as typed, without the refusal that reading it for OK would show.
    CVhcString typed(GetItemText(IDC_CLIENT_REFRESH).c_str());
    typed.Trim();
    CVhcString hint;
    // At most 9 digits keeps the value within a LONG; empty text or text such as "12a" hides the
    // hint.
    const bool number = !typed.IsEmpty() && typed.GetLength() <= 9 &&
                        std::all_of(typed.GetText(), typed.GetText() + typed.GetLength(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    // A typed value below the minimum is raised to KV_MIN_REFRESH_SECS, as OnOK stores it.
    const LONG kept = number ? std::max(ParseDecimal(typed), KV_MIN_REFRESH_SECS) : 0;
    const int shown =
        number && CKvWebAccessRules::FormatRefreshHint(kept, m_engineRefreshSecs, hint);
    SetItemText(IDC_REFRESH_HINT, hint);
    ShowItem(IDC_REFRESH_HINT, shown);
}

void CDlgWebViewProps::OnOK()
{
    // TakeTypedFolder may post a folder change and return FALSE, which keeps the dialog open until
    // that change is applied.
    if (!UpdateData(TRUE) || !TakeTypedFolder())
        return;
    if (!CKvWebAccessRules::HasWebViewName(m_name))
    {
        ShowMessageBox(GetResourceString(IDS_REQUIRED_NAME), kRefusal);
        return;
    }
    const CFolderListItem* folder = GetChosenFolder();
    if (!folder)
    {
        ShowMessageBox("Invalid Folder selection", kRefusal);
        return;
    }
    // A Web View with no filters is refused.
    if (FilterList().GetItemCount() == 0)
    {
        ShowMessageBox(KV_NO_FILTER_TEXT, kRefusal);
        return;
    }
    m_webView.FolderId = folder->GetId();
    m_webView.Enabled = m_enabled == BST_CHECKED;
    m_webView.Name = m_name;
    // The same minimum as in OnInitDialog: a value below KV_MIN_REFRESH_SECS is stored as the
    // minimum.
    m_webView.ClientRefreshSecs = m_clientRefresh < static_cast<DWORD>(KV_MIN_REFRESH_SECS)
                                      ? KV_MIN_REFRESH_SECS
                                      : static_cast<LONG>(m_clientRefresh);
    m_webView.AuxText2 = "";
    m_webView.ShowInIndex = m_showInIndex == BST_CHECKED;
    // The filters are written last, in row order, after every check has passed.
    TakeFiltersIntoWebView();
    EndDialog(IDOK);
}

// The filters get the indexes 0, 1, 2, ... of their rows before they are added, so that two
// rows whose old index and name happen to match are both kept.
void CDlgWebViewProps::TakeFiltersIntoWebView()
{
    m_webView.Filters.RemoveAll();
    CUiListView& list = FilterList();
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        // The copy goes into the Web View, leaving m_filters untouched; it is released only when
        // Add accepts it, otherwise the unique_ptr frees it.
        auto copy = std::make_unique<CKvWebView20Filter>(*GetRowFilter(row));
        copy->Index = row;
        if (m_webView.Filters.Add(copy.get(), 0))
            copy.release();
    }
}

CUiListView& CDlgWebViewProps::FilterList()
{
    return GetListView(IDC_FILTER_LIST);
}
