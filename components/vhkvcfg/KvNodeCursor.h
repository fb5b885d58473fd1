#pragma once
// The walk over the node records in store order. One statement stays open from record to record,
// so that the walk reads the table once under one read transaction. A write of the bracket
// pauses it: the next record then comes from a fresh read after the last one handed out.
// The record handed out reads the statement's row; before the statement moves, a record that
// its caller still holds takes a copy, and one that the caller let go serves the next row.

#include "components/vhkvcfg/KvSeenParents.h"
#include "components/vhkvcfg/KvSqlStatement.h"
#include "platform/Com.h"

#include <cstdint>
#include <memory>

class CKvNodeRecord;
class CKvStoreDb;

class CKvNodeCursor
{
public:
    CKvNodeCursor() = default;
    CKvNodeCursor(const CKvNodeCursor&) = delete;
    CKvNodeCursor& operator=(const CKvNodeCursor&) = delete;
    ~CKvNodeCursor() { Clear(); }

    // Back to before the first node.
    void Restart()
    {
        Pause();
        m_Position = 0;
    }
    // Forgets the walk and the statement: before the connection ends.
    void Clear()
    {
        LetGoOfRow();
        ReleaseRecord();
        m_Statement.reset();
        m_Reading = false;
        m_Position = -1;
        m_Seen.Forget();
    }
    bool IsStarted() const { return m_Position >= 0; }
    // Ends the open read; the walk goes on after the last node handed out.
    void Pause();
    // A new record of the next node into *record, or the Nodes table's code.
    int Next(CKvStoreDb& db, VARIANT* record);
    // The parents that a whole walk read; a write to the store makes them useless.
    const CKvSeenParents& GetSeenParents() const { return m_Seen; }
    void ForgetSeenParents() { m_Seen.Forget(); }

private:
    // The row is about to go: a record still held elsewhere keeps a copy and is let go.
    void LetGoOfRow();
    void ReleaseRecord();

    std::unique_ptr<CKvSqlStatement> m_Statement;
    // The record that reads the current row, with a reference of the cursor's own; null when
    // there is none.
    CKvNodeRecord* m_Record = nullptr;
    // Position of the node handed out last; -1 before the walk starts.
    int64_t m_Position = -1;
    bool m_Reading = false;
    CKvSeenParents m_Seen;
};
