#include "components/vhkvcfg/KvTreeText.h"

#include <cctype>
#include <set>

namespace
{
// Past this depth the walk stops, so that a deep or looping text cannot exhaust the stack.
constexpr int KV_MAX_TREE_DEPTH = 1000;

// Field index of the text split by the separator, or the default when there are fewer fields.
std::string GetTextField(const std::string& text, const std::string& separator, size_t index,
                         const std::string& defaultText)
{
    size_t start = 0;
    for (size_t n = 0; n < index; ++n)
    {
        size_t found = text.find(separator, start);
        if (found == std::string::npos)
            return defaultText;
        start = found + separator.size();
    }
    size_t end = text.find(separator, start);
    std::string field = text.substr(start, end == std::string::npos ? end : end - start);
    return field.empty() ? defaultText : field;
}

// Leading blanks and a sign, then digits up to the first other character; else 0.
int32_t ParseLeadingNumber(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        negative = text[pos++] == '-';
    int64_t value = 0;
    while (pos < text.size() && isdigit(static_cast<unsigned char>(text[pos])) &&
           value <= INT32_MAX)
        value = value * 10 + (text[pos++] - '0');
    return static_cast<int32_t>(negative ? -value : value);
}

class CTreeWalk
{
public:
    explicit CTreeWalk(const std::string& treeText)
    {
        for (size_t n = 0;; ++n)
        {
            std::string entry = GetTextField(treeText, ";", n, "");
            if (entry.empty())
                break;
            int32_t id = ParseLeadingNumber(GetTextField(entry, "=", 0, ""));
            if (id > 0)
                m_Links.emplace(id, GetTextField(entry, "=", 1, ""));
        }
    }

    void Visit(int32_t id, int32_t parent, bool withOwnSiblings, int depth)
    {
        if (depth > KV_MAX_TREE_DEPTH || !m_Visited.insert(id).second)
            return;
        m_Parents.emplace(id, parent);
        auto entry = m_Links.find(id);
        if (entry == m_Links.end())
            return;
        int32_t child = ParseLeadingNumber(GetTextField(entry->second, ",", 0, "0"));
        if (child != 0 && child != id)
            Visit(child, id, true, depth + 1);
        if (!withOwnSiblings)
            return;
        std::vector<int32_t> siblings;
        for (size_t i = 1;; ++i)
        {
            int32_t sibling = ParseLeadingNumber(GetTextField(entry->second, ",", i, "0"));
            if (sibling == 0 || sibling == id)
                break;
            siblings.push_back(sibling);
        }
        // Each listed sibling's own chain is cut off by the next listed one.
        for (size_t k = 0; k < siblings.size(); ++k)
            Visit(siblings[k], parent, k + 1 == siblings.size(), depth + 1);
    }

    std::map<int32_t, int32_t> TakeParents() { return std::move(m_Parents); }

private:
    std::map<int32_t, std::string> m_Links;
    std::set<int32_t> m_Visited;
    std::map<int32_t, int32_t> m_Parents;
};
} // namespace

std::map<int32_t, int32_t> ComputeTreeParents(const std::string& treeText, int32_t rootId)
{
    CTreeWalk walk(treeText);
    walk.Visit(rootId, 0, false, 0);
    return walk.TakeParents();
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
