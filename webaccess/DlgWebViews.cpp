/*
 * Backs the main Web Access dialog: it opens the configuration store, loads the Web Access
 * settings and the folder tree, and shows one list row per Web View. Each row's item data points
 * to a Web View owned by m_webViews, so reordering swaps row data while the vector's order stays
 * as loaded. Row check boxes are written into the Web Views only by TakeRowChecks, which runs
 * before anything redraws rows, edits a view or saves. OnOK rebuilds the settings from the rows in
 * list order and saves them. m_usable gates every edit and the save.
 */
#include "webaccess/DlgWebViews.h"

#include "common/ErrorText.h"
#include "common/ProductLocations.h"
#include "common/VhcDataExchange.h"
#include "common/VhcIIS.h"
#include "common/VhcListNum.h"
#include "iis/DlgPublish.h"
#include "model/KvNode.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiMessageBox.h"
#include "resources/Resources.h"
#include "resources/resource.h"
#include "store/KvCfg.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "webaccess/DlgWebViewProps.h"
#include "webaccess/IWebAccessHost.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr const char* kNotHosted = "<HOST THE ABOVE FOLDER ON IIS FIRST>";
constexpr const char* kDefaultPage = "index.html";
constexpr const char* kNewHostingUrl = "https://";
// The folder id the node tree is loaded from in OpenAndLoad.
constexpr LONG kRootFolderId = 1;
constexpr COLORREF kRed = RGB(255, 0, 0);

constexpr const char* kRemoveOneQuestion = "Are you sure you want to remove this Web View?";
constexpr const char* kRemoveManyQuestion = "Are you sure you want to remove these Web Views?";
constexpr const char* kRemoveHostingQuestion =
    "Are you sure you want to remove Web Access?\nYou can always host Web Access again "
    "later.\n\nYou must remove the hosting manually from Internet Information Server (IIS) using "
    "the 'Internet Information Server Manager' application.";
constexpr const char* kHostingRemoved =
    "Web Access is removed.\n\nPlease note that you need to remove the Web Access hsoting "
    "manually from Internet Information Server (IIS) manually using the 'Internet Information "
    "Server (IIS) Manager' application.";
constexpr const char* kReloadQuestion =
    "\n\nDo you want to reload the Web Access as it is now stored? The changes made in this "
    "window are then discarded.\n\nChoose No to keep editing; saving stays refused until the "
    "Web Access is reloaded.";
constexpr const char* kTooManyWebViews =
    "No more Web Views can be added: the configuration holds at most 128 Web Views.\n\nRemove a "
    "Web View before you add another one.";

enum
{
    kColumnEnabled,
    kColumnFolder,
    kColumnName,
    kColumnUrl,
    kColumnFilters
};

// Without a host interface nothing is editable, because UpdateControls requires this to be
// non-zero.
int MayEdit()
{
    IWebAccessHost* app = GetWebAccessHost();
    return app ? app->MayEdit() : 0;
}

// Writes the Filters column text into result and returns it, for example 0 gives "None", 1 gives
// "1 Filter" and 3 gives "3 Filters".
CVhcString& FormatFilterCount(int count, CVhcString& result)
{
    if (count == 0)
        return result = "None";
    if (count == 1)
        return result = "1 Filter";
    return result.Format("%ld Filters", static_cast<long>(count));
}
} // namespace

CDlgWebViews::CDlgWebViews(CUiDialog* parent)
    : CUiDialog(IDD_WEBVIEWS, parent), CVhcBase("CDlgWebViews")
{
    // Toggling Web Access and changing the list row both re-read the fields and recompute which
    // controls are enabled.
    OnCommand(IDC_ENABLE_WEBACCESS, [this] { OnReadAndUpdate(); });
    OnRowChanged(IDC_WEBVIEW_LIST, [this] { OnReadAndUpdate(); });
    OnCommand(IDC_ADD_VIEW, [this] { OnAddView(); });
    OnCommand(IDC_CONFIGURE_VIEW, [this] { OnConfigureView(); });
    OnCommand(IDC_REMOVE_VIEWS, [this] { OnRemoveViews(); });
    OnCommand(IDC_MOVE_UP, [this] { OnMove(-1); });
    OnCommand(IDC_MOVE_DOWN, [this] { OnMove(1); });
    OnCommand(IDC_HOST_ON_IIS, [this] { OnHost(); });
    OnCommand(IDC_REMOVE_HOSTING, [this] { OnRemoveHosting(); });
    OnCommand(IDHELP, [] { CVhcHyperLink::OpenHelp("#Web_Access"); });
}

