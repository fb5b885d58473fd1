#pragma once
// Builds a node tree from the parsed tree text and the loaded nodes, in the order a recursive
// build from the root would take, but on an explicit stack so that no tree shape can exhaust
// the call stack. An id that is being built further up the current chain of builds is not
// built again, and building stops once more nodes were built than four times the loaded nodes,
// tree entries and their link fields together, so that every tree text gives a finite tree and
// a text without loops is always built whole. A loaded node goes
// into the tree itself where its id is built first, and is copied where it is built again.

#include "model/KvNode.h"
#include "model/KvNodeList.h"
#include "model/KvTreeConfig.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class CKvTreeBuilder
{
public:
    CKvTreeBuilder(const CKvTreeConfig& config, CKvNodeList& nodes);
    CKvTreeBuilder(const CKvTreeBuilder&) = delete;
    CKvTreeBuilder& operator=(const CKvTreeBuilder&) = delete;

    // Builds the subtree of the id into ref; a tree that ref held before is released. The
    // loaded nodes that the tree takes over leave the list.
    void Build(CKvNode*& ref, LONG id, LONG depth);

    std::size_t GetBuiltCount() const { return m_built; }

private:
    // An entry's links: the first child (0 for none) and the following siblings.
    struct SLinks
    {
        LONG child = 0;
        std::vector<LONG> siblings;
        // The id is being built further up the current chain of builds.
        bool building = false;
    };
    // A node whose entry is still being worked through.
    struct SFrame
    {
        CKvNode* node;
        SLinks* links;
        LONG depth;
        bool childDone;
        std::size_t nextSibling;
        // The node whose Next link the next sibling goes into.
        CKvNode* prev;
    };

    // Builds the node of the id into ref and, when it has an entry, opens a frame for its
    // links. Null when the id is refused (already being built, or the budget is spent).
    CKvNode* Enter(CKvNode*& ref, LONG id, LONG depth);
    void Step();
    CKvNode* MakeNode(LONG id);
    // Null when the id has no entry; each entry is parsed once.
    SLinks* GetLinks(LONG id);
    bool BudgetAllows();

    const CKvTreeConfig& m_config;
    CKvNodeList& m_nodes;
    std::unordered_map<LONG, SLinks> m_links;
    std::vector<SFrame> m_frames;
    // Chains that re-linking cut off; released when the build ends, as later copies may still
    // read the loaded nodes in them.
    std::vector<CKvNode*> m_dropped;
    std::size_t m_built = 0;
    std::size_t m_budget;
    bool m_budgetLogged = false;
};
