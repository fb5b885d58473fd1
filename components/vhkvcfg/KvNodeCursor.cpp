/*
 * Drives the node walk. Next prepares the walk statement once, binds the last handed-out position
 * whenever a read starts, steps one row and hands out a record that reads it. The cursor keeps one
 * record and reuses it when no caller still holds it, while LetGoOfRow detaches a held record
 * before the row moves.
 */
#include "components/vhkvcfg/KvNodeCursor.h"

#include "components/vhkvcfg/KvErrorCodes.h"
#include "components/vhkvcfg/KvNodeRecord.h"
#include "components/vhkvcfg/KvStoreDb.h"
#include "components/vhkvcfg/KvStoreTables.h"
#include "components/vhkvcfg/KvTextValue.h"

void CKvNodeCursor::Pause()
{
    LetGoOfRow();
    if (m_Statement && m_Reading)
        m_Statement->Reset();
    m_Reading = false;
}

void CKvNodeCursor::LetGoOfRow()
{
    // A caller's held record gets its own copy and the cursor drops its reference, so the next row
    // gets a new record.
    if (m_Record != nullptr && m_Record->IsHeldElsewhere())
    {
        m_Record->Detach();
        ReleaseRecord();
    }
}

void CKvNodeCursor::ReleaseRecord()
{
    if (m_Record != nullptr)
        m_Record->Release();
    m_Record = nullptr;
}

int CKvNodeCursor::Next(CKvStoreDb& db, VARIANT* record)
{
    if (!m_Statement)
        m_Statement = db.PrepareWalk(GetNodeWalkSql());
    if (!m_Reading)
    {
        // A walk that goes on after a pause reads the rest from another state of the store.
        if (m_Position == 0)
            m_Seen.Start(db);
        else
            m_Seen.Forget();
        // The statement reads the rows after this position, so a resumed walk continues after the
        // last node handed out.
        m_Statement->BindInt(1, m_Position);
        m_Reading = true;
    }
    LetGoOfRow();
    EKvStep result = m_Statement->Step();
    if (result != EKvStep::Row)
    {
        if (result == EKvStep::Done)
            m_Seen.Finish();
        else
            m_Seen.Forget();
        // A finished statement would start over: the next call reads again after the position.
        Pause();
        return result == EKvStep::Done ? KV_NODES_CODES.noRecords : KV_NODES_CODES.query;
    }
    m_Position = m_Statement->ColumnInt64(KV_NODE_WALK_POSITION_COLUMN);
    m_Seen.Add(*m_Statement, m_Position);
    if (m_Record == nullptr)
        m_Record = new CKvNodeRecord(*m_Statement, KV_NODE_WALK_FIRST_FIELD_COLUMN);
    // The caller gets its own reference, while the cursor keeps the one taken at creation.
    m_Record->AddRef();
    PutDispatchOut(m_Record, record);
    return KV_OK;
}
