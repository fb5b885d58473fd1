#pragma once
// The host dialog: either the URL of a web site made by hand (manual), or a new web site made
// through the IIS control program on the web root folder (assisted). On OK the caller reads the
// URL and the default page.

#include "common/VhcBase.h"
#include "common/VhcList.h"
#include "common/VhcString.h"
#include "iis/VhcIISCfgSite.h"
#include "platform/ui/UiDialog.h"

#include <memory>
#include <vector>

class CUiListView;

class CDlgPublish : public CUiDialog, public CVhcBase
{
public:
    CDlgPublish(const char* iisHost, const char* webRootFolder, const char* url,
                const char* defaultPage, CUiDialog* parent);
    ~CDlgPublish() override;

    const CVhcString& GetURL() const { return m_url; }
    const CVhcString& GetDefaultPage() const { return m_defaultPage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CUiDataExchange& dx) override;

private:
    enum
    {
        ModeManual = 0,
        ModeAssisted = 1,
        ProtocolHttp = 0,
        ProtocolHttps = 1
    };

    void OnModeChanged();
    void OnConnect();
    void OnDisconnect();
    void OnAddSite();
    void OnProtocolChanged(const char* from, const char* to);
    void OnSiteRowChanged();
    void UpdateControls();
    void FillSiteList(CVhcList& sites, const char* nameToSelect);
    void SelectSiteByName(const char* name);
    CUiListView& SiteList();

    CVhcString m_webRootFolder;
    CVhcString m_url;
    CVhcString m_defaultPage;
    CVhcString m_iisHost;
    CVhcString m_newSiteName;
    CVhcString m_port;
    int m_mode = ModeAssisted;
    int m_protocol = ProtocolHttp;
    int m_connected = 0;
    int m_siteAdded = 0;
    // The copies the site rows point to; they live until the rows are refilled or the dialog ends.
    std::vector<std::unique_ptr<CVhcIISCfgSite>> m_rowSites;
};
