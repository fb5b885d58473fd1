#pragma once
// The main dialog: Web Access on or off, where the web root folder is hosted, how often the
// engine updates the web data, and the installed Web Views. "Close" saves everything into the
// store and tells the engine; any other way out discards the changes.

#include "common/VhcBase.h"
#include "common/VhcHyperLink.h"
#include "common/VhcString.h"
#include "model/FolderList.h"
#include "platform/ui/UiDialog.h"

#include <memory>
#include <vector>

class CKvCfg;
class CKvNode;
class CKvWebView20;
class CKvWebView20Settings;
class CUiListView;
class CVhcListNum;

class CDlgWebViews : public CUiDialog, public CVhcBase
{
public:
    explicit CDlgWebViews(CUiDialog* parent = nullptr);
    ~CDlgWebViews() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CUiDataExchange& dx) override;

private:
    // Start.
    void SetHelpTargets();
    void SetUpList();
    // Opens the connection and loads the Web Views and the tree; 0 when all went well.
    LONG OpenAndLoad(CVhcString& url, CVhcString& defaultPage);
    void FailStart(const char* message);
    // Fills the settings and the rows (after those there are) from the Web Access loaded; the
    // hosting in url and defaultPage.
    void ShowWebAccess(CKvWebView20Settings& settings, CVhcString& url, CVhcString& defaultPage);
    // After a save that another administrator's save overtook: shows the code and, when the
    // user wants it, loads the Web Access again in place of this dialog's changes.
    void OfferReload(LONG code);
    void AddRow(std::unique_ptr<CKvWebView20> webView);

    // Hosting and rows.
    void SetHosting(const char* url, const char* defaultPage);
    int IsHosted() const;
    CVhcString& GetBaseUrl(CVhcString& result) const;
    CKvWebView20* GetRowWebView(int row);
    void TakeRowChecks();
    void DrawRow(int row);
    void DrawAllRows();
    void SelectRow(int row);
    void CollectUsedFolders(LONG except, CVhcListNum& result);
    void UpdateControls();
    void RefreshAfterHosting();
    CUiListView& List();

    // Commands.
    void OnReadAndUpdate();
    void OnAddView();
    void OnConfigureView();
    void OnRemoveViews();
    void OnMove(int step);
    void OnHost();
    void OnRemoveHosting();
    // Runs the Web View dialog on webView; 1 when it ended with OK and webView holds the result.
    int EditWebView(CKvWebView20& webView, int isNew);
    // Runs the host dialog; 1 when it ended with OK and url and defaultPage hold its result.
    int RunHostDialog(CVhcString& url, CVhcString& defaultPage);
    void DestroyWebView(CKvWebView20* webView);
    // The folder list sorted by path for the Web View dialog, made when that first opens: the
    // tree stays as loaded while this dialog lives.
    const CFolderList& GetSortedFolders();

    std::unique_ptr<CKvCfg> m_cfg;
    CKvNode* m_tree = nullptr;
    CFolderList m_folders;
    std::unique_ptr<CFolderList> m_sortedFolders;
    // The Web Views that the rows show; a row's data points to one of them.
    std::vector<std::unique_ptr<CKvWebView20>> m_webViews;
    int m_usable = 0; // connection open, Web Views and tree loaded

    CVhcString m_hostedAs;
    CVhcString m_defaultPage;
    CVhcString m_folderLocation;
    int m_enabled = 0;
    LONG m_refreshSecs = 0;

    CVhcHyperLink m_hostedAsLink;
    CVhcHyperLink m_helpWebAccess;
    CVhcHyperLink m_helpWebViews;
    CVhcHyperLink m_helpHosting;
    CVhcHyperLink m_helpRefresh;
};
