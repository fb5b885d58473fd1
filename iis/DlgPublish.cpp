/*
 * Drives the publish dialog. Manual mode takes a typed URL and default page; assisted mode
 * connects to an IIS host, lists its sites and creates one on the web root folder. Each handler
 * pulls control values in with UpdateData(TRUE), changes members, pushes them back with
 * UpdateData(FALSE), then calls UpdateControls to enable controls from m_mode, m_connected and
 * m_siteAdded. List rows carry pointers into m_rowSites, which FillSiteList refills together with
 * the rows. OnOK closes the dialog only after the URL and page pass validation.
 */
#include "iis/DlgPublish.h"

#include "common/VhcDataExchange.h"
#include "common/VhcHyperLink.h"
#include "iis/KvIisCtrlApp.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiMessageBox.h"
#include "platform/ui/UiWaitCursor.h"
#include "resources/resource.h"
#include "store/KvSettingsText.h"

#include <cstring>

namespace
{
const char kUrlPlaceholder[] = "http(s)://<your-url>";
const char kDefaultSiteName[] = "Varnholt Web Access";
const char kDefaultPort[] = "8080";
const char kHttpsPort[] = "443";
// Inclusive bounds for the port in OnAddSite, so 0 and 65535 are both refused.
constexpr LONG kLowestPort = 1;
constexpr LONG kHighestPort = 65534;
// Control groups that UpdateControls enables together: the host entry before connecting,
// disconnect and the site list after connecting, and the new-site fields only until a site has
// been added.
const int kAssistedControls[] = {IDC_IIS_HOST, IDC_CONNECT};
const int kConnectedControls[] = {IDC_DISCONNECT, IDC_SITE_LIST};
const int kNewSiteControls[] = {IDC_NEW_SITE_NAME, IDC_HTTP, IDC_HTTPS, IDC_PORT, IDC_ADD_SITE};

// Folds only A-Z, so the comparison does not depend on the locale, and every other byte is left as
// it is.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares ignoring the case of ASCII letters: < 0, 0 or > 0.
int CompareNoCase(const char* a, const char* b)
{
    while (*a != 0 && FoldAscii(*a) == FoldAscii(*b))
    {
        ++a;
        ++b;
    }
    // Bytes are taken as unsigned char, so bytes above 127 sort after ASCII. For example, "Abc"
    // against "abd" stops at c/d and gives -1.
    return static_cast<unsigned char>(FoldAscii(*a)) - static_cast<unsigned char>(FoldAscii(*b));
}

CVhcString Trimmed(const CVhcString& text)
{
    CVhcString result(text);
    result.Trim();
    return result;
}

// The https port wins when both ports are set: HttpsPort 443 with HttpPort 80 gives "443 (https)".
// The text is "n/a" when neither port is set.
CVhcString PortText(const CVhcIISCfgSite& site)
{
    CVhcString text("n/a");
    if (site.HttpsPort != 0)
        text.Format("%ld (https)", static_cast<long>(site.HttpsPort));
    else if (site.HttpPort != 0)
        text.Format("%ld (http)", static_cast<long>(site.HttpPort));
    return text;
}

// Begins with "http://" or "https://" (any case) and holds more than that.
int IsValidUrl(const CVhcString& url)
{
    if (!url.StartsWith("http://", 0) && !url.StartsWith("https://", 0))
        return 0;
    CVhcString lower(url);
    lower.MakeLower();
    return !lower.Equals("http://") && !lower.Equals("https://");
}

void ShowWarning(const char* format, const char* value)
{
    CVhcString message;
    message.Format(format, value);
    ShowMessageBox(message, MB_OK | MB_ICONWARNING);
}

// A value the stored settings cannot carry, with the characters that keep it out.
void ShowUncarriable(const char* format, const char* value, const char* text)
{
    CVhcString message;
    message.Format(format, value);
    // A ";" answer gets the "cannot end with" wording; any other text gets the "cannot hold"
    // wording.
    message.Append(CVhcString().Format(
        std::strcmp(text, ";") == 0 ? "It cannot end with '%s'." : "It cannot hold '%s'.", text));
    ShowMessageBox(message, MB_OK | MB_ICONWARNING);
}
} // namespace

CDlgPublish::CDlgPublish(const char* iisHost, const char* webRootFolder, const char* url,
                         const char* defaultPage, CUiDialog* parent)
    : CUiDialog(IDD_PUBLISH, parent), CVhcBase("CDlgPublish", 0), m_webRootFolder(webRootFolder),
      m_url(url), m_defaultPage(defaultPage), m_iisHost(iisHost)
{
    // The two mode radio buttons share one handler. The protocol handlers pass the default port to
    // swap from and to, so switching to https turns 8080 into 443, and switching back turns 443
    // into 8080.
    OnCommand(IDC_HOST_MANUAL, [this] { OnModeChanged(); });
    OnCommand(IDC_HOST_ASSISTED, [this] { OnModeChanged(); });
    OnCommand(IDC_CONNECT, [this] { OnConnect(); });
    OnCommand(IDC_DISCONNECT, [this] { OnDisconnect(); });
    OnCommand(IDC_ADD_SITE, [this] { OnAddSite(); });
    OnCommand(IDC_HTTP, [this] { OnProtocolChanged(kHttpsPort, kDefaultPort); });
    OnCommand(IDC_HTTPS, [this] { OnProtocolChanged(kDefaultPort, kHttpsPort); });
    OnRowChanged(IDC_SITE_LIST, [this] { OnSiteRowChanged(); });
    OnCommand(IDHELP, [] { CVhcHyperLink::OpenHelp("#Web_Access_Host_Web_Access_on_IIS"); });
}

