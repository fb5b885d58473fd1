#pragma once
// The configuration part of a node as the store holds it, with the two tree links.

#include "model/KvNodeCfgAction.h"
#include "model/KvNodeText.h"
#include "platform/WinTypes.h"

class CKvNode;

// One tree link; it does not own its target (the tree's owner releases the nodes).
class CKvNodeNext
{
public:
    CKvNode* Node = nullptr;
};

class CKvCfgScanScheduleList
{
public:
    CKvNodeText Schedule;
};

class CKvNodeCfgScanFrequency
{
public:
    LONG Number1 = 0;
    LONG Number2 = 0;
    LONG Number3 = 0;
    CKvCfgScanScheduleList ScheduleList;
};

constexpr int KV_NODE_PARAMETER_COUNT = 16;

class CKvNodeCfgFunction
{
public:
    // 1 a folder, 0 the placeholder of an id without record, any other value a check.
    LONG Kind = 0;
    LONG Number = 0;
    int Flag1 = 0;
    CKvNodeText Text;
    int Flag2 = 0;
    int Flag3 = 0;
    // Parameters 1 to 16 at indexes 0 to 15.
    CKvNodeText Parameters[KV_NODE_PARAMETER_COUNT];
};

class CKvNodeCfg
{
public:
    CKvNodeText Name;
    // Lines separated by CR LF.
    CKvNodeText Description;
    // Beside the switches, so that no padding follows it.
    LONG Id = 0;
    int Switch1 = 0;
    int Switch2 = 0;
    int Switch3 = 0;
    CKvNodeCfgScanFrequency ScanFrequency;
    CKvNodeCfgFunction Function;
    CKvNodeCfgAction Action;
    // Next sibling and first child in the tree.
    CKvNodeNext Next;
    CKvNodeNext Child;
};
