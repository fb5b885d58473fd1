#pragma once
// Small node trees for the model tests: making nodes, linking them, describing a tree as text.

#include "model/KvNode.h"

#include <initializer_list>
#include <string>

// A heap node with the id, name and Kind.
CKvNode* MakeTestNode(LONG id, const char* name, LONG kind);
// Makes the children the parent's child chain, in order; returns the parent.
CKvNode* LinkChildren(CKvNode* parent, std::initializer_list<CKvNode*> children);
// "1(2(3),4)": each node's id, its children in brackets, siblings joined by ",".
std::string DescribeTree(const CKvNode* first);
// Every node reachable from first, counted without recursion.
std::size_t CountTreeNodes(const CKvNode* first);

// Owns a tree and releases it at the end of the test.
class CTestTree
{
public:
    CTestTree() = default;
    explicit CTestTree(CKvNode* root) : Root(root) {}
    CTestTree(const CTestTree&) = delete;
    CTestTree& operator=(const CTestTree&) = delete;
    ~CTestTree() { CKvNode::ReleaseTree(Root, 0); }

    CKvNode* Root = nullptr;
};
