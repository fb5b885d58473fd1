#pragma once
// The service state part of a node; the engine fills it, this program keeps the defaults.

#include "common/VhcListNum.h"
#include "model/KvNodeText.h"
#include "platform/WinTypes.h"

#include <cstdint>

class CKvNodeSrvcException
{
public:
    virtual ~CKvNodeSrvcException() = default;

    LONG Number = 0;
};

// The three scan numbers that tell two reads of the same node apart.
class CKvNodeSrvcScanInfo
{
public:
    virtual ~CKvNodeSrvcScanInfo() = default;

    LONG Number1 = 0;
    LONG Number2 = 0;
    int64_t Number3 = 0;
};

class CKvNodeSrvcResult
{
public:
    virtual ~CKvNodeSrvcResult() = default;

    LONG Code = 0;
    CKvNodeText Text = "Not monitored";
};

class CKvNodeSrvcResultHistory
{
public:
    virtual ~CKvNodeSrvcResultHistory() = default;

    LONG Number = 0;
};

class CKvNodeSrvcReNotify
{
public:
    virtual ~CKvNodeSrvcReNotify() = default;

    LONG Number = 0;
};

class CKvNodeSrvcReRun
{
public:
    virtual ~CKvNodeSrvcReRun() = default;

    LONG Number = 0;
};

class CKvNodeSrvcStatsReport
{
public:
    virtual ~CKvNodeSrvcStatsReport() = default;

    LONG Number = 2;
};

class CKvNodeSrvcStatsGraph
{
public:
    virtual ~CKvNodeSrvcStatsGraph() = default;

    LONG Number = 2;
};

class CKvNodeSrvc
{
public:
    CKvNodeSrvc() = default;
    CKvNodeSrvc(const CKvNodeSrvc& other);
    CKvNodeSrvc& operator=(const CKvNodeSrvc& other);
    virtual ~CKvNodeSrvc() = default;

    CKvNodeSrvcException Exception;
    CKvNodeText Text;
    CKvNodeSrvcScanInfo ScanInfo;
    CKvNodeSrvcResult Result;
    CKvNodeSrvcResultHistory ResultHistory;
    CKvNodeSrvcReNotify ReNotify;
    CKvNodeSrvcReRun ReRun;
    CKvNodeSrvcStatsReport StatsReport;
    CKvNodeSrvcStatsGraph StatsGraph;
    CVhcListNum Numbers;
};
