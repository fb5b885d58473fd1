#pragma once
// The manager part of a node; this program fills only the Dependee flag.

#include "model/KvNodeText.h"
constexpr int KV_NODE_MANAGER_TEXT_COUNT = 6;

class CKvNodeManager
{
public:
    CKvNodeText Texts[KV_NODE_MANAGER_TEXT_COUNT];
    // 1 when some node depends on this folder.
    int Dependee = 0;
};
