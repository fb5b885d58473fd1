#pragma once
// A temporary installation with a store whose nodes and tree text a test writes through the
// component's administration interface, and the loads of its node tree.

#include "components/vhkvcfg/KvRows.h"
#include "model/KvNode.h"
#include "tests/support/StoreFixture.h"

#include <string>
#include <vector>

class CModelStore
{
public:
    // Makes the store (configuration version 861).
    CModelStore();

    CStoreFixture& GetFixture() { return m_fixture; }
    bool IsReady() const { return m_ready; }

    // Replaces every node record and the tree text.
    bool Fill(const std::vector<SKvNodeRow>& rows, const std::string& treeText) const;
    // A record with the id, Kind, name and DependsOn text; every other property at its default.
    static SKvNodeRow MakeRow(LONG id, LONG kind, const std::string& name,
                              const std::string& dependsOn = "");

private:
    CStoreFixture m_fixture;
    bool m_ready;
};
