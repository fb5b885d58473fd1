/*
 * Getters and setters of the Web View record object. Each one reads or writes one field of the row
 * copy that the object holds. Getters answer E_POINTER when the out pointer is null and otherwise
 * copy the field out. Text goes out through PutTextOut and comes in converted by CComBstr::ToUtf8.
 * Setters take any value without checking and always answer S_OK, so a flag or a number is only as
 * valid as the caller makes it.
 */
#include "components/vhkvcfg/KvWebViewRecord.h"

#include "components/vhkvcfg/KvTextValue.h"

namespace
{
// Shared by get_Enabled and get_ShowInIndex. The null check comes first, so nothing is written
// through a null pointer.
HRESULT GetBool(int32_t stored, VARIANT_BOOL* value)
{
    if (value == nullptr)
        return E_POINTER;
    // The store keeps the automation boolean as it was written.
    *value = static_cast<VARIANT_BOOL>(stored);
    return S_OK;
}

HRESULT GetNumber(int32_t stored, LONG* value)
{
    if (value == nullptr)
        return E_POINTER;
    *value = stored;
    return S_OK;
}
} // namespace

HRESULT CKvWebViewRecord::get_Enabled(VARIANT_BOOL* value)
{
    return GetBool(m_Row.enabled, value);
}

// Stores the VARIANT_BOOL as given: a caller that passes 1 instead of VARIANT_TRUE gets 1 back
// from get_Enabled.
HRESULT CKvWebViewRecord::put_Enabled(VARIANT_BOOL value)
{
    m_Row.enabled = value;
    return S_OK;
}

HRESULT CKvWebViewRecord::get_ShowInIndex(VARIANT_BOOL* value)
{
    return GetBool(m_Row.showInIndex, value);
}

HRESULT CKvWebViewRecord::put_ShowInIndex(VARIANT_BOOL value)
{
    m_Row.showInIndex = value;
    return S_OK;
}

HRESULT CKvWebViewRecord::get_Name(BSTR* value)
{
    return PutTextOut(m_Row.name, value);
}

HRESULT CKvWebViewRecord::put_Name(BSTR value)
{
    m_Row.name = CComBstr::ToUtf8(value);
    return S_OK;
}

HRESULT CKvWebViewRecord::get_AuxText1(BSTR* value)
{
    return PutTextOut(m_Row.auxText1, value);
}

HRESULT CKvWebViewRecord::put_AuxText1(BSTR value)
{
    m_Row.auxText1 = CComBstr::ToUtf8(value);
    return S_OK;
}

HRESULT CKvWebViewRecord::get_FolderId(LONG* value)
{
    return GetNumber(m_Row.folderId, value);
}

HRESULT CKvWebViewRecord::put_FolderId(LONG value)
{
    m_Row.folderId = value;
    return S_OK;
}

HRESULT CKvWebViewRecord::get_FiltersText(BSTR* value)
{
    return PutTextOut(m_Row.filtersText, value);
}

HRESULT CKvWebViewRecord::put_FiltersText(BSTR value)
{
    m_Row.filtersText = CComBstr::ToUtf8(value);
    return S_OK;
}

HRESULT CKvWebViewRecord::get_ClientRefreshSecs(LONG* value)
{
    return GetNumber(m_Row.clientRefreshSecs, value);
}

HRESULT CKvWebViewRecord::put_ClientRefreshSecs(LONG value)
{
    m_Row.clientRefreshSecs = value;
    return S_OK;
}

HRESULT CKvWebViewRecord::get_AuxText2(BSTR* value)
{
    return PutTextOut(m_Row.auxText2, value);
}

HRESULT CKvWebViewRecord::put_AuxText2(BSTR value)
{
    m_Row.auxText2 = CComBstr::ToUtf8(value);
    return S_OK;
}
