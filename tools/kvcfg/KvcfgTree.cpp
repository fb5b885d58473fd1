/*
 * Build checks a node list as a tree and links it. It copies the nodes and runs four steps in
 * order, each relying on the ones before it. IndexIds maps each id to its position. LinkParents
 * appends every node to its parent's child list, or to the top level, through AddChild.
 * CheckReachable walks down from the top level and reports any node it misses through
 * DescribeLoop. CheckRoot requires node 1 to come first at the top level. The child lists are
 * singly linked through m_NextSibling, and m_LastChild gives a constant-time append, which keeps
 * the work linear. MakeText reads these lists after a successful Build.
 */
#include "tools/kvcfg/KvcfgTree.h"

#include <algorithm>

namespace
{
constexpr int32_t KVCFG_ROOT_ID = 1;
// A long loop is named by its first ids only.
constexpr size_t KVCFG_LOOP_IDS_SHOWN = 8;

std::string LineText(const SKvcfgTreeNode& node)
{
    return "line " + std::to_string(node.line) + ": ";
}
} // namespace

bool CKvcfgTree::Build(const std::vector<SKvcfgTreeNode>& nodes, std::string& error)
{
    const size_t count = nodes.size();
    // All the link arrays are reset, so a second Build starts from nothing.
    m_Nodes = nodes;
    m_ById.clear();
    m_ById.reserve(count);
    m_ParentOf.assign(count, NONE);
    m_FirstChild.assign(count, NONE);
    m_LastChild.assign(count, NONE);
    m_NextSibling.assign(count, NONE);
    m_FirstTop = NONE;
    m_LastTop = NONE;
    // The && stops at the first failure. LinkParents needs m_ById complete, and the parent chain
    // that DescribeLoop follows exists only after LinkParents.
    return IndexIds(error) && LinkParents(error) && CheckReachable(error) && CheckRoot(error);
}

std::string CKvcfgTree::MakeText() const
{
    std::string text;
    for (size_t node = 0; node < m_Nodes.size(); ++node)
    {
        size_t parent = m_ParentOf[node];
        // Siblings are listed only in the entry of the first of them. Example: 1 (top), 2 and 3
        // with parent 1, and 4 (top) give "1=2,4;2=0,3". Nodes 3 and 4 are skipped because they
        // have neither a child nor a sibling list.
        bool firstOfSiblings = parent == NONE ? node == m_FirstTop : m_FirstChild[parent] == node;
        size_t sibling = firstOfSiblings ? m_NextSibling[node] : NONE;
        size_t child = m_FirstChild[node];
        if (child == NONE && sibling == NONE)
            continue;
        if (!text.empty())
            text += ';';
        text += std::to_string(m_Nodes[node].id);
        text += '=';
        text += child == NONE ? std::string("0") : std::to_string(m_Nodes[child].id);
        for (; sibling != NONE; sibling = m_NextSibling[sibling])
        {
            text += ',';
            text += std::to_string(m_Nodes[sibling].id);
        }
    }
    return text;
}

bool CKvcfgTree::IndexIds(std::string& error)
{
    for (size_t node = 0; node < m_Nodes.size(); ++node)
    {
        const SKvcfgTreeNode& entry = m_Nodes[node];
        std::string id = std::to_string(entry.id);
        // Ids must be above 0, because parent 0 stands for the top level.
        if (entry.id <= 0)
        {
            error = LineText(entry) + "node id " + id + ": ids must be above 0";
            return false;
        }
        // emplace keeps the first position, so the message can name the earlier line.
        auto [first, added] = m_ById.emplace(entry.id, node);
        if (!added)
        {
            error = LineText(entry) + "node id " + id + " is given twice (first on line " +
                    std::to_string(m_Nodes[first->second].line) + ")";
            return false;
        }
    }
    return true;
}

bool CKvcfgTree::LinkParents(std::string& error)
{
    for (size_t node = 0; node < m_Nodes.size(); ++node)
    {
        int32_t parentId = m_Nodes[node].parent;
        if (parentId == 0)
        {
            AddChild(m_FirstTop, m_LastTop, node);
            continue;
        }
        auto parent = m_ById.find(parentId);
        if (parent == m_ById.end())
        {
            error = NodeText(node) + ": parent " + std::to_string(parentId) + " does not exist";
            return false;
        }
        // A node that names itself as its parent becomes its own child. CheckReachable never
        // reaches it, and DescribeLoop reports "X -> X".
        m_ParentOf[node] = parent->second;
        AddChild(m_FirstChild[parent->second], m_LastChild[parent->second], node);
    }
    return true;
}

