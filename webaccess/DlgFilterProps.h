#pragma once
// The filter dialog: the filter's name and summaries of the result states and check types it
// lets through, each chosen in its selection dialog. It edits its own copy of the filter.
//
//   CDlgFilterProps dialog(this, webViewName, folderId, filter);
//   if (dialog.DoModal() == IDOK)
//       filter.CopyFrom(dialog.GetFilter());

#include "common/VhcHyperLink.h"
#include "common/VhcString.h"
#include "platform/ui/UiDialog.h"
#include "store/KvWebView20Filter.h"

class CDlgFilterProps : public CUiDialog
{
public:
    CDlgFilterProps(CUiDialog* parent, const char* webViewName, LONG folderId,
                    const CKvWebView20Filter& filter);

    // The edited filter; valid after DoModal answered IDOK.
    const CKvWebView20Filter& GetFilter() const { return m_filter; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CUiDataExchange& dx) override;

private:
    void OnSelectResults();
    void OnSelectCheckTypes();

    CKvWebView20Filter m_filter;
    CVhcString m_webViewText;
    CVhcString m_resultsSummary;
    CVhcString m_checkTypesSummary;
    CVhcString m_filterName;
    CVhcHyperLink m_helpWebAccess;
};
