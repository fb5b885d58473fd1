#pragma once
// The walk over the node records in store order. One statement stays open from record to record,
// so that the walk reads the table once under one read transaction. A write of the bracket
// pauses it: the next record then comes from a fresh read after the last one handed out.

#include "components/vhkvcfg/KvSqlStatement.h"
#include "platform/Com.h"

#include <cstdint>
#include <memory>

class CKvStoreDb;

class CKvNodeCursor
{
public:
    // Back to before the first node.
    void Restart()
    {
        Pause();
        m_Position = 0;
    }
    // Forgets the walk and the statement: before the connection ends.
    void Clear()
    {
        m_Statement.reset();
        m_Reading = false;
        m_Position = -1;
    }
    bool IsStarted() const { return m_Position >= 0; }
    // Ends the open read; the walk goes on after the last node handed out.
    void Pause();
    // A new record of the next node into *record, or the Nodes table's code.
    int Next(CKvStoreDb& db, VARIANT* record);

private:
    std::unique_ptr<CKvSqlStatement> m_Statement;
    // Position of the node handed out last; -1 before the walk starts.
    int64_t m_Position = -1;
    bool m_Reading = false;
};