void CKvcfgTree::AddChild(size_t& first, size_t& last, size_t child)
{
    // An empty list takes the child as its first entry; otherwise the child goes after the last
    // one, which keeps file order.
    if (first == NONE)
        first = child;
    else
        m_NextSibling[last] = child;
    last = child;
}

bool CKvcfgTree::CheckReachable(std::string& error) const
{
    // Every node has one parent, so each is queued at most once.
    std::vector<char> reached(m_Nodes.size(), 0);
    std::vector<size_t> pending;
    // The walk starts from every top-level node, not only from node 1.
    for (size_t node = m_FirstTop; node != NONE; node = m_NextSibling[node])
        pending.push_back(node);
    while (!pending.empty())
    {
        // A stack stands in for recursion, so a very deep tree cannot overflow the call stack.
        size_t node = pending.back();
        pending.pop_back();
        reached[node] = 1;
        for (size_t child = m_FirstChild[node]; child != NONE; child = m_NextSibling[child])
            pending.push_back(child);
    }
    // An unreached node has a nonzero parent, and that parent is unreached too. Following parents
    // therefore stays among unreached nodes and must come back to one of them.
    for (size_t node = 0; node < m_Nodes.size(); ++node)
    {
        if (!reached[node])
        {
            error = DescribeLoop(node);
            return false;
        }
    }
    return true;
}

// The chain of parents from an unreached node runs into a loop; the loop is named from its
// member that comes first in the file.
std::string CKvcfgTree::DescribeLoop(size_t start) const
{
    std::vector<char> seen(m_Nodes.size(), 0);
    size_t member = start;
    // The walk stops at the first node seen again, and that node lies on the loop.
    for (; !seen[member]; member = m_ParentOf[member])
        seen[member] = 1;
    size_t loopStart = member;
    // Positions follow file order, so the smallest position is the loop member on the earliest
    // line.
    for (size_t node = m_ParentOf[member]; node != member; node = m_ParentOf[node])
        loopStart = std::min(loopStart, node);
    std::string loop = std::to_string(m_Nodes[loopStart].id);
    size_t shown = 1;
    size_t node = m_ParentOf[loopStart];
    // At most 8 ids are shown. A loop of 3 gives "A -> B -> C -> A"; a loop of 10 shows 8 ids and
    // ends with "...".
    for (; node != loopStart && shown < KVCFG_LOOP_IDS_SHOWN; node = m_ParentOf[node], ++shown)
        loop += " -> " + std::to_string(m_Nodes[node].id);
    loop += " -> " + (node == loopStart ? std::to_string(m_Nodes[loopStart].id) : "...");
    // A start that comes before every loop member cannot be one of them, so it is named as hanging
    // below the loop; otherwise the loop is named from its first member.
    if (start < loopStart)
        return NodeText(start) + " hangs below a loop of parents: " + loop;
    return NodeText(loopStart) + ": its parents form a loop: " + loop;
}

bool CKvcfgTree::CheckRoot(std::string& error) const
{
    // An empty node list passes without a root.
    if (m_Nodes.empty())
        return true;
    auto root = m_ById.find(KVCFG_ROOT_ID);
    if (root == m_ById.end())
    {
        // The nodes are not empty and all of them were reached, so the top level is not empty and
        // m_FirstTop is a valid position.
        error = NodeText(m_FirstTop) +
                " is at the top level, but the root node 1, where the tree starts, is missing";
        return false;
    }
    const SKvcfgTreeNode& rootNode = m_Nodes[root->second];
    if (rootNode.parent != 0)
    {
        error = NodeText(root->second) + " is the root: its parent must be 0, not " +
                std::to_string(rootNode.parent);
        return false;
    }
    // The root is at the top level, but another top-level node comes before it in the file.
    if (m_FirstTop != root->second)
    {
        error = NodeText(m_FirstTop) + " is at the top level before the root node 1 (line " +
                std::to_string(rootNode.line) +
                "): the tree starts at node 1, so node 1 comes first at the top level";
        return false;
    }
    return true;
}

std::string CKvcfgTree::NodeText(size_t node) const
{
    return LineText(m_Nodes[node]) + "node " + std::to_string(m_Nodes[node].id);
}
