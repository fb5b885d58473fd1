#include "model/KvTreeBuilder.h"

#include "common/VhcString.h"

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
    if (m_building.count(id) != 0 || !BudgetAllows())
        return nullptr;
    CVhcBase::AssertLog(depth <= kMaxDepth, kSourceFile, kDepthLine);

    if (ref != nullptr)
        m_dropped.push_back(ref);
    CKvNode* node = MakeNode(id);
    ref = node;
    ++m_built;

    const SLinks* links = GetLinks(id);
    if (links != nullptr)
    {
        m_building.insert(id);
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
    m_building.erase(id);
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

const CKvTreeBuilder::SLinks* CKvTreeBuilder::GetLinks(LONG id)
{
    const auto known = m_links.find(id);
    if (known != m_links.end())
        return &known->second;
    const CKvTreeConfigItem* entry = m_config.FindEntry(id);
    if (entry == nullptr)
        return nullptr;

    SLinks& links = m_links[id];
    const CVhcString& text = entry->GetLinkText();
    CVhcString field;
    links.child = ParseDecimal(text.GetField(",", "0", field, 0));
    for (int index = 1;; ++index)
    {
        const LONG sibling = ParseDecimal(text.GetField(",", "0", field, index));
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
