#pragma once
// Reads a node file for kvcfg import: one node per line as name=value pairs (KvcfgLine.h) with
// at least id, kind, name and parent, and any other node property by its name. Blank lines and
// lines starting with # are skipped. The nodes must form a tree as CKvcfgTree checks it.

#include "components/vhkvcfg/KvRows.h"
#include "tools/kvcfg/KvcfgTree.h"

#include <cstdint>
#include <istream>
#include <string>
#include <utility>
#include <vector>

class CKvcfgImport
{
public:
    // False with a message naming the line when the file does not hold a valid tree.
    bool Read(std::istream& input, std::string& error);

    size_t GetCount() const { return m_Rows.size(); }
    // The node of that row of the file into row: every property not given has its default.
    void FillRow(size_t index, SKvNodeRow& row) const;
    // The flat tree text of the nodes, siblings in file order.
    std::string MakeTree() const { return m_Tree.MakeText(); }

private:
    bool ReadLine(const std::string& line, int number, std::string& error);
    bool CheckTree(std::string& error);

    // A node as the file gives it: only the properties on its line, so that a large file
    // takes little memory.
    struct SGivenRow
    {
        int32_t id = 0;
        int32_t parentId = 0;
        int line = 0;                                    // in the file
        std::vector<std::pair<int, std::string>> values; // field, value
    };

    std::vector<SGivenRow> m_Rows;
    SKvNodeRow m_Defaults;
    CKvcfgTree m_Tree;
};
