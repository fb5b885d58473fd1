/*
 * Builds and reads small node trees for the model tests. A node points to its first child through
 * Cfg.Child.Node and to its next sibling through Cfg.Next.Node.
 */
#include "tests/model/NodeTreeHelpers.h"

#include <vector>

CKvNode* MakeTestNode(LONG id, const char* name, LONG kind)
{
    CKvNode* node = new CKvNode();
    node->Cfg.Id = id;
    node->Cfg.Name.Assign(name);
    node->Cfg.Function.Kind = kind;
    return node;
}

CKvNode* LinkChildren(CKvNode* parent, std::initializer_list<CKvNode*> children)
{
    // ref points at the link to fill next: first the parent's Child, then each child's Next. An
    // empty list leaves the parent's Child as it was, and the last child's Next keeps its value.
    CKvNode** ref = &parent->Cfg.Child.Node;
    for (CKvNode* child : children)
    {
        *ref = child;
        ref = &child->Cfg.Next.Node;
    }
    return parent;
}

std::string DescribeTree(const CKvNode* first)
{
    std::string text;
    for (const CKvNode* node = first; node != nullptr; node = node->Cfg.Next.Node)
    {
        if (node != first)
            text += ",";
        text += std::to_string(node->Cfg.Id);
        // Recursion descends one level per child chain, with siblings walked in the loop.
        if (node->Cfg.Child.Node != nullptr)
            text += "(" + DescribeTree(node->Cfg.Child.Node) + ")";
    }
    return text;
}

std::size_t CountTreeNodes(const CKvNode* first)
{
    std::size_t count = 0;
    // A stack of chains stands in for recursion; each popped chain is walked along Next, and every
    // child chain found on the way is pushed.
    std::vector<const CKvNode*> chains{first};
    while (!chains.empty())
    {
        const CKvNode* node = chains.back();
        chains.pop_back();
        for (; node != nullptr; node = node->Cfg.Next.Node)
        {
            ++count;
            if (node->Cfg.Child.Node != nullptr)
                chains.push_back(node->Cfg.Child.Node);
        }
    }
    return count;
}
