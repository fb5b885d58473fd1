#pragma once
// The nodes read from the store, in the order of the records: an owning list that refuses a
// second read of the same node and finds nodes by id.

#include "common/VhcList.h"
#include "model/KvNode.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class CKvNodeList : public CVhcList
{
public:
    CKvNodeList();

    // 1 when added; 0 when an equal node (CKvNode::IsEqual) is listed: the node stays with the
    // caller. Fill the list only through AddNode.
    int AddNode(CKvNode* node);
    // The first listed node with that id, or null.
    CKvNode* FindById(LONG id) const;
    // Sets the Dependee flag of every folder: 1 when some node's DependsOn names its id.
    void MarkDependees();

private:
    struct SNodeKey
    {
        LONG id;
        LONG scan1;
        LONG scan2;
        int64_t scan3;
        bool operator==(const SNodeKey& other) const = default;
    };
    struct SNodeKeyHash
    {
        std::size_t operator()(const SNodeKey& key) const;
    };

    static SNodeKey KeyOf(const CKvNode& node);

    // What CKvNode::IsEqual compares, for refusing duplicates without walking the list.
    std::unordered_set<SNodeKey, SNodeKeyHash> m_keys;
    std::unordered_map<LONG, CKvNode*> m_firstById;
};
