#pragma once
// The nodes read from the store, in the order of the records: refuses a second read of the same
// node, finds nodes by id, and hands its nodes over to the tree that is built from them.

#include "model/KvNode.h"
#include "platform/IdMap.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class CKvNodeList
{
public:
    CKvNodeList() = default;
    CKvNodeList(const CKvNodeList&) = delete;
    CKvNodeList& operator=(const CKvNodeList&) = delete;

    // 1 when the list takes the node over; 0 when an equal node (CKvNode::IsEqual) is listed:
    // the node then stays with the caller. Its kind and DependsOn text count for MarkDependees
    // as they are when it is added.
    int AddNode(CKvNode* node);
    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    // The first listed node with that id, or null. A node that was taken is still found, as
    // long as its new owner keeps it.
    const CKvNode* FindById(LONG id) const;
    // Hands the first node with that id over to the caller, once; null when there is none or
    // it was taken before.
    CKvNode* TakeNode(LONG id);
    // Forgets the nodes that were taken: they belong to their new owner.
    void ForgetTakenNodes();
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
    // The first listed node of an id, with the scan numbers of its key; the node is null once
    // it is forgotten, and the numbers stay so that a later read of it is still refused.
    struct SFirstNode
    {
        CKvNode* node;
        int64_t scan3;
        LONG scan1;
        LONG scan2;
        uint32_t index;
        bool HasKey(const SNodeKey& key) const
        {
            return key.scan1 == scan1 && key.scan2 == scan2 && key.scan3 == scan3;
        }
    };

    static SNodeKey KeyOf(const CKvNode& node);
    const SFirstNode* FindFirst(LONG id) const;

    std::vector<std::unique_ptr<CKvNode>> m_nodes;
    // Positions in m_nodes of the folders and of the nodes that depend on others: marking the
    // dependees then reads those nodes only.
    std::vector<uint32_t> m_folders;
    std::vector<uint32_t> m_dependents;
    // One entry per id holds what CKvNode::IsEqual compares for the usual node, in the order
    // the ids were first added; the keys of further nodes with a listed id, rare, are kept apart.
    std::vector<SFirstNode> m_firsts;
    std::unordered_set<SNodeKey, SNodeKeyHash> m_repeatedKeys;
    // Each id's position in m_firsts.
    CIdMap m_firstById;
};