CDlgWebViews::~CDlgWebViews()
{
    // m_cfg is null when the allocation or Open failed, because OpenAndLoad resets it after a
    // failed Open, so Close runs only on an opened store.
    if (m_cfg)
        m_cfg->Close();
    CKvNode::ReleaseTree(m_tree, 0);
}

void CDlgWebViews::DoDataExchange(CUiDataExchange& dx)
{
    DDX_Control(dx, IDC_HOSTED_AS, m_hostedAsLink);
    DDX_Control(dx, IDC_HELP_WEBACCESS, m_helpWebAccess);
    DDX_Control(dx, IDC_HELP_WEBVIEWS, m_helpWebViews);
    DDX_Control(dx, IDC_HELP_HOSTING, m_helpHosting);
    DDX_Control(dx, IDC_HELP_REFRESH, m_helpRefresh);
    DDX_Check(dx, IDC_ENABLE_WEBACCESS, m_enabled);
    DDX_Text(dx, IDC_FOLDER_LOCATION, m_folderLocation);
    DDX_Text(dx, IDC_HOSTED_AS, m_hostedAs);
    DDX_Text(dx, IDC_DEFAULT_PAGE, m_defaultPage);
    DDX_Text(dx, IDC_REFRESH_SECS, m_refreshSecs);
}

CUiListView& CDlgWebViews::List()
{
    return GetListView(IDC_WEBVIEW_LIST);
}

BOOL CDlgWebViews::OnInitDialog()
{
    CVhcIIS com;
    CUiDialog::OnInitDialog();
    SetIcon(IDR_MAINFRAME);
    SetHelpTargets();
    SetUpList();
    CVhcString url;
    CVhcString defaultPage;
    // Any failure leaves m_usable at 0, which disables editing and makes OnOK close without
    // saving.
    m_usable = OpenAndLoad(url, defaultPage) == 0 ? 1 : 0;
    UpdateData(FALSE);
    // Runs after UpdateData(FALSE), because SetHosting first reads the controls back and would
    // otherwise take empty fields.
    SetHosting(url, defaultPage);
    DrawAllRows();
    UpdateControls();
    return TRUE;
}

void CDlgWebViews::SetHelpTargets()
{
    struct
    {
        CVhcHyperLink& link;
        const char* anchor;
        const char* name;
    } links[] = {{m_helpWebAccess, "#Web_Access", "Help: Web Access"},
                 {m_helpWebViews, "#Web_Access_Web_Views", "Help: Web Views"},
                 {m_helpHosting, "#Web_Access_Host_Web_Access_on_IIS", "Help: Hosting on IIS"},
                 {m_helpRefresh, "#Web_Access_Web_View_Refresh_Rate", "Help: Update Frequency"}};
    for (auto& entry : links)
    {
        CVhcString path;
        entry.link.SetURL(GetHelpPath(entry.anchor, path));
        entry.link.SetAccessibleName(entry.name);
    }
}

void CDlgWebViews::SetUpList()
{
    CUiListView& list = List();
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(kColumnEnabled, "Enabled", 52);
    list.InsertColumn(kColumnFolder, "Folder", 194);
    list.InsertColumn(kColumnName, "Name", 160);
    list.InsertColumn(kColumnUrl, "URL", 200);
    list.InsertColumn(kColumnFilters, "Filters", 58);
    list.DeleteAllItems();
}

LONG CDlgWebViews::OpenAndLoad(CVhcString& url, CVhcString& defaultPage)
{
    CVhcString message;
    // The nothrow form returns null on exhaustion instead of throwing, and the check below reports
    // that.
    m_cfg.reset(new (std::nothrow) CKvCfg("CKvCfg"));
    if (!m_cfg)
    {
        FailStart(GetResourceString(IDS_MEMORY_ALLOCATION_FAILED));
        return -1;
    }
    if (LONG code = m_cfg->Open())
    {
        m_cfg.reset();
        FailStart(FormatStartError(code, message).EnsureTrailingDot());
        return code;
    }
    CKvWebView20Settings settings;
    if (LONG code = m_cfg->LoadWebViews(settings))
    {
        FailStart(FormatError(code, message));
        return code;
    }
    if (LONG code = m_cfg->LoadNodeTree(m_tree, kRootFolderId, 1))
    {
        FailStart(FormatError(code, message));
        return code;
    }
    // The unsorted folder list is what DrawRow searches by id.
    m_folders.AddFolders(m_tree, "", 0);
    // Made again from the new tree when a Web View dialog first needs it.
    m_sortedFolders.reset();
    m_folderLocation = m_cfg->GetDataFolder();
    // For example, a data folder of "C:\Data" gives "C:\Data\WebRoot\".
    m_folderLocation.EnsureTrailingBackslash().Append("WebRoot\\");
    ShowWebAccess(settings, url, defaultPage);
    return 0;
}

