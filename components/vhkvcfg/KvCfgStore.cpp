/*
 * Implements the store object's interface methods on one database connection, held open from
 * Connect to Disconnect. Reads call the table helpers under the read transaction that Connect
 * begins. Each write goes through RunWrite, which pauses the node walk, drops the cached Web View
 * records, calls BeginWrite and runs the table write. A failed write is rolled back by
 * FailBracket, and its code stays in m_FailedWrite until Disconnect or the next Connect. Apart
 * from E_POINTER for a null out-pointer, every interface method except GetLastErrorCode ends in
 * Done.
 */
#include "components/vhkvcfg/KvCfgStore.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvFaultHook.h"
#include "components/vhkvcfg/KvMetaRecord.h"
#include "components/vhkvcfg/KvStoreLocation.h"
#include "components/vhkvcfg/KvStoreTables.h"
#include "components/vhkvcfg/KvTextValue.h"
#include "components/vhkvcfg/KvWebViewRecord.h"

#include <utility>

HRESULT CKvCfgStore::Done(int code)
{
    // Callers learn of failures only through GetLastErrorCode, because the COM result stays S_OK
    // here.
    m_LastError = code;
    return S_OK;
}

template <class Write> int CKvCfgStore::RunWrite(int failCode, Write write)
{
    // The open check comes first, so a closed store answers 25005 even after a failed bracket.
    if (!m_Db.IsOpen())
        return KV_ERR_NOT_OPENED;
    // After a failed write the bracket stores nothing more: this write fails as well.
    if (m_FailedWrite != KV_OK)
        return failCode;
    // The write starts from the newest state; the walk reads again afterwards and sees it, and
    // so do the Web View records.
    m_Nodes.Pause();
    m_WebViews.Forget();
    int code = m_Db.BeginWrite(failCode);
    if (code != KV_OK)
        return FailBracket(code);
    // The write runs inside the transaction that BeginWrite opened, and it is committed only by
    // Disconnect.
    code = write(m_Db);
    // The parents that a walk gathered are dropped after every write attempt, whether or not it
    // succeeded, because they may no longer match the table.
    m_Nodes.ForgetSeenParents();
    // The hook counts after the write but before any commit, so an abort here leaves the whole
    // bracket uncommitted.
    CountWriteCall();
    if (code != KV_OK)
        return FailBracket(code);
    // A later failed commit reports the update code of the table written last. For example,
    // SetAdvancedSetting followed by PutWebViewRecord makes a failing Disconnect answer 25147.
    m_CommitFailCode = failCode;
    return KV_OK;
}

int CKvCfgStore::FailBracket(int code)
{
    // m_FailedWrite makes every later RunWrite answer its own failCode without touching the
    // database.
    m_Db.Rollback();
    m_FailedWrite = code;
    return code;
}

HRESULT CKvCfgStore::GetLastErrorCode(LONG* code)
{
    if (code == nullptr)
        return E_POINTER;
    *code = m_LastError;
    return S_OK;
}

HRESULT CKvCfgStore::Connect()
{
    if (m_Db.IsOpen())
        return Done(KV_ERR_ALREADY_OPENED);
    // When the registry gives no data folder, Connect answers 25003 and opens nothing.
    std::string dataFolder = ReadRegistryDataFolder();
    if (dataFolder.empty())
        return Done(KV_ERR_LOCATION_NOT_SET);
    m_Nodes.Clear();
    m_WebViews.Forget();
    m_FailedWrite = KV_OK;
    // Until the first write, a failed commit reports the Advanced Settings update code, 25196.
    m_CommitFailCode = KV_ADVANCED_CODES.update;
    int code = m_Db.Open(LocateStore(dataFolder));
    // The read transaction begins right after opening, so the reads up to the first write see one
    // committed state.
    if (code == KV_OK)
        code = m_Db.BeginRead();
    // On failure the connection is closed, so a later Connect is not refused with 25006.
    if (code != KV_OK)
        m_Db.Close();
    return Done(code);
}

HRESULT CKvCfgStore::Disconnect()
{
    if (!m_Db.IsOpen())
        return Done(KV_OK);
    // The walk's statement ends before the connection does.
    m_Nodes.Clear();
    m_WebViews.Forget();
    // After a failed write the bracket is already rolled back, so no commit is tried and the first
    // failure's code is answered.
    const int code = m_FailedWrite != KV_OK ? m_FailedWrite : m_Db.Commit(m_CommitFailCode);
    m_FailedWrite = KV_OK;
    m_Db.Close();
    return Done(code);
}

HRESULT CKvCfgStore::GetMetaRecord(VARIANT* record)
{
    if (record == nullptr)
        return E_POINTER;
    // The VARIANT is emptied before any check, so the caller gets an empty VARIANT on every
    // failure.
    VariantInit(record);
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    SKvMetaRow row;
    int code = ReadMetaRow(m_Db, row);
    if (code == KV_OK)
        PutDispatchOut(new CKvMetaRecord(row), record);
    return Done(code);
}

