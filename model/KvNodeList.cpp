#include "model/KvNodeList.h"

#include "common/VhcString.h"

#include <functional>
#include <string>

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
    const auto [entry, first] =
        m_firstById.try_emplace(key.id, SFirstNode{node, key.scan3, key.scan1, key.scan2, index});
    if (!first && (entry->second.HasKey(key) || !m_repeatedKeys.insert(key).second))
        return 0;
    m_nodes.emplace_back(node);
    return 1;
}

const CKvNode* CKvNodeList::FindById(LONG id) const
{
    const auto found = m_firstById.find(id);
    return found != m_firstById.end() ? found->second.node : nullptr;
}

CKvNode* CKvNodeList::TakeNode(LONG id)
{
    const auto found = m_firstById.find(id);
    if (found == m_firstById.end() || found->second.node == nullptr)
        return nullptr;
    return m_nodes[found->second.index].release();
}

void CKvNodeList::ForgetTakenNodes()
{
    for (auto& [id, first] : m_firstById)
    {
        if (m_nodes[first.index] == nullptr)
            first.node = nullptr;
    }
}

void CKvNodeList::MarkDependees()
{
    // Every field that some DependsOn text names, read as HasField reads it: up to the first
    // empty field.
    std::unordered_set<std::string> named;
    CVhcString field;
    for (const std::unique_ptr<CKvNode>& node : m_nodes)
    {
        if (node == nullptr || node->Cfg.Action.DependsOn.IsEmpty())
            continue;
        const CVhcString dependsOn(node->Cfg.Action.DependsOn.GetText());
        for (int index = 0; !dependsOn.GetField(";", "", field, index).IsEmpty(); ++index)
            named.insert(field.GetText());
    }

    // A decimal id has no letters, so comparing it ignoring case is comparing it exactly.
    for (const std::unique_ptr<CKvNode>& node : m_nodes)
    {
        if (node != nullptr && node->IsFolder())
            node->Manager.Dependee = named.count(std::to_string(node->Cfg.Id)) != 0 ? 1 : 0;
    }
}
