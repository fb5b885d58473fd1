#pragma once
// One folder or check of the monitored configuration: the configuration that the store holds,
// and the result, service and manager parts that the engine fills.

#include "common/VhcBase.h"
#include "model/KvNodeCfg.h"
#include "model/KvNodeManager.h"
#include "model/KvNodeResult.h"
#include "model/KvNodeSrvc.h"

constexpr LONG KV_NODE_KIND_PLACEHOLDER = 0;
constexpr LONG KV_NODE_KIND_FOLDER = 1;

class CKvNode : public CVhcBase
{
public:
    CKvNode();

    // Back to the defaults of a new node.
    void Reset();
    int IsFolder() const { return Cfg.Function.Kind == KV_NODE_KIND_FOLDER ? 1 : 0; }

    // Equal ids and equal scan numbers: two reads of the same node.
    int IsEqual(const CVhcBase& other) const override;

    // Destroys the chain that begins at ref and every node below it; ref ends empty. Works on
    // an explicit stack, so that no tree shape can exhaust the call stack.
    static void ReleaseTree(CKvNode*& ref, LONG depth);

    CKvNodeCfg Cfg;
    CKvNodeResult Result;
    CKvNodeSrvc Srvc;
    CKvNodeManager Manager;
};
