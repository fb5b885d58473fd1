#include "model/KvTreeBuilder.h"

#include "common/VhcString.h"

#include <cstring>

namespace
{
constexpr LONG kMaxDepth = 20;
constexpr const char* kSourceFile = "..\\Vc-Common\\Source\\KvCfg";
constexpr LONG kDepthLine = 2771;
constexpr LONG kBudgetLine = 2772;
constexpr std::size_t kBudgetFactor = 4;
} // namespace

CKvTreeBuilder::CKvTreeBuilder(const CKvTreeConfig& config, CKvNodeList& nodes)
    : m_config(config), m_nodes(nodes),
      m_budget(kBudgetFactor *
               (static_cast<std::size_t>(nodes.GetCount()) +
                static_cast<std::size_t>(config.GetCount()) + config.GetLinkFieldCount()))
{
}

void CKvTreeBuilder::Build(CKvNode*& ref, LONG id, LONG depth)
{
    Enter(ref, id, depth);
    while (!m_frames.empty())
        Step();
    m_nodes.ForgetTakenNodes();
    for (CKvNode*& chain : m_dropped)
        CKvNode::ReleaseTree(chain, depth);
    m_dropped.clear();
}

CKvNode* CKvTreeBuilder::Enter(CKvNode*& ref, LONG id, LONG depth)
{
    // An id without an entry opens no frame, so it is never on the chain.
    SLinks* links = GetLinks(id);
    if ((links != nullptr && links->building) || !BudgetAllows())
        return nullptr;
    CVhcBase::AssertLog(depth <= kMaxDepth, kSourceFile, kDepthLine);

    if (ref != nullptr)
        m_dropped.push_back(ref);
    CKvNode* node = MakeNode(id);
    ref = node;
    ++m_built;

    if (links != nullptr)
    {
        links->building = true;
        m_frames.push_back({node, links, depth, false, 0, node});
    }
    return node;
}

void CKvTreeBuilder::Step()
{
    // Enter may open a frame and so move the vector: the frame is addressed by its index.
    const std::size_t index = m_frames.size() - 1;
    SFrame& frame = m_frames[index];
    const LONG id = frame.node->Cfg.Id;
    const LONG nextDepth = frame.depth + 1;
    if (!frame.childDone)
    {
        frame.childDone = true;
        const LONG child = frame.links->child;
        if (child != 0 && child != id)
            Enter(frame.node->Cfg.Child.Node, child, nextDepth);
        return;
    }
    if (frame.nextSibling < frame.links->siblings.size())
    {
        const LONG sibling = frame.links->siblings[frame.nextSibling++];
        CKvNode* built = Enter(frame.prev->Cfg.Next.Node, sibling, nextDepth);
        if (built != nullptr)
        {
            m_frames[index].prev = built;
            return;
        }
    }
    // The links are done, or a refused id ends them.
    frame.links->building = false;
    m_frames.pop_back();
}

CKvNode* CKvTreeBuilder::MakeNode(LONG id)
{
    CKvNode* node = m_nodes.TakeNode(id);
    if (node != nullptr)
        return node;
    node = new CKvNode();
    const CKvNode* loaded = m_nodes.FindById(id);
    if (loaded != nullptr)
    {
        // The loaded node may be in the tree already, with links of its own.
        node->Cfg = loaded->Cfg;
        node->Cfg.Next.Node = nullptr;
        node->Cfg.Child.Node = nullptr;
        node->Manager.Dependee = loaded->Manager.Dependee;
    }
    else
    {
        node->Cfg.Function.Kind = KV_NODE_KIND_PLACEHOLDER;
        CVhcString name;
        name.Format("<Check [%ld] does not exist in the configuration database>",
                    static_cast<long>(id));
        node->Cfg.Name = name.GetText();
    }
    node->Cfg.Id = id;
    return node;
}

CKvTreeBuilder::SLinks* CKvTreeBuilder::GetLinks(LONG id)
{
    const auto known = m_links.find(id);
    if (known != m_links.end())
        return &known->second;
    const CKvTreeConfigItem* entry = m_config.FindEntry(id);
    if (entry == nullptr)
        return nullptr;

    // One pass over the fields: each number ends at the "," behind it, where reading a field on
    // its own would end as well.
    SLinks& links = m_links[id];
    const char* field = entry->GetLinkText().GetText();
    links.child = ParseDecimal(field);
    for (field = std::strchr(field, ','); field != nullptr; field = std::strchr(field + 1, ','))
    {
        const LONG sibling = ParseDecimal(field + 1);
        if (sibling == 0 || sibling == id)
            break;
        links.siblings.push_back(sibling);
    }
    return &links;
}

bool CKvTreeBuilder::BudgetAllows()
{
    if (m_built <= m_budget)
        return true;
    if (!m_budgetLogged)
        CVhcBase::AssertLog(0, kSourceFile, kBudgetLine);
    m_budgetLogged = true;
    return false;
}
