#include "tools/kvcfg/KvcfgImport.h"

#include "components/vhkvcfg/KvTreeText.h"
#include "tools/kvcfg/KvcfgLine.h"

#include <map>
#include <set>
#include <strings.h>

namespace
{
constexpr int32_t KVCFG_ROOT_ID = 1;
constexpr int32_t KVCFG_FOLDER_KIND = 1;

int32_t NumberOf(const SKvNodeRow& row, int field)
{
    int32_t number = 0;
    ParseNodeNumber(row.values[field], number);
    return number;
}

// The node's parent exists and is a folder; only the root 1 has none.
bool CheckParent(const SKvNodeRow& row, const std::map<int32_t, const SKvNodeRow*>& byId,
                 std::string& error)
{
    int32_t id = NumberOf(row, KV_NODE_ID);
    std::string node = "node " + std::to_string(id) + ": ";
    if (row.parentId == 0)
    {
        if (id == KVCFG_ROOT_ID)
            return true;
        error = node + "only the root folder 1 has parent 0";
        return false;
    }
    auto parent = byId.find(row.parentId);
    if (parent == byId.end())
    {
        error = node + "parent " + std::to_string(row.parentId) + " does not exist";
        return false;
    }
    if (NumberOf(*parent->second, KV_NODE_KIND) != KVCFG_FOLDER_KIND)
    {
        error = node + "parent " + std::to_string(row.parentId) + " is not a folder (kind 1)";
        return false;
    }
    return true;
}
} // namespace

bool CKvcfgImport::Read(std::istream& input, std::string& error)
{
    m_Rows.clear();
    std::string line;
    for (int number = 1; std::getline(input, line); ++number)
    {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (!ReadLine(line, error))
        {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return CheckTree(error);
}

bool CKvcfgImport::ReadLine(const std::string& line, std::string& error)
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
        int32_t number = 0;
        if (!isText && !ParseNodeNumber(value, number))
        {
            error = "property " + name + " needs a whole number, not \"" + value + "\"";
            return false;
        }
        if (isParent)
        {
            row.parentId = number;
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
    return true;
}

bool CKvcfgImport::CheckTree(std::string& error) const
{
    std::map<int32_t, const SKvNodeRow*> byId;
    for (const SKvNodeRow& row : m_Rows)
    {
        int32_t id = NumberOf(row, KV_NODE_ID);
        if (id <= 0)
        {
            error = "node id " + std::to_string(id) + ": ids must be above 0";
            return false;
        }
        if (!byId.emplace(id, &row).second)
        {
            error = "node id " + std::to_string(id) + " is given twice";
            return false;
        }
    }
    for (const SKvNodeRow& row : m_Rows)
    {
        if (!CheckParent(row, byId, error))
            return false;
    }
    // Every chain of parents must end at the root.
    for (const SKvNodeRow& row : m_Rows)
    {
        int32_t up = row.parentId;
        for (size_t steps = 0; up != 0 && steps <= m_Rows.size(); ++steps)
            up = byId.at(up)->parentId;
        if (up != 0)
        {
            error = "node " + row.values[KV_NODE_ID] + ": its parents form a loop";
            return false;
        }
    }
    if (!m_Rows.empty() && byId.count(KVCFG_ROOT_ID) == 0)
    {
        error = "the root folder 1 (parent 0) is missing";
        return false;
    }
    return true;
}

std::string CKvcfgImport::MakeTree() const
{
    std::vector<std::pair<int32_t, int32_t>> nodes;
    for (const SKvNodeRow& row : m_Rows)
        nodes.emplace_back(NumberOf(row, KV_NODE_ID), row.parentId);
    return MakeTreeText(nodes);
}
