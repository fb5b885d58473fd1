#include "components/vhkvcfg/KvTreeText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <string_view>
#include <unordered_map>

namespace
{
// The fields of a text split at a separator, one after another. An empty field reads like a
// missing one: it ends the fields.
class CFieldReader
{
public:
    CFieldReader(std::string_view text, char separator) : m_Text(text), m_Separator(separator) {}

    bool Next(std::string_view& field)
    {
        if (m_Done)
            return false;
        size_t end = m_Text.find(m_Separator, m_Start);
        field = m_Text.substr(m_Start, end == std::string_view::npos ? end : end - m_Start);
        m_Done = end == std::string_view::npos || field.empty();
        m_Start = end + 1;
        return !field.empty();
    }

private:
    std::string_view m_Text;
    char m_Separator;
    size_t m_Start = 0;
    bool m_Done = false;
};

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Like the program's own number reading: leading blanks (tabs and line breaks included) and a
// sign, then digits up to the first other character, held within 32 bits; else 0.
int32_t ParseLeadingNumber(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    int64_t magnitude = 0;
    for (; pos < text.size() && isdigit(static_cast<unsigned char>(text[pos])); ++pos)
        if (magnitude <= int64_t{INT32_MAX} + 1)
            magnitude = magnitude * 10 + (text[pos] - '0');
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The text between the first and the second '=' of an entry.
std::string_view GetLinks(std::string_view entry)
{
    size_t equals = entry.find('=');
    if (equals == std::string_view::npos)
        return std::string_view();
    std::string_view rest = entry.substr(equals + 1);
    return rest.substr(0, rest.find('='));
}

// The walk keeps its pending visits on a stack of its own: a deep text needs no deep call stack.
class CTreeWalk
{
public:
    explicit CTreeWalk(std::string_view treeText)
    {
        // Every node is named once in the text: after the '=' of an entry or after a ','.
        m_Links.reserve(static_cast<size_t>(std::count(treeText.begin(), treeText.end(), ';')) + 1);
        m_Parents.Reserve(static_cast<size_t>(std::count(treeText.begin(), treeText.end(), '=') +
                                              std::count(treeText.begin(), treeText.end(), ',')) +
                          1);
        CFieldReader entries(treeText, ';');
        for (std::string_view entry; entries.Next(entry);)
        {
            int32_t id = ParseLeadingNumber(entry.substr(0, entry.find('=')));
            if (id > 0)
                m_Links.emplace(id, GetLinks(entry));
        }
    }

    TKvTreeParents Run(int32_t rootId)
    {
        // The root's own siblings are the tree's other top-level nodes.
        m_Pending.push_back({rootId, 0, true});
        while (!m_Pending.empty())
        {
            SVisit visit = m_Pending.back();
            m_Pending.pop_back();
            Visit(visit);
        }
        return std::move(m_Parents);
    }

private:
    struct SVisit
    {
        int32_t id;
        int32_t parent;
        bool withOwnSiblings;
    };

    // Queues the child's visit above the siblings' ones, so that the child's whole branch is
    // visited before the siblings, in list order.
    void Visit(const SVisit& visit)
    {
        // Each id is placed once, so a looping text ends.
        if (!m_Parents.Insert(visit.id, visit.parent))
            return;
        auto entry = m_Links.find(visit.id);
        if (entry == m_Links.end())
            return;
        std::string_view links = entry->second;
        size_t comma = links.find(',');
        int32_t child = ParseLeadingNumber(links.substr(0, comma));
        if (visit.withOwnSiblings && comma != std::string_view::npos)
            QueueSiblings(links.substr(comma + 1), visit);
        if (child != 0 && child != visit.id)
            m_Pending.push_back({child, visit.id, true});
    }

    // Each listed sibling's own chain is cut off by the next listed one.
    void QueueSiblings(std::string_view siblings, const SVisit& visit)
    {
        m_Siblings.clear();
        CFieldReader links(siblings, ',');
        for (std::string_view field; links.Next(field);)
        {
            int32_t sibling = ParseLeadingNumber(field);
            if (sibling == 0 || sibling == visit.id)
                break;
            m_Siblings.push_back(sibling);
        }
        for (size_t k = m_Siblings.size(); k-- > 0;)
            m_Pending.push_back({m_Siblings[k], visit.parent, k + 1 == m_Siblings.size()});
    }

    std::unordered_map<int32_t, std::string_view> m_Links;
    TKvTreeParents m_Parents;
    std::vector<SVisit> m_Pending;
    std::vector<int32_t> m_Siblings;
};
} // namespace

TKvTreeParents ComputeTreeParents(const std::string& treeText, int32_t rootId)
{
    return CTreeWalk(treeText).Run(rootId);
}

std::string MakeTreeText(const std::vector<std::pair<int32_t, int32_t>>& nodes)
{
    std::map<int32_t, std::vector<int32_t>> children;
    for (const auto& [id, parent] : nodes)
    {
        if (parent != 0)
            children[parent].push_back(id);
    }
    std::string text;
    for (const auto& [id, parent] : nodes)
    {
        auto own = children.find(id);
        std::string links = own == children.end() ? "0" : std::to_string(own->second.front());
        auto family = children.find(parent);
        bool firstChild = parent != 0 && family->second.front() == id;
        if (firstChild)
        {
            for (size_t k = 1; k < family->second.size(); ++k)
            {
                links += ',';
                links += std::to_string(family->second[k]);
            }
        }
        if (links == "0")
            continue;
        if (!text.empty())
            text += ";";
        text += std::to_string(id) + "=" + links;
    }
    return text;
}
