#pragma once
// The tree text: entries "id=child,sibling,sibling..." joined by ";". The link list of an entry
// names the node's first child (0 for none) and then the nodes that follow the node in its
// sibling chain.

#include "components/vhkvcfg/KvExport.h"
#include "platform/IdMap.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The parent of every node reachable from rootId (the root's parent is 0), read the way the
// program builds its tree: blanks and line breaks before a number are skipped, the first entry
// of an id counts, a listed sibling's own chain is replaced by the next listed sibling, and an
// id already placed is not followed again (so loops end), at any depth.
using TKvTreeParents = CIdMap;
VH_KVCFG_API TKvTreeParents ComputeTreeParents(const std::string& treeText, int32_t rootId);

// The flat tree text of nodes given as (id, parent id) in sibling order: for each parent an
// entry naming its first child, and in the first child's entry its own first child followed by
// all its following siblings. Nodes with parent 0 are roots and get no siblings.
VH_KVCFG_API std::string MakeTreeText(const std::vector<std::pair<int32_t, int32_t>>& nodes);
