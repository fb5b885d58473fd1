/*
 * Declares a dispatch object over one meta row. It keeps its own copy of the row, independent of
 * the connection.
 */
#pragma once
// The meta record object that GetMetaRecord hands out.

#include "components/vhkvcfg/KvDispatchObject.h"
#include "components/vhkvcfg/KvRows.h"
#include "store/KvCfgInterfaces.h"

class CKvMetaRecord : public CKvDispatchObject<IKvMetaRecord, IID_IKvMetaRecord>
{
public:
    // The row is copied.
    explicit CKvMetaRecord(const SKvMetaRow& row) : m_Row(row) {}

    HRESULT get_ConfigVersion(BSTR* value) override;
    HRESULT get_Text2(BSTR* value) override;
    HRESULT get_Number(LONG* value) override;
    HRESULT get_Text3(BSTR* value) override;

private:
    SKvMetaRow m_Row;
};
