#pragma once
// The actions of a node as the store holds them: maintenance, dependencies, uncertain handling,
// repeats, notifications, traps, programs to run and the restart action.

#include "model/KvNodeText.h"
#include "platform/WinTypes.h"

class CKvNodeCfgActionMaintenance
{
public:
    LONG Number = 0;
};

class CKvNodeCfgUncertain
{
public:
    int Flag1 = 0;
    int Flag2 = 0;
    int Flag3 = 0;
};

class CKvNodeCfgActionRe
{
public:
    int Flag = 0;
    LONG Number = 0;
};

class CKvNodeCfgActionNotification
{
public:
    int Flag1 = 0;
    int Flag2 = 0;
    CKvNodeText Text;
};

class CKvNodeCfgActionTrap
{
public:
    int Flag = 0;
    CKvNodeText Text;
};

// Texts first and flags after them: no padding between a flag and a text.
class CKvNodeCfgActionRunProgram
{
public:
    CKvNodeText Text1;
    CKvNodeText Text2;
    CKvNodeText Text3;
    int Flag1 = 0;
    int Flag2 = 0;
    int Flag3 = 0;
};

class CKvNodeCfgActionRestart
{
public:
    int Flag1 = 0;
    int Flag2 = 0;
    CKvNodeText Text1;
    CKvNodeText Text2;
    int Flag3 = 0;
    CKvNodeText Text3;
};

constexpr int KV_NODE_NOTIFICATION_COUNT = 4;
constexpr int KV_NODE_TRAP_COUNT = 2;
constexpr int KV_NODE_PROGRAM_COUNT = 2;

class CKvNodeCfgAction
{
public:
    // Ids of the nodes this node depends on, joined by ";".
    CKvNodeText DependsOn;
    // The numbers and flags together after the text, so that they need no padding.
    CKvNodeCfgActionMaintenance Maintenance;
    CKvNodeCfgUncertain Uncertain;
    CKvNodeCfgActionRe Repeat1;
    CKvNodeCfgActionRe Repeat2;
    // Notifications 1 to 4 at indexes 0 to 3.
    CKvNodeCfgActionNotification Notifications[KV_NODE_NOTIFICATION_COUNT];
    CKvNodeCfgActionTrap Traps[KV_NODE_TRAP_COUNT];
    CKvNodeCfgActionNotification Notification5;
    CKvNodeCfgActionRunProgram Programs[KV_NODE_PROGRAM_COUNT];
    CKvNodeCfgActionRestart Restart;
};
