#pragma once
// The Web View dialog: the folder of a new Web View, its name, enabled and index flags, the
// client browser refresh interval and its ordered filters. It edits its own copy of the Web View.
//
//   CDlgWebViewProps dialog(this, cfg, folders, webView, isNew, baseUrl, usedFolders,
//                           engineRefreshSecs);
//   if (dialog.DoModal() == IDOK)
//       webView.CopyFrom(dialog.GetWebView());
//
// folders is the tree's folder list sorted by path (CFolderList::CopySortedFrom), one choice per
// entry; the caller keeps it, so that every dialog it opens shows the list without building it
// again. isNew is 1 for Add View (the folder can be chosen) and 0 for Configure View; baseUrl is
// the hosted URL or "<website>"; usedFolders holds the folder ids of the other Web Views;
// engineRefreshSecs is how often the engine updates the web data: a client refresh below it
// shows a hint under the refresh field (which never stops OK).

#include "common/VhcHyperLink.h"
#include "common/VhcListNum.h"
#include "common/VhcString.h"
#include "platform/ui/UiDialog.h"
#include "store/KvWebView20.h"

#include <memory>
#include <vector>

class CFolderList;
class CFolderListItem;
class CKvCfg;
class CKvWebView20Filter;
class CUiListView;

class CDlgWebViewProps : public CUiDialog
{
public:
    // The Web View and the used folders are copied. folders is sorted by path and must outlive
    // the dialog, which only reads it: the choices point to its entries. The connection is not
    // used.
    CDlgWebViewProps(CUiDialog* parent, CKvCfg* cfg, const CFolderList& folders,
                     const CKvWebView20& webView, int isNew, const char* baseUrl,
                     const CVhcListNum& usedFolders, LONG engineRefreshSecs);
    ~CDlgWebViewProps() override;

    // The edited Web View; valid after DoModal answered IDOK.
    const CKvWebView20& GetWebView() const { return m_webView; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CUiDataExchange& dx) override;

private:
    // Start.
    void SetHelpTargets();
    void SetUpFilterList();
    void FillFolderBox();

    // Folder choice.
    void OnFolderChosen();
    void OnApplyChosenFolder();
    void RestoreFolderText(const CVhcString& text);
    // The folder of the selected choice, or null (no choice, or "<Select Folder...>").
    const CFolderListItem* GetChosenFolder();
    // Text typed into the folder box counts as the entry it names (ignoring case): another
    // entry is chosen as from the list, text that names none is refused with a message. TRUE
    // when the box holds the current choice.
    BOOL TakeTypedFolder();
    void BuildUrl();

    // Filter rows.
    void OnAddFilter();
    void OnConfigureFilter();
    void OnRemoveFilters();
    void OnMoveFilter(int step);
    // Runs the filter dialog on filter; 1 on OK, with filter holding the result.
    int EditFilter(CKvWebView20Filter& filter);
    void AppendFilterRow(std::unique_ptr<CKvWebView20Filter> filter);
    CKvWebView20Filter* GetRowFilter(int row);
    void DestroyFilter(CKvWebView20Filter* filter);
    void RemoveAllFilterRows();
    void DrawFilterRows(int selectRow);
    void TakeFiltersIntoWebView();

    // Reads the controls, enables what the states allow, shows the fields.
    void UpdateControls();
    // Shows the hint when the refresh that OK would keep is below the engine's update.
    void UpdateRefreshHint();
    CUiListView& FilterList();

    const CFolderList& m_folders;
    int m_isNew;
    LONG m_engineRefreshSecs;
    CVhcListNum m_usedFolders;
    CVhcString m_baseUrl;
    CKvWebView20 m_webView;
    // The filters that the rows show; a row's data points to one of them.
    std::vector<std::unique_ptr<CKvWebView20Filter>> m_filters;
    LONG m_pendingFolderId = 0;
    CVhcString m_leafName;

    CVhcString m_name;
    CVhcString m_folderText;
    CVhcString m_url;
    DWORD m_clientRefresh = 0;
    int m_enabled = 0;
    int m_showInIndex = 0;

    CVhcHyperLink m_helpWebAccess;
    CVhcHyperLink m_helpWebViews;
    CVhcHyperLink m_helpClientRefresh;
};
