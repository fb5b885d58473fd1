#pragma once
// The manager part of a node; this program fills only the Dependee flag.

#include "common/VhcString.h"

constexpr int KV_NODE_MANAGER_TEXT_COUNT = 6;

class CKvNodeManager
{
public:
    virtual ~CKvNodeManager() = default;

    CVhcString Texts[KV_NODE_MANAGER_TEXT_COUNT];
    // 1 when some node depends on this folder.
    int Dependee = 0;
};
