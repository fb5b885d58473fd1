/*
 * Declares the automation object that wraps one Web View row. The constructor takes the row by
 * value and moves it in. Each get_/put_ pair reads or replaces one field of that copy, and GetRow
 * exposes the copy so that it can be stored.
 */
#pragma once
// A Web View record object: GetWebViewRecord hands it out, its setters change the copy it holds,
// and PutWebViewRecord stores that copy.

#include "components/vhkvcfg/KvDispatchObject.h"
#include "components/vhkvcfg/KvRows.h"
#include "store/KvCfgInterfaces.h"

#include <utility>

class CKvWebViewRecord : public CKvDispatchObject<IKvWebViewRecord, IID_IKvWebViewRecord>
{
public:
    explicit CKvWebViewRecord(SKvWebViewRow row) : m_Row(std::move(row)) {}

    const SKvWebViewRow& GetRow() const { return m_Row; }

    HRESULT get_Enabled(VARIANT_BOOL* value) override;
    HRESULT put_Enabled(VARIANT_BOOL value) override;
    HRESULT get_ShowInIndex(VARIANT_BOOL* value) override;
    HRESULT put_ShowInIndex(VARIANT_BOOL value) override;
    HRESULT get_Name(BSTR* value) override;
    HRESULT put_Name(BSTR value) override;
    HRESULT get_AuxText1(BSTR* value) override;
    HRESULT put_AuxText1(BSTR value) override;
    HRESULT get_FolderId(LONG* value) override;
    HRESULT put_FolderId(LONG value) override;
    HRESULT get_FiltersText(BSTR* value) override;
    HRESULT put_FiltersText(BSTR value) override;
    HRESULT get_ClientRefreshSecs(LONG* value) override;
    HRESULT put_ClientRefreshSecs(LONG value) override;
    HRESULT get_AuxText2(BSTR* value) override;
    HRESULT put_AuxText2(BSTR value) override;

private:
    // The setters change only this copy; the stored record stays as it was until this row is
    // written back.
    SKvWebViewRow m_Row;
};
