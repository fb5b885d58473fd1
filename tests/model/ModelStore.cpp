/*
 * Builds a temporary store at construction and writes node rows and tree text into it through
 * CKvCfgAdmin.
 */
#include "tests/model/ModelStore.h"

#include "components/vhkvcfg/KvCfgAdmin.h"

// m_fixture is declared before m_ready, so it already exists when CreateStore runs in the
// initializer.
CModelStore::CModelStore() : m_ready(m_fixture.CreateStore()) {}

bool CModelStore::Fill(const std::vector<SKvNodeRow>& rows, const std::string& treeText) const
{
    CKvCfgAdmin admin;
    // The && skips ReplaceNodes after a failed open; true only when both calls return 0.
    return admin.OpenStore(m_fixture.GetDataFolder()) == 0 &&
           admin.ReplaceNodes(rows, treeText) == 0;
}

SKvNodeRow CModelStore::MakeRow(LONG id, LONG kind, const std::string& name,
                                const std::string& dependsOn)
{
    SKvNodeRow row;
    row.values[KV_NODE_ID] = std::to_string(id);
    row.values[KV_NODE_KIND] = std::to_string(kind);
    row.values[KV_NODE_NAME] = name;
    row.values[KV_NODE_DEPENDS_ON] = dependsOn;
    return row;
}
