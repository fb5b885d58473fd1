#include "model/KvNodeList.h"

#include <functional>
#include <string>

CKvNodeList::CKvNodeList() : CVhcList(1, "CKvNodeList") {}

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
    if (node == nullptr || !m_keys.insert(KeyOf(*node)).second)
        return 0;
    m_firstById.emplace(node->Cfg.Id, node);
    return Add(node, 1);
}

CKvNode* CKvNodeList::FindById(LONG id) const
{
    const auto found = m_firstById.find(id);
    return found != m_firstById.end() ? found->second : nullptr;
}

void CKvNodeList::MarkDependees()
{
    // Every field that some DependsOn text names, read as HasField reads it: up to the first
    // empty field.
    std::unordered_set<std::string> named;
    CVhcString field;
    for (CVhcBase* item = GetFirst(); item != nullptr; item = GetNext())
    {
        const CVhcString& dependsOn = static_cast<CKvNode*>(item)->Cfg.Action.DependsOn;
        for (int index = 0; !dependsOn.GetField(";", "", field, index).IsEmpty(); ++index)
            named.insert(field.GetText());
    }

    // A decimal id has no letters, so comparing it ignoring case is comparing it exactly.
    CVhcString idText;
    for (CVhcBase* item = GetFirst(); item != nullptr; item = GetNext())
    {
        CKvNode* node = static_cast<CKvNode*>(item);
        if (!node->IsFolder())
            continue;
        idText.Format("%d", node->Cfg.Id);
        node->Manager.Dependee = named.count(idText.GetText()) != 0 ? 1 : 0;
    }
}
