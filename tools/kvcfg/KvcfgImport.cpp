/*
 * Turns a node file into rows that can be imported. Read walks the lines and hands each one that
 * is not blank or a comment to ReadLine. ReadLine parses the line into an SGivenRow that keeps
 * only the properties given on it. CheckTree then passes the ids, parents and line numbers of all
 * rows to m_Tree, so the file is accepted only as a whole tree. After a successful Read, FillRow
 * builds each full row from m_Defaults plus the given values, and MakeTree gives the tree text.
 */
#include "tools/kvcfg/KvcfgImport.h"

#include "tools/kvcfg/KvcfgLine.h"

#include <bitset>
#include <strings.h>
#include <utility>

bool CKvcfgImport::Read(std::istream& input, std::string& error)
{
    // Cleared so that a second Read does not append to the rows of an earlier file.
    m_Rows.clear();
    std::string line;
    // number counts every line, skipped ones included, so each message names the line as it stands
    // in the file.
    for (int number = 1; std::getline(input, line); ++number)
    {
        // A line holding only blanks, or a # after leading blanks, is skipped; '\r' is listed so
        // that the blank lines of a CRLF file are skipped too.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (!ReadLine(line, number, error))
        {
            // Only ReadLine's messages get the prefix here; CheckTree's messages already start
            // with "line N:" from the tree.
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return CheckTree(error);
}

bool CKvcfgImport::ReadLine(const std::string& line, int number, std::string& error)
{
    TKvcfgPairs pairs;
    if (!ParseKvcfgLine(line, pairs, error))
        return false;
    SGivenRow row;
    row.line = number;
    // One mark per field and one for the parent.
    std::bitset<KV_NODE_FIELD_COUNT + 1> seen;
    bool hasParent = false;
    for (const auto& [name, value] : pairs)
    {
        // parent is matched without regard to case and takes the spare mark after the fields, so
        // "parent" given twice is caught like any repeated field.
        bool isParent = strcasecmp(name.c_str(), "parent") == 0;
        int field = isParent ? KV_NODE_FIELD_COUNT : FindNodeField(name);
        if (field < 0)
        {
            error = "unknown property " + name;
            return false;
        }
        if (seen.test(static_cast<size_t>(field)))
        {
            error = "property " + name + " given twice";
            return false;
        }
        seen.set(static_cast<size_t>(field));
        // Text fields are taken as they stand; every other field and parent must be a whole
        // number, so parent=abc is refused here.
        bool isText = !isParent && GetNodeField(field).kind == EKvFieldKind::Text;
        int32_t parsed = 0;
        if (!isText && !ParseNodeNumber(value, parsed))
        {
            error = "property " + name + " needs a whole number, not \"" + value + "\"";
            return false;
        }
        if (isParent)
        {
            row.parentId = parsed;
            hasParent = true;
        }
        else
        {
            if (field == KV_NODE_ID)
                row.id = parsed;
            // Numeric fields are still stored as their text; the parsed number is used only for
            // the check, the id and the parent.
            row.values.emplace_back(field, value);
        }
    }
    // Besides parent, which is checked below, these three fields must be on every line.
    for (int field : {KV_NODE_ID, KV_NODE_KIND, KV_NODE_NAME})
    {
        if (!seen.test(static_cast<size_t>(field)))
        {
            error = std::string("property ") + GetNodeField(field).name + " is missing";
            return false;
        }
    }
    if (!hasParent)
    {
        error = "property parent is missing";
        return false;
    }
    // A row is kept only once its line has passed every check above.
    m_Rows.push_back(std::move(row));
    return true;
}

bool CKvcfgImport::CheckTree(std::string& error)
{
    // The tree gets the rows in file order, which CKvcfgTree keeps as the order of siblings.
    std::vector<SKvcfgTreeNode> nodes(m_Rows.size());
    for (size_t index = 0; index < m_Rows.size(); ++index)
    {
        nodes[index].id = m_Rows[index].id;
        nodes[index].parent = m_Rows[index].parentId;
        nodes[index].line = m_Rows[index].line;
    }
    return m_Tree.Build(nodes, error);
}

void CKvcfgImport::FillRow(size_t index, SKvNodeRow& row) const
{
    const SGivenRow& given = m_Rows[index];
    // The defaults are copied first and the given values written over them by field index; index
    // must be below GetCount().
    row.values = m_Defaults.values;
    row.parentId = given.parentId;
    for (const auto& [field, value] : given.values)
        row.values[static_cast<size_t>(field)] = value;
}
