#pragma once
// The parent of every node as a walk over the nodes read it. The parents update after a load
// compares the tree's parents with these instead of reading the table a second time. They hold
// only for a walk that read the whole table in one read transaction, and only while no other
// connection has written since: the database's data version tells.

#include <cstdint>
#include <vector>

class CKvSqlStatement;
class CKvStoreDb;

struct SKvSeenParent
{
    int64_t position;
    int64_t parent;
    int32_t id;
    bool parentIsInteger; // a text or null that an outside tool wrote is replaced
};

class CKvSeenParents
{
public:
    // A walk starts at the first node in a new read: it collects where the database keeps a
    // data version.
    void Start(CKvStoreDb& db);
    // One row of the walk (position, parent, then the node's fields from the id on), whose
    // position the walk has read.
    void Add(const CKvSqlStatement& row, int64_t position);
    // The walk read the last node.
    void Finish() { m_Complete = m_Collecting; }
    void Forget();
    // The rows in store order, when the store holds them as the walk read them; else null.
    const std::vector<SKvSeenParent>* GetCurrent(CKvStoreDb& db) const;

private:
    std::vector<SKvSeenParent> m_Rows;
    int64_t m_Version = 0;
    bool m_Collecting = false;
    bool m_Complete = false;
};