CDlgPublish::~CDlgPublish() = default;

void CDlgPublish::DoDataExchange(CUiDataExchange& dx)
{
    DDX_Text(dx, IDC_WEBROOT_FOLDER, m_webRootFolder);
    DDX_Text(dx, IDC_PUBLISH_URL, m_url);
    DDX_Text(dx, IDC_PUBLISH_DEFPAGE, m_defaultPage);
    DDX_Text(dx, IDC_IIS_HOST, m_iisHost);
    DDX_Text(dx, IDC_NEW_SITE_NAME, m_newSiteName);
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_Radio(dx, IDC_HOST_MANUAL, m_mode);
    DDX_Radio(dx, IDC_HTTP, m_protocol);
}

BOOL CDlgPublish::OnInitDialog()
{
    // A blank incoming URL becomes the placeholder. Mode, protocol, site name and port always
    // start as assisted, http, the default name and 8080.
    m_url.Trim();
    if (m_url.IsEmpty())
        m_url.Assign(kUrlPlaceholder);
    m_mode = ModeAssisted;
    m_protocol = ProtocolHttp;
    m_newSiteName.Assign(kDefaultSiteName);
    m_port.Assign(kDefaultPort);
    const BOOL result = CUiDialog::OnInitDialog();

    // The columns are name, the PortText summary and the physical path. The list starts empty and
    // the dialog starts disconnected.
    CUiListView& list = SiteList();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Web Site Name", 150);
    list.InsertColumn(1, "Http(s) port", 70);
    list.InsertColumn(2, "Physical Path", 250);
    list.DeleteAllItems();
    m_rowSites.clear();
    UpdateControls();
    return result;
}

void CDlgPublish::OnModeChanged()
{
    UpdateData(TRUE);
    UpdateControls();
}

void CDlgPublish::OnConnect()
{
    UpdateData(TRUE);
    CKvIisCtrlApp app;
    CVhcList sites(1, "CVhcIISCfgSite");
    CVhcString error;
    int result = 0;
    {
        const CUiWaitCursor wait;
        // The wait cursor lives only for the blocking call, which can poll the control program for
        // about ten seconds.
        result = app.ListSites(m_iisHost, sites, error);
    }
    // On failure m_connected is left unchanged, so the host field and the connect button stay
    // usable for another try.
    if (result != 0)
        ShowMessageBox(error, MB_OK | MB_ICONSTOP);
    else
    {
        // An empty name selects no row; the user picks a row, and that fills the URL.
        FillSiteList(sites, "");
        m_connected = 1;
    }
    UpdateData(FALSE);
    UpdateControls();
}

void CDlgPublish::OnDisconnect()
{
    UpdateData(TRUE);
    // Disconnecting keeps the listed rows and m_siteAdded; only the enabled state of the controls
    // changes.
    m_connected = 0;
    UpdateData(FALSE);
    UpdateControls();
}

void CDlgPublish::OnAddSite()
{
    UpdateData(TRUE);
    const LONG port = ParseDecimal(m_port);
    const int https = m_protocol == ProtocolHttps;
    const CVhcString siteName = Trimmed(m_newSiteName);
    if (siteName.IsEmpty())
    {
        ShowWarning("Invalid site name: '%s'.", siteName);
        return;
    }
    // Checked after the name. The message quotes the port text as typed, for example "0" or
    // "65535".
    if (port < kLowestPort || port > kHighestPort)
    {
        ShowWarning("Invalid port: '%s'.", m_port);
        return;
    }
    CKvIisCtrlApp app;
    CVhcString error;
    int result = 0;
    {
        const CUiWaitCursor wait;
        // The https flag decides which port slot CreateSite fills; the other slot is sent as 0.
        result = app.CreateSite(m_iisHost, siteName, m_webRootFolder, https, port, error);
    }
    if (result != 0)
        ShowMessageBox(error, MB_OK | MB_ICONSTOP);
    else
    {
        CVhcString message;
        message.Format("Web Site '%s' successfully added.", siteName.GetText());
        ShowMessageBox(message, MB_OK | MB_ICONINFORMATION);
        // Once set, this disables the new-site controls and enables OK, and nothing here clears it
        // again.
        m_siteAdded = 1;
        UpdateData(FALSE);
        CVhcList sites(1, "CVhcIISCfgSite");
        {
            const CUiWaitCursor wait;
            app.ListSites(m_iisHost, sites, error); // a failure leaves the list empty
        }
        // The new site is selected by its trimmed name, compared without regard to ASCII case.
        FillSiteList(sites, siteName);
    }
    UpdateData(FALSE);
    UpdateControls();
}

