/*
 * Getters that answer from the row copied at construction, so later store writes do not change
 * what a handed-out record reports.
 */
#include "components/vhkvcfg/KvMetaRecord.h"

#include "components/vhkvcfg/KvTextValue.h"

HRESULT CKvMetaRecord::get_ConfigVersion(BSTR* value)
{
    return PutTextOut(m_Row.configVersion, value);
}

HRESULT CKvMetaRecord::get_Text2(BSTR* value)
{
    return PutTextOut(m_Row.text2, value);
}

HRESULT CKvMetaRecord::get_Number(LONG* value)
{
    // A null out-pointer answers E_POINTER.
    if (value == nullptr)
        return E_POINTER;
    *value = m_Row.number;
    return S_OK;
}

HRESULT CKvMetaRecord::get_Text3(BSTR* value)
{
    return PutTextOut(m_Row.text3, value);
}