void CDlgWebViews::ShowWebAccess(CKvWebView20Settings& settings, CVhcString& url,
                                 CVhcString& defaultPage)
{
    m_enabled = settings.Enabled;
    // A stored refresh below KV_MIN_REFRESH_SECS is raised to that minimum before it is shown.
    m_refreshSecs = std::max(settings.RefreshSecs, KV_MIN_REFRESH_SECS);
    UpdateData(FALSE);
    CVhcList& webViews = settings.WebViews;
    // Appends rows after any already in the list, so a reload must clear the rows and m_webViews
    // first, as OfferReload does.
    for (CVhcBase* item = webViews.GetFirst(); item; item = webViews.GetNext())
        AddRow(std::make_unique<CKvWebView20>(static_cast<const CKvWebView20&>(*item)));
    url = settings.URL;
    defaultPage = settings.DefHtmlFile;
}

void CDlgWebViews::OfferReload(LONG code)
{
    CVhcString message;
    FormatError(code, message).EnsureTrailingDot().Append(kReloadQuestion);
    if (ShowMessageBox(message, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CKvWebView20Settings settings;
    // Runs only after the user answered Yes; on No the rows and fields stay as edited.
    if (LONG loadCode = m_cfg->LoadWebViews(settings))
    {
        // What the rows would now hold is unknown: saving them could lose stored Web Views.
        m_usable = 0;
        ShowMessageBox(FormatError(loadCode, message), MB_OK | MB_ICONSTOP);
        UpdateControls();
        return;
    }
    // Clears the rows before the vector so that no row is left pointing to a freed Web View.
    List().DeleteAllItems();
    m_webViews.clear();
    CVhcString url;
    CVhcString defaultPage;
    ShowWebAccess(settings, url, defaultPage);
    SetHosting(url, defaultPage);
    DrawAllRows();
    UpdateControls();
}

void CDlgWebViews::FailStart(const char* message)
{
    ShowMessageBox(message, MB_OK | MB_ICONSTOP);
    EnableItem(IDC_WEBVIEW_LIST, FALSE);
}

void CDlgWebViews::AddRow(std::unique_ptr<CKvWebView20> webView)
{
    CUiListView& list = List();
    // The new row goes after the last one, so rows keep the order of the stored list.
    int row = list.InsertItem(list.GetItemCount(), "");
    list.SetItemData(row, reinterpret_cast<ULONG_PTR>(webView.get()));
    // Moving the unique_ptr keeps the object's address, and reallocation of the vector moves only
    // the pointers, so the row data set above stays valid.
    m_webViews.push_back(std::move(webView));
    DrawRow(row);
}

void CDlgWebViews::SetHosting(const char* url, const char* defaultPage)
{
    // Reads the controls first so that the UpdateData(FALSE) below writes back the user's other
    // entries instead of stale member values.
    UpdateData(TRUE);
    if (url && *url)
    {
        m_hostedAs = url;
        m_hostedAsLink.SetURL(url);
        m_hostedAsLink.SetUnderline(-1);
        m_hostedAsLink.SetBuiltInColours();
        m_defaultPage = defaultPage ? defaultPage : "";
    }
    else
    {
        CVhcString helpPath;
        m_hostedAs = kNotHosted;
        m_hostedAsLink.SetURL(GetHelpPath("#Web_Access", helpPath));
        m_hostedAsLink.SetUnderline(0);
        // Unhosted state: the placeholder text is red, not underlined, and links to the Web Access
        // help.
        m_hostedAsLink.SetColours(kRed, kRed, kRed);
        m_defaultPage = "";
    }
    UpdateData(FALSE);
    // The link fits the text it shows now.
    m_hostedAsLink.AdjustToFit();
    CVhcString name("Hosted as: ");
    m_hostedAsLink.SetAccessibleName(name.Append(m_hostedAs));
}

int CDlgWebViews::IsHosted() const
{
    // The placeholder counts as not hosted, and so does an empty field.
    return !m_hostedAs.IsEmpty() && !m_hostedAs.Equals(kNotHosted) ? 1 : 0;
}

CVhcString& CDlgWebViews::GetBaseUrl(CVhcString& result) const
{
    result = m_hostedAs;
    result.Trim();
    if (result.Equals(kNotHosted))
        result = KV_UNHOSTED_BASE_URL;
    return result.EnsureTrailingSlash();
}

CKvWebView20* CDlgWebViews::GetRowWebView(int row)
{
    return reinterpret_cast<CKvWebView20*>(List().GetItemData(row));
}

void CDlgWebViews::TakeRowChecks()
{
    CUiListView& list = List();
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        if (CKvWebView20* webView = GetRowWebView(row))
            webView->Enabled = list.GetCheck(row) ? 1 : 0;
    }
}

void CDlgWebViews::DrawRow(int row)
{
    CKvWebView20* webView = GetRowWebView(row);
    if (!webView)
        return;
    CUiListView& list = List();
    list.SetCheck(row, webView->Enabled ? TRUE : FALSE);
    CVhcString text;
    // A folder missing from the tree shows its numeric id instead of a path, for example "42".
    if (CFolderListItem* folder = m_folders.FindById(webView->FolderId))
        text = folder->GetPath();
    else
        text.Format("%ld", static_cast<long>(webView->FolderId));
    list.SetItemText(row, kColumnFolder, text);
    list.SetItemText(row, kColumnName, webView->Name);
    CVhcString baseUrl;
    // The URL depends on the hosted base URL, so every row must be redrawn when the hosting
    // changes.
    list.SetItemText(row, kColumnUrl, MakeWebViewUrl(GetBaseUrl(baseUrl), webView->FolderId, text));
    list.SetItemText(row, kColumnFilters, FormatFilterCount(webView->Filters.GetCount(), text));
}

void CDlgWebViews::DrawAllRows()
{
    for (int row = 0; row < List().GetItemCount(); ++row)
        DrawRow(row);
}

void CDlgWebViews::SelectRow(int row)
{
    CUiListView& list = List();
    list.ClearSelection();
    list.SetSelected(row, TRUE);
    list.SetFocusRow(row);
    list.EnsureVisible(row);
}

// For a Web View that is being edited, its own folder is excluded so the dialog does not refuse
// the folder the view already has.
void CDlgWebViews::CollectUsedFolders(LONG except, CVhcListNum& result)
{
    result.RemoveAll();
    for (const auto& webView : m_webViews)
    {
        if (webView->FolderId != except)
            result.Add(webView->FolderId, 0);
    }
}

void CDlgWebViews::UpdateControls()
{
    CUiListView& list = List();
    const int editable = m_usable && MayEdit();
    const int hosted = IsHosted();
    const int on = m_enabled ? 1 : 0;
    const int selected = list.GetSelectedCount();
    const int row = list.GetNextSelected(-1);
    const int single = selected == 1;
    // Editing the Web Views needs a loaded store, edit permission, hosting and Web Access switched
    // on.
    const int editing = editable && hosted && on;

    EnableItem(IDC_ENABLE_WEBACCESS, editable);
    EnableItem(IDC_REFRESH_SECS, editing);
    EnableItem(IDC_WEBVIEW_LIST, editing);
    EnableItem(IDC_ADD_VIEW, editing);
    EnableItem(IDC_CONFIGURE_VIEW, editing && single);
    EnableItem(IDC_REMOVE_VIEWS, editing);
    EnableItem(IDC_HOST_ON_IIS, editable && !hosted && on);
    ShowItem(IDC_HOST_ON_IIS, !hosted);
    EnableItem(IDC_REMOVE_HOSTING, editing);
    ShowItem(IDC_REMOVE_HOSTING, hosted);
    EnableItem(IDC_MOVE_UP, editable && on && single && row >= 1);
    // Moving a row needs exactly one selected row that has a neighbour in the direction of the
    // move, but it does not need hosting.
    EnableItem(IDC_MOVE_DOWN, editable && on && single && row < list.GetItemCount() - 1);
    EnableItem(IDC_HOSTED_AS, editable && on);
}

void CDlgWebViews::OnReadAndUpdate()
{
    UpdateData(TRUE);
    UpdateControls();
}

void CDlgWebViews::OnAddView()
{
    // Checked before the dialog opens, so the user does not fill in a Web View that cannot be
    // added.
    if (List().GetItemCount() >= KV_WEB_VIEW_RECORDS)
    {
        ShowMessageBox(kTooManyWebViews, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto webView = std::make_unique<CKvWebView20>();
    webView->Enabled = 1;
    webView->ShowInIndex = 1;
    webView->ClientRefreshSecs = 10;
    // FolderId 0 until a folder is chosen, and isNew 1 lets the Web View dialog offer the choice.
    webView->FolderId = 0;
    if (!EditWebView(*webView, 1))
        return;
    AddRow(std::move(webView));
    SelectRow(List().GetItemCount() - 1);
}

void CDlgWebViews::OnConfigureView()
{
    CUiListView& list = List();
    if (list.GetSelectedCount() >= 2)
    {
        ShowMessageBox(GetResourceString(IDS_CANNOT_EDIT_MULTIPLE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int row = list.GetNextSelected(-1);
    // GetNextSelected returns -1 when no row is selected, and that case is reported below.
    CKvWebView20* webView = row >= 0 ? GetRowWebView(row) : nullptr;
    if (!webView)
    {
        ShowMessageBox(GetResourceString(IDS_SELECT_VIEW_TO_EDIT), MB_OK);
        return;
    }
    // Done first so that the dialog's copy carries the row's current check, which DrawRow then
    // shows again.
    TakeRowChecks();
    if (EditWebView(*webView, 0))
        DrawRow(row);
}

void CDlgWebViews::OnRemoveViews()
{
    CUiListView& list = List();
    std::vector<int> rows = list.GetSelectedRows();
    if (rows.empty())
    {
        ShowMessageBox(GetResourceString(IDS_SELECT_VIEW_TO_DELETE), MB_OK);
        return;
    }
    const char* question = rows.size() == 1 ? kRemoveOneQuestion : kRemoveManyQuestion;
    if (ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Deletes from the back, because deleting a row shifts only the rows after it, so the
    // remaining indices stay valid when rows lists them in ascending order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        CKvWebView20* webView = GetRowWebView(*row);
        // The row goes before its Web View is freed, so the list never holds a dangling pointer.
        list.DeleteItem(*row);
        DestroyWebView(webView);
    }
}

void CDlgWebViews::DestroyWebView(CKvWebView20* webView)
{
    auto owned = std::find_if(m_webViews.begin(), m_webViews.end(),
                              [webView](const auto& held) { return held.get() == webView; });
    if (owned != m_webViews.end())
        m_webViews.erase(owned);
}

void CDlgWebViews::OnMove(int step)
{
    if (!UpdateData(TRUE))
        return;
    CUiListView& list = List();
    int row = list.GetNextSelected(-1);
    int target = row + step;
    if (list.GetSelectedCount() != 1 || target < 0 || target >= list.GetItemCount())
        return;
    TakeRowChecks();
    // Only the item data is swapped; OnOK saves in row order, so this swap is the whole reorder.
    ULONG_PTR moving = list.GetItemData(row);
    list.SetItemData(row, list.GetItemData(target));
    list.SetItemData(target, moving);
    DrawRow(row);
    DrawRow(target);
    SelectRow(target);
}

void CDlgWebViews::OnHost()
{
    if (!UpdateData(TRUE))
        return;
    // A remote engine skips the host dialog, but the refresh below still runs.
    if (IsEngineRemote())
        ShowMessageBox(GetResourceString(IDS_ENGINE_MACHINE_ONLY), MB_OK);
    else
    {
        CVhcString url = m_hostedAs;
        url.Trim();
        if (url.Equals(kNotHosted))
            url = kNewHostingUrl;
        CVhcString defaultPage = m_defaultPage;
        if (defaultPage.Trim().IsEmpty())
            defaultPage = kDefaultPage;
        if (!RunHostDialog(url, defaultPage))
            return;
        SetHosting(url, defaultPage);
    }
    RefreshAfterHosting();
}

void CDlgWebViews::OnRemoveHosting()
{
    CVhcIIS com;
    if (!UpdateData(TRUE))
        return;
    if (IsEngineRemote())
    {
        ShowMessageBox(GetResourceString(IDS_ENGINE_MACHINE_ONLY), MB_OK);
        return;
    }
    if (ShowMessageBox(kRemoveHostingQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Only the hosting shown here is cleared; the IIS site stays, and the next save writes an
    // empty URL.
    ShowMessageBox(kHostingRemoved, MB_OK);
    SetHosting("", "");
    RefreshAfterHosting();
}

void CDlgWebViews::RefreshAfterHosting()
{
    // Checks are taken before redrawing so that a changed base URL updates the URL column without
    // resetting unsaved checks.
    UpdateData(FALSE);
    Invalidate();
    TakeRowChecks();
    DrawAllRows();
    UpdateControls();
}

void CDlgWebViews::OnOK()
{
    // After a failed start nothing was loaded: saving would overwrite the store with nothing.
    if (!m_usable)
    {
        EndDialog(IDOK);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    TakeRowChecks();
    CKvWebView20Settings settings;
    settings.Enabled = m_enabled;
    settings.RefreshSecs = m_refreshSecs;
    // The placeholder is never saved as a URL.
    settings.URL = IsHosted() ? m_hostedAs : CVhcString("");
    settings.DefHtmlFile = m_defaultPage;
    if (settings.DefHtmlFile.Trim().IsEmpty())
        settings.DefHtmlFile = kDefaultPage;
    CUiListView& list = List();
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        if (CKvWebView20* webView = GetRowWebView(row))
        {
            auto copy = std::make_unique<CKvWebView20>(*webView);
            // Ownership passes to the list only when Add reports non-zero; otherwise the
            // unique_ptr frees the copy.
            if (settings.WebViews.Add(copy.get(), 0))
                copy.release();
        }
    }
    CVhcString message;
    const LONG code = m_cfg->SaveWebViews(settings);
    // Another save reached the store first, and the dialog stays open for the reload choice.
    if (code == KV_CODE_WEB_ACCESS_CHANGED)
    {
        OfferReload(code);
        return;
    }
    if (code != 0)
    {
        ShowMessageBox(FormatError(code, message), MB_OK | MB_ICONSTOP);
        return;
    }
    // The save stands; who changed what must still not go missing unnoticed.
    if (const int error = m_cfg->GetAuditError())
    {
        CVhcString path;
        message.Format("The changes are saved, but the audit trail %s could not be written: %s.",
                       m_cfg->GetAuditLogPath(path).GetText(), std::strerror(error));
        ShowMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    EndDialog(IDOK);
}

int CDlgWebViews::EditWebView(CKvWebView20& webView, int isNew)
{
    CVhcListNum usedFolders;
    // A new view has FolderId 0, so 0 is passed and every existing view's folder counts as used.
    CollectUsedFolders(isNew ? 0 : webView.FolderId, usedFolders);
    CVhcString baseUrl;
    // The engine's update as typed so far; the save keeps at least the minimum.
    const LONG engineRefreshSecs =
        std::max(ParseDecimal(GetItemText(IDC_REFRESH_SECS).c_str()), KV_MIN_REFRESH_SECS);
    CDlgWebViewProps dialog(this, m_cfg.get(), GetSortedFolders(), webView, isNew,
                            GetBaseUrl(baseUrl), usedFolders, engineRefreshSecs);
    if (dialog.DoModal() != IDOK)
        return 0;
    // The Web View dialog edits its own copy, and webView changes only on OK.
    webView.CopyFrom(dialog.GetWebView());
    return 1;
}

const CFolderList& CDlgWebViews::GetSortedFolders()
{
    // Built once and then reused by every Web View dialog until OpenAndLoad resets it.
    if (!m_sortedFolders)
    {
        m_sortedFolders = std::make_unique<CFolderList>();
        m_sortedFolders->CopySortedFrom(m_folders);
    }
    return *m_sortedFolders;
}

int CDlgWebViews::RunHostDialog(CVhcString& url, CVhcString& defaultPage)
{
    // url and defaultPage are passed in as the starting values and are overwritten only on OK.
    CDlgPublish dialog(m_cfg->GetServerName(), m_folderLocation, url, defaultPage, nullptr);
    if (dialog.DoModal() != IDOK)
        return 0;
    url = dialog.GetURL();
    defaultPage = dialog.GetDefaultPage();
    return 1;
}
