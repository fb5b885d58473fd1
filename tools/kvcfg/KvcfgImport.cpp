#include "tools/kvcfg/KvcfgImport.h"

#include "tools/kvcfg/KvcfgLine.h"

#include <set>
#include <strings.h>

namespace
{
int32_t NumberOf(const SKvNodeRow& row, int field)
{
    int32_t number = 0;
    ParseNodeNumber(row.values[field], number);
    return number;
}
} // namespace

bool CKvcfgImport::Read(std::istream& input, std::string& error)
{
    m_Rows.clear();
    m_Lines.clear();
    std::string line;
    for (int number = 1; std::getline(input, line); ++number)
    {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (!ReadLine(line, number, error))
        {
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
    SKvNodeRow row;
    std::set<int> seen;
    bool hasParent = false;
    for (const auto& [name, value] : pairs)
    {
        bool isParent = strcasecmp(name.c_str(), "parent") == 0;
        int field = isParent ? KV_NODE_FIELD_COUNT : FindNodeField(name);
        if (field < 0)
        {
            error = "unknown property " + name;
            return false;
        }
        if (!seen.insert(field).second)
        {
            error = "property " + name + " given twice";
            return false;
        }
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
            row.values[field] = value;
    }
    for (int field : {KV_NODE_ID, KV_NODE_KIND, KV_NODE_NAME})
    {
        if (seen.count(field) == 0)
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
    m_Rows.push_back(row);
    m_Lines.push_back(number);
    return true;
}

bool CKvcfgImport::CheckTree(std::string& error)
{
    std::vector<SKvcfgTreeNode> nodes(m_Rows.size());
    for (size_t index = 0; index < m_Rows.size(); ++index)
    {
        nodes[index].id = NumberOf(m_Rows[index], KV_NODE_ID);
        nodes[index].parent = m_Rows[index].parentId;
        nodes[index].line = m_Lines[index];
    }
    return m_Tree.Build(nodes, error);
}
