#pragma once
// The component's main object: the store operations on the store that the registry names.
// Connect opens the store; the reads up to the first write see one committed state; the writes up
// to Disconnect form one transaction that Disconnect commits. A write that fails rolls the whole
// bracket back: the later writes of the bracket then fail too (each with its table's update
// code), and Disconnect answers the first failure's code.
// Every call sets the code that GetLastErrorCode reports.

#include "components/vhkvcfg/KvDispatchObject.h"
#include "components/vhkvcfg/KvNodeCursor.h"
#include "components/vhkvcfg/KvStoreDb.h"
#include "components/vhkvcfg/KvWebViewRows.h"
#include "store/KvCfgInterfaces.h"

class CKvCfgStore : public CKvDispatchObject<IKvCfgStore, IID_IKvCfgStore>
{
public:
    HRESULT GetLastErrorCode(LONG* code) override;
    HRESULT Connect() override;
    HRESULT Disconnect() override;
    HRESULT GetMetaRecord(VARIANT* record) override;
    HRESULT GetTreeConfig(BSTR* text) override;
    HRESULT UpdateParents() override;
    HRESULT GetFirstNode(BSTR filter, LONG mode, VARIANT* record) override;
    HRESULT GetNextNode(VARIANT* record) override;
    HRESULT GetAdvancedSetting(LONG slot, BSTR* text) override;
    HRESULT SetAdvancedSetting(LONG slot, BSTR text) override;
    HRESULT GetWebViewRecord(LONG number, VARIANT* record) override;
    HRESULT PutWebViewRecord(const VARIANT* record) override;
    HRESULT GetWebAccessChange(LONGLONG* change) override;
    HRESULT ClaimWebAccessChange(LONGLONG seen, LONGLONG* claimed) override;

private:
    // Records the call's code and answers S_OK, as every method does.
    HRESULT Done(int code);
    // Starts the bracket's transaction, lets the write run, counts it for the fault hook.
    template <class Write> int RunWrite(int failCode, Write write);
    // Undoes the bracket's writes after a failed one; Disconnect then answers its code.
    int FailBracket(int code);
    CKvStoreDb m_Db;
    int m_FailedWrite = 0;
    // The update code of the table written last: what a failed commit reports.
    int m_CommitFailCode = 0;
    LONG m_LastError = 0;
    CKvWebViewRows m_WebViews;
    // Declared after the connection, so that its statement is gone before the connection ends.
    CKvNodeCursor m_Nodes;
};
