/*
 * Lets the user edit a private copy of one Web View filter: its name and the result states and
 * check types it lets through. The constructor copies the filter, builds the header line and the
 * first summaries, and binds the buttons. Each Select button opens a selection dialog seeded with
 * the filter's current list, and only on OK copies the list back and rebuilds that summary. OnOK
 * trims and validates the name before storing it and closing, so GetFilter reflects the edits only
 * after IDOK.
 */
#include "webaccess/DlgFilterProps.h"

#include "common/ProductLocations.h"
#include "common/VhcDataExchange.h"
#include "model/KvWebAccessRules.h"
#include "platform/ui/UiMessageBox.h"
#include "resources/resource.h"
#include "webaccess/DlgSelectCheckTypesEx.h"
#include "webaccess/DlgSelectResults.h"
#include "webaccess/IWebAccessHost.h"

namespace
{
// Names shown when the dialog opens, and after a selection.
constexpr LONG kNamesAtStart = 3;
constexpr LONG kNamesAfterSelection = 4;
} // namespace

CDlgFilterProps::CDlgFilterProps(CUiDialog* parent, const char* webViewName, LONG folderId,
                                 const CKvWebView20Filter& filter)
    : CUiDialog(IDD_FILTER_PROPS, parent)
{
    m_filter.CopyFrom(filter);
    // For example, a view named Main on folder 12 gives "Main (based on Folder #12)".
    m_webViewText.Format("%s (based on Folder #%ld)", webViewName, static_cast<long>(folderId));
    m_filterName = m_filter.Name;
    IWebAccessHost* app = GetWebAccessHost();
    // The summaries are built before any control exists; the UpdateData(FALSE) in OnInitDialog is
    // what first shows them.
    app->SummarizeResults(m_filter.Results, kNamesAtStart, m_resultsSummary);
    app->SummarizeCheckTypes(m_filter.CheckTypes, kNamesAtStart, m_checkTypesSummary);
    OnCommand(IDC_SELECT_RESULTS, [this] { OnSelectResults(); });
    OnCommand(IDC_SELECT_CHECKTYPES, [this] { OnSelectCheckTypes(); });
    OnCommand(IDHELP, [] { CVhcHyperLink::OpenHelp("#Web_Access_Web_Views"); });
    m_helpWebAccess.SetAccessibleName("Help: Web Access");
}

void CDlgFilterProps::DoDataExchange(CUiDataExchange& dx)
{
    DDX_Control(dx, IDC_FILTER_HELP, m_helpWebAccess);
    DDX_Text(dx, IDC_FILTER_WEBVIEW, m_webViewText);
    DDX_Text(dx, IDC_FILTER_NAME, m_filterName);
    DDX_Text(dx, IDC_RESULTS_SUMMARY, m_resultsSummary);
    DDX_Text(dx, IDC_CHECKTYPES_SUMMARY, m_checkTypesSummary);
}

BOOL CDlgFilterProps::OnInitDialog()
{
    CVhcString helpPath;
    m_helpWebAccess.SetURL(GetHelpPath("#Web_Access", helpPath));
    CUiDialog::OnInitDialog();
    // Pushes the texts prepared in the constructor into their controls.
    UpdateData(FALSE);
    return TRUE;
}

void CDlgFilterProps::OnSelectResults()
{
    // Reads the typed name into m_filterName first, because the UpdateData(FALSE) at the end
    // rewrites every field and would otherwise put back the old name.
    UpdateData(TRUE);
    CDlgSelectResults dialog(this, m_filter.Results);
    // Cancel leaves both the filter's results and the summary as they were.
    if (dialog.DoModal() != IDOK)
        return;
    m_filter.Results.CopyFrom(dialog.GetSelection());
    // After a selection the summary names up to four entries, one more than at start.
    GetWebAccessHost()->SummarizeResults(m_filter.Results, kNamesAfterSelection, m_resultsSummary);
    UpdateData(FALSE);
}

void CDlgFilterProps::OnSelectCheckTypes()
{
    UpdateData(TRUE);
    CDlgSelectCheckTypesEx dialog(this, m_filter.CheckTypes);
    if (dialog.DoModal() != IDOK)
        return;
    m_filter.CheckTypes.CopyFrom(dialog.GetSelection());
    GetWebAccessHost()->SummarizeCheckTypes(m_filter.CheckTypes, kNamesAfterSelection,
                                            m_checkTypesSummary);
    UpdateData(FALSE);
}

void CDlgFilterProps::OnOK()
{
    // If reading the controls fails, the dialog stays open with nothing changed.
    if (!UpdateData(TRUE))
        return;
    // The name is checked on a trimmed copy, so m_filterName and the field keep the text as typed
    // when the check refuses it.
    CVhcString name(m_filterName);
    name.Trim();
    if (!CKvWebAccessRules::IsValidFilterName(name))
    {
        CVhcString message;
        ShowMessageBox(message.Format("Invalid Filter Name: '%s'.", name.GetText()),
                       MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the trimmed name is stored, so "  Web  " is saved as "Web".
    m_filter.Name = name;
    EndDialog(IDOK);
}
