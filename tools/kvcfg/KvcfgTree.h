#pragma once
// The tree that a node file describes, checked and turned into the flat tree text in time linear
// in the number of nodes, however deep or wide the tree is. Any node may have children (a folder
// below a check is allowed); the nodes with parent 0 form the top level, which the program reads
// as the sibling chain of the root 1, so node 1 must come first there. Siblings keep the order of
// the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SKvcfgTreeNode
{
    int32_t id = 0;
    int32_t parent = 0; // 0: top level
    int line = 0;       // line of the node file, for messages
};

class CKvcfgTree
{
public:
    // False with a message "line N: ..." when the nodes do not form such a tree.
    bool Build(const std::vector<SKvcfgTreeNode>& nodes, std::string& error);
    // For each parent an entry naming its first child, and in the first child's entry its own
    // first child (0 for none) followed by all its following siblings; nodes without either
    // have no entry.
    std::string MakeText() const;

private:
    static constexpr size_t NONE = static_cast<size_t>(-1);

    bool IndexIds(std::string& error);
    bool LinkParents(std::string& error);
    // Nodes not reached from the top level hang in or below a loop of parents.
    bool CheckReachable(std::string& error) const;
    std::string DescribeLoop(size_t start) const;
    bool CheckRoot(std::string& error) const;
    void AddChild(size_t& first, size_t& last, size_t child);
    std::string NodeText(size_t node) const;

    std::vector<SKvcfgTreeNode> m_Nodes;
    std::unordered_map<int32_t, size_t> m_ById;
    // Positions in m_Nodes; the children of a node and the top level in file order.
    std::vector<size_t> m_ParentOf;
    std::vector<size_t> m_FirstChild;
    std::vector<size_t> m_LastChild;
    std::vector<size_t> m_NextSibling;
    size_t m_FirstTop = NONE;
    size_t m_LastTop = NONE;
};
