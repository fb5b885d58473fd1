/*
 * Lets a node clear all its parts, compare equal by its id and scan numbers, and destroy a whole
 * tree of sibling chains and their children with an explicit stack instead of recursion.
 */
#include "model/KvNode.h"

#include <utility>
#include <vector>

namespace
{
constexpr LONG kMaxDepth = 20;
constexpr const char* kSourceFile = "..\\Vc-Common\\Source\\KvCfg";
constexpr LONG kSourceLine = 1905;

// A chain still to be destroyed and its nesting level.
struct SChain
{
    CKvNode* first;
    LONG depth;
};
} // namespace

CKvNode::CKvNode() : CVhcBase() {}

void CKvNode::Reset()
{
    // Each part is replaced by a default-constructed one.
    Cfg = CKvNodeCfg();
    Result = CKvNodeResult();
    Srvc = CKvNodeSrvc();
    Manager = CKvNodeManager();
}

int CKvNode::IsEqual(const CVhcBase& other) const
{
    const CKvNode& node = static_cast<const CKvNode&>(other);
    const CKvNodeSrvcScanInfo& mine = Srvc.ScanInfo;
    const CKvNodeSrvcScanInfo& theirs = node.Srvc.ScanInfo;
    // Equal only when the id and all three scan numbers match; no other field takes part.
    return Cfg.Id == node.Cfg.Id && mine.Number1 == theirs.Number1 &&
                   mine.Number2 == theirs.Number2 && mine.Number3 == theirs.Number3
               ? 1
               : 0;
}

void CKvNode::ReleaseTree(CKvNode*& ref, LONG depth)
{
    AssertLog(depth <= kMaxDepth, kSourceFile, kSourceLine);
    if (ref == nullptr)
        return;
    // The caller's pointer is set to null before any node is deleted.
    std::vector<SChain> chains{{std::exchange(ref, nullptr), depth}};
    while (!chains.empty())
    {
        SChain& chain = chains.back();
        CKvNode* node = chain.first;
        if (node == nullptr)
        {
            chains.pop_back();
            continue;
        }
        // A node's children go before the node itself.
        if (node->Cfg.Child.Node != nullptr)
        {
            const LONG childDepth = chain.depth + 1;
            AssertLog(childDepth <= kMaxDepth, kSourceFile, kSourceLine);
            // The child link is cut as the walk descends. When the walk comes back to this node,
            // it finds no child and deletes it.
            chains.push_back({std::exchange(node->Cfg.Child.Node, nullptr), childDepth});
            continue;
        }
        // The next sibling is saved before the node is deleted, so the walk continues along the
        // chain.
        chain.first = node->Cfg.Next.Node;
        delete node;
    }
}
