/*
 * Owns the loaded nodes in m_nodes in the order they were added, with a per-id record of the first
 * node and its scan numbers so that AddNode refuses a repeated read without walking the list.
 * TakeNode hands ownership out while the record still points at the node until ForgetTakenNodes
 * clears it.
 */
#include "model/KvNodeList.h"

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace
{
// The id whose decimal text (as %d writes it) the field is; false when the field is no such text.
bool ReadDecimalId(std::string_view field, LONG& id)
{
    // Digits follow an optional minus; "" and "-" have none, and a leading 0 passes only as "0",
    // so "-0" and "007" fail.
    const std::size_t digits = field.size() - (field.starts_with('-') ? 1 : 0);
    if (digits == 0 || (field[field.size() - digits] == '0' && field.size() != 1))
        return false;
    // The whole field must be read, so "12a" fails; an overflowing number fails too.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
    return error == std::errc() && end == field.data() + field.size();
}
} // namespace

std::size_t CKvNodeList::SNodeKeyHash::operator()(const SNodeKey& key) const
{
    std::size_t hash = std::hash<LONG>()(key.id);
    for (const int64_t part : {int64_t(key.scan1), int64_t(key.scan2), key.scan3})
        hash = hash * 1000003u ^ std::hash<int64_t>()(part);
    return hash;
}

CKvNodeList::SNodeKey CKvNodeList::KeyOf(const CKvNode& node)
{
    const CKvNodeSrvcScanInfo& scan = node.Srvc.ScanInfo;
    return {node.Cfg.Id, scan.Number1, scan.Number2, scan.Number3};
}

int CKvNodeList::AddNode(CKvNode* node)
{
    if (node == nullptr)
        return 0;
    const SNodeKey key = KeyOf(*node);
    const auto index = static_cast<uint32_t>(m_nodes.size());
    // A new id gets its m_firsts entry at the position stored in the map; a known id's node is
    // refused when its key equals the first node's or one in m_repeatedKeys.
    if (m_firstById.Insert(key.id, static_cast<int32_t>(m_firsts.size())))
        m_firsts.push_back({node, key.scan3, key.scan1, key.scan2, index});
    else if (FindFirst(key.id)->HasKey(key) || !m_repeatedKeys.insert(key).second)
        return 0;
    m_nodes.emplace_back(node);
    if (node->IsFolder())
        m_folders.push_back(index);
    if (!node->Cfg.Action.DependsOn.IsEmpty())
        m_dependents.push_back(index);
    return 1;
}

const CKvNodeList::SFirstNode* CKvNodeList::FindFirst(LONG id) const
{
    const int32_t* position = m_firstById.Find(id);
    return position != nullptr ? &m_firsts[static_cast<std::size_t>(*position)] : nullptr;
}

const CKvNode* CKvNodeList::FindById(LONG id) const
{
    const SFirstNode* first = FindFirst(id);
    return first != nullptr ? first->node : nullptr;
}

CKvNode* CKvNodeList::TakeNode(LONG id)
{
    const SFirstNode* first = FindFirst(id);
    if (first == nullptr || first->node == nullptr)
        return nullptr;
    // Release empties the slot, so a second call returns null.
    return m_nodes[first->index].release();
}

void CKvNodeList::ForgetTakenNodes()
{
    for (SFirstNode& first : m_firsts)
    {
        if (m_nodes[first.index] == nullptr)
            first.node = nullptr;
    }
}

void CKvNodeList::MarkDependees()
{
    // Every id that some DependsOn text names, its fields read as HasField reads them: up to the
    // first empty field. A field names a folder when it is the folder's id as decimal text.
    std::unordered_set<LONG> named;
    for (const uint32_t index : m_dependents)
    {
        if (m_nodes[index] == nullptr)
            continue;
        std::string_view rest(m_nodes[index]->Cfg.Action.DependsOn.GetText());
        // An empty field (end 0) stops the walk: "12;7;;3" yields 12 and 7 only.
        for (std::size_t end = rest.find(';'); end != 0 && !rest.empty(); end = rest.find(';'))
        {
            LONG id = 0;
            if (ReadDecimalId(rest.substr(0, end), id))
                named.insert(id);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
    }
    for (const uint32_t index : m_folders)
    {
        // Folders already taken from the list keep the flag they had.
        if (m_nodes[index] != nullptr)
            m_nodes[index]->Manager.Dependee = named.count(m_nodes[index]->Cfg.Id) != 0 ? 1 : 0;
    }
}
