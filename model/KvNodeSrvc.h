#pragma once
// The service state part of a node; the engine fills it, this program keeps the defaults.

#include "common/VhcListNum.h"
#include "model/KvNodeText.h"
#include "platform/WinTypes.h"

#include <cstdint>

class CKvNodeSrvcException
{
public:
    LONG Number = 0;
};

// The three scan numbers that tell two reads of the same node apart.
class CKvNodeSrvcScanInfo
{
public:
    LONG Number1 = 0;
    LONG Number2 = 0;
    int64_t Number3 = 0;
};

class CKvNodeSrvcResult
{
public:
    LONG Code = 0;
    CKvNodeText Text = "Not monitored";
};

class CKvNodeSrvcResultHistory
{
public:
    LONG Number = 0;
};

class CKvNodeSrvcReNotify
{
public:
    LONG Number = 0;
};

class CKvNodeSrvcReRun
{
public:
    LONG Number = 0;
};

class CKvNodeSrvcStatsReport
{
public:
    LONG Number = 2;
};

class CKvNodeSrvcStatsGraph
{
public:
    LONG Number = 2;
};

class CKvNodeSrvc
{
public:
    CKvNodeSrvc() = default;
    CKvNodeSrvc(const CKvNodeSrvc& other);
    CKvNodeSrvc& operator=(const CKvNodeSrvc& other);
    // The 8-byte members first and the six 4-byte numbers last: no padding between them.
    CKvNodeText Text;
    CKvNodeSrvcScanInfo ScanInfo;
    CKvNodeSrvcResult Result;
    CVhcListNum Numbers;
    CKvNodeSrvcException Exception;
    CKvNodeSrvcResultHistory ResultHistory;
    CKvNodeSrvcReNotify ReNotify;
    CKvNodeSrvcReRun ReRun;
    CKvNodeSrvcStatsReport StatsReport;
    CKvNodeSrvcStatsGraph StatsGraph;
};