HRESULT CKvCfgStore::GetTreeConfig(BSTR* text)
{
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    std::string treeText;
    int code = ReadTreeText(m_Db, treeText);
    // A text that cannot be handed out as a BSTR turns a successful read into 25204.
    if (code == KV_OK && FAILED(PutTextOut(treeText, text)))
        code = KV_ERR_MEMORY;
    return Done(code);
}

HRESULT CKvCfgStore::UpdateParents()
{
    // The write uses the parents gathered by an earlier walk, and RunWrite then forgets them, so a
    // second call has none from that walk.
    return Done(RunWrite(KV_NODES_CODES.update, [this](CKvStoreDb& db)
                         { return UpdateNodeParents(db, m_Nodes.GetSeenParents()); }));
}

HRESULT CKvCfgStore::GetFirstNode(BSTR filter, LONG mode, VARIANT* record)
{
    if (record == nullptr)
        return E_POINTER;
    VariantInit(record);
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    // Only the whole sequence of nodes is served.
    if (SysStringLen(filter) != 0 || mode != 0)
        return Done(KV_NODES_CODES.query);
    // Setting the position to 0 makes Next start gathering parents anew.
    m_Nodes.Restart();
    return Done(m_Nodes.Next(m_Db, record));
}

HRESULT CKvCfgStore::GetNextNode(VARIANT* record)
{
    if (record == nullptr)
        return E_POINTER;
    VariantInit(record);
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    // Before any GetFirstNode the position is -1, so GetNextNode answers 25021.
    if (!m_Nodes.IsStarted())
        return Done(KV_NODES_CODES.noRecords);
    return Done(m_Nodes.Next(m_Db, record));
}

HRESULT CKvCfgStore::GetAdvancedSetting(LONG slot, BSTR* text)
{
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    std::string value;
    int code = ReadSlot(m_Db, slot, value);
    if (code == KV_OK && FAILED(PutTextOut(value, text)))
        code = KV_ERR_MEMORY;
    return Done(code);
}

HRESULT CKvCfgStore::SetAdvancedSetting(LONG slot, BSTR text)
{
    // The text is converted before RunWrite, because the lambda captures it by reference.
    std::string value = CComBstr::ToUtf8(text);
    return Done(RunWrite(KV_ADVANCED_CODES.update,
                         [&](CKvStoreDb& db) { return WriteSlot(db, slot, value); }));
}

HRESULT CKvCfgStore::GetWebViewRecord(LONG number, VARIANT* record)
{
    if (record == nullptr)
        return E_POINTER;
    VariantInit(record);
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    SKvWebViewRow row;
    int code = m_WebViews.Read(m_Db, number, row);
    if (code == KV_OK)
        PutDispatchOut(new CKvWebViewRecord(std::move(row)), record);
    return Done(code);
}

HRESULT CKvCfgStore::PutWebViewRecord(const VARIANT* record)
{
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    // Only a VARIANT holding a non-null IDispatch is accepted; anything else answers 25001.
    if (record == nullptr || record->vt != VT_DISPATCH || record->pdispVal == nullptr)
        return Done(KV_ERR_INVALID_OLE_OBJECT);
    // Only the record objects this component handed out know their record number.
    auto* webView = dynamic_cast<CKvWebViewRecord*>(record->pdispVal);
    if (webView == nullptr)
        return Done(KV_ERR_INVALID_OLE_OBJECT);
    const SKvWebViewRow& row = webView->GetRow();
    return Done(RunWrite(KV_WEB_VIEWS_CODES.update,
                         [&](CKvStoreDb& db) { return WriteWebViewRow(db, row); }));
}

HRESULT CKvCfgStore::GetWebAccessChange(LONGLONG* change)
{
    if (change == nullptr)
        return E_POINTER;
    *change = 0;
    if (!m_Db.IsOpen())
        return Done(KV_ERR_NOT_OPENED);
    int64_t value = 0;
    const int code = ReadWebAccessChange(m_Db, value);
    if (code == KV_OK)
        *change = value;
    return Done(code);
}

HRESULT CKvCfgStore::ClaimWebAccessChange(LONGLONG seen, LONGLONG* claimed)
{
    if (claimed == nullptr)
        return E_POINTER;
    *claimed = 0;
    int64_t value = 0;
    // The count is compared inside the write transaction, which holds the store's write lock:
    // no other save can land between the compare and this bracket's commit.
    const int code = RunWrite(KV_WEB_VIEWS_CODES.update, [&](CKvStoreDb& db)
                              { return ::ClaimWebAccessChange(db, seen, value); });
    if (code == KV_OK)
        *claimed = value;
    return Done(code);
}
