#pragma once
// The rows of the store's tables as the component and its administration interface hand them
// around. Texts are UTF-8; node values are held as texts (numbers and flags in decimal).

#include "components/vhkvcfg/KvNodeFields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SKvMetaRow
{
    std::string configVersion;
    std::string text2;
    int32_t number = 0;
    std::string text3 = "0";
};

constexpr int KV_WEB_VIEW_COUNT = 128;

struct SKvWebViewRow
{
    int32_t number = 0;
    int32_t enabled = 0; // the VARIANT_BOOL as written
    int32_t showInIndex = 0;
    std::string name;
    std::string auxText1;
    int32_t folderId = 0;
    std::string filtersText;
    int32_t clientRefreshSecs = 0;
    std::string auxText2;
};

struct SKvNodeRow
{
    // One value per field of KvNodeFields.h; a number or flag field holds decimal text.
    std::vector<std::string> values = MakeDefaultNodeValues();
    // The parent's id as UpdateParents last worked it out from the tree text (0: none).
    int32_t parentId = 0;
};

// Fills the row with the node of that index; the row holds what the previous call left in it.
using TKvNodeRowFill = std::function<void(size_t index, SKvNodeRow& row)>;
