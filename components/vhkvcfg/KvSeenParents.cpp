/*
 * Collects, during one walk over the nodes, each row's position, parent and id, and hands them out
 * only while the database's data version still equals the one read at Start. Calls go Start, Add
 * per row, then Finish; Forget drops them.
 */
#include "components/vhkvcfg/KvSeenParents.h"

#include "components/vhkvcfg/KvStoreDb.h"
#include "components/vhkvcfg/KvStoreTables.h"

void CKvSeenParents::Start(CKvStoreDb& db)
{
    Forget();
    // Read inside the walk's transaction: the version of the state that the walk reads.
    m_Collecting = db.ReadDataVersion(m_Version);
}

void CKvSeenParents::Add(const CKvSqlStatement& row, int64_t position)
{
    if (!m_Collecting)
        return;
    // The parent column directly follows the position column in a walk row, so its index is one
    // past it.
    constexpr int parentColumn = KV_NODE_WALK_POSITION_COLUMN + 1;
    m_Rows.push_back({position, row.ColumnInt64(parentColumn),
                      row.ColumnInt(KV_NODE_WALK_FIRST_FIELD_COLUMN),
                      row.ColumnIsInteger(parentColumn)});
}

void CKvSeenParents::Forget()
{
    m_Rows.clear();
    m_Rows.shrink_to_fit();
    m_Collecting = false;
    m_Complete = false;
}

const std::vector<SKvSeenParent>* CKvSeenParents::GetCurrent(CKvStoreDb& db) const
{
    int64_t version = 0;
    if (!m_Complete || !db.ReadDataVersion(version) || version != m_Version)
        return nullptr;
    return &m_Rows;
}