void CDlgPublish::OnProtocolChanged(const char* from, const char* to)
{
    UpdateData(TRUE);
    // Only a port still at the other protocol's default is swapped, so a port the user typed
    // survives a protocol change.
    if (m_port.Equals(from))
        m_port.Assign(to);
    UpdateData(FALSE);
    UpdateControls();
}

void CDlgPublish::OnSiteRowChanged()
{
    UpdateData(TRUE);
    CUiListView& list = SiteList();
    if (list.GetSelectedCount() == 1)
    {
        const auto* site =
            reinterpret_cast<const CVhcIISCfgSite*>(list.GetItemData(list.GetNextSelected(-1)));
        const char* scheme = site->HttpsPort != 0 ? "https" : "http";
        const LONG port = site->HttpsPort != 0 ? site->HttpsPort : site->HttpPort;
        if (port != 0)
        {
            CVhcString url;
            url.Format("%s://%s:%ld", scheme, m_iisHost.GetText(), static_cast<long>(port));
            m_url.Assign(url);
        }
    }
    UpdateData(FALSE);
}

void CDlgPublish::UpdateControls()
{
    const BOOL manual = m_mode == ModeManual;
    const BOOL assisted = m_mode == ModeAssisted;
    EnableItem(IDC_PUBLISH_URL, manual);
    EnableItem(IDC_PUBLISH_DEFPAGE, manual);
    for (int id : kAssistedControls)
        EnableItem(id, assisted && !m_connected);
    for (int id : kConnectedControls)
        EnableItem(id, assisted && m_connected);
    for (int id : kNewSiteControls)
        EnableItem(id, assisted && m_connected && !m_siteAdded);
    // OK is enabled in manual mode, or in assisted mode once a site has been added.
    EnableItem(IDOK, manual || m_siteAdded);
}

void CDlgPublish::FillSiteList(CVhcList& sites, const char* nameToSelect)
{
    CUiListView& list = SiteList();
    list.DeleteAllItems();
    // Rows and the copies they point to are cleared together, so no row keeps a pointer to a
    // destroyed site.
    m_rowSites.clear();
    for (CVhcBase* item = sites.GetFirst(); item != nullptr; item = sites.GetNext())
    {
        const auto& site = static_cast<const CVhcIISCfgSite&>(*item);
        // A copy is kept because the caller's list is local to OnConnect or OnAddSite; each row's
        // data points at this copy.
        m_rowSites.push_back(std::make_unique<CVhcIISCfgSite>(site));
        const int row = list.InsertItem(list.GetItemCount(), site.SiteName);
        list.SetItemText(row, 1, PortText(site));
        list.SetItemText(row, 2, site.PhysicalPath);
        list.SetItemData(row, reinterpret_cast<ULONG_PTR>(m_rowSites.back().get()));
    }
    // The rows are sorted before selecting, so SelectSiteByName scans them in the order they are
    // shown.
    list.SortItems(
        [](ULONG_PTR a, ULONG_PTR b)
        {
            return CompareNoCase(reinterpret_cast<const CVhcIISCfgSite*>(a)->SiteName,
                                 reinterpret_cast<const CVhcIISCfgSite*>(b)->SiteName);
        });
    SelectSiteByName(nameToSelect);
}

void CDlgPublish::SelectSiteByName(const char* name)
{
    CVhcString wanted(name);
    wanted.Trim();
    // A blank name leaves the current selection as it is.
    if (wanted.IsEmpty())
        return;
    CUiListView& list = SiteList();
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        const auto* site = reinterpret_cast<const CVhcIISCfgSite*>(list.GetItemData(row));
        // The first matching row wins, so names that differ only in ASCII case resolve to the
        // earlier row.
        if (CompareNoCase(site->SiteName, wanted) == 0)
        {
            list.ClearSelection();
            list.SetSelected(row, TRUE);
            list.SetFocusRow(row);
            return;
        }
    }
}

void CDlgPublish::OnOK()
{
    UpdateData(TRUE);
    const CVhcString url = Trimmed(m_url);
    const CVhcString page = Trimmed(m_defaultPage);
    if (!IsValidUrl(url))
    {
        ShowWarning("Invalid URL: '%s'.", url);
        return;
    }
    if (page.IsEmpty())
    {
        ShowWarning("Invalid HTML page: '%s'.", page);
        return;
    }
    // The Web Access slot holds both; the default page is its last item.
    if (const char* text = FindUncarriableSettingText(url, false))
    {
        ShowUncarriable("Invalid URL: '%s'. ", url, text);
        return;
    }
    if (const char* text = FindUncarriableSettingText(m_defaultPage, true))
    {
        ShowUncarriable("Invalid HTML page: '%s'. ", m_defaultPage, text);
        return;
    }
    // Only the URL is stored back trimmed. The default page keeps the text as entered, surrounding
    // blanks included.
    m_url.Assign(url);
    EndDialog(IDOK);
}

CUiListView& CDlgPublish::SiteList()
{
    return GetListView(IDC_SITE_LIST);
}
