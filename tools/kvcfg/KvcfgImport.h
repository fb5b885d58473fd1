#pragma once
// Reads a node file for kvcfg import: one node per line as name=value pairs (KvcfgLine.h) with
// at least id, kind, name and parent, and any other node property by its name. Blank lines and
// lines starting with # are skipped. The nodes must form a tree as CKvcfgTree checks it.

#include "components/vhkvcfg/KvRows.h"
#include "tools/kvcfg/KvcfgTree.h"

#include <istream>
#include <string>
#include <vector>

class CKvcfgImport
{
public:
    // False with a message naming the line when the file does not hold a valid tree.
    bool Read(std::istream& input, std::string& error);

    const std::vector<SKvNodeRow>& GetRows() const { return m_Rows; }
    // The flat tree text of the nodes, siblings in file order.
    std::string MakeTree() const { return m_Tree.MakeText(); }

private:
    bool ReadLine(const std::string& line, int number, std::string& error);
    bool CheckTree(std::string& error);

    std::vector<SKvNodeRow> m_Rows;
    std::vector<int> m_Lines; // the file's line of each row
    CKvcfgTree m_Tree;
};
