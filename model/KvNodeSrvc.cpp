/*
 * Copies a service part member by member, with the number list going through CopyFrom.
 */
#include "model/KvNodeSrvc.h"

// Members start at their defaults and are then overwritten by the assignment.
CKvNodeSrvc::CKvNodeSrvc(const CKvNodeSrvc& other)
{
    *this = other;
}

CKvNodeSrvc& CKvNodeSrvc::operator=(const CKvNodeSrvc& other)
{
    if (this == &other)
        return *this;
    Exception = other.Exception;
    Text = other.Text;
    ScanInfo = other.ScanInfo;
    Result = other.Result;
    ResultHistory = other.ResultHistory;
    ReNotify = other.ReNotify;
    ReRun = other.ReRun;
    StatsReport = other.StatsReport;
    StatsGraph = other.StatsGraph;
    Numbers.CopyFrom(other.Numbers);
    return *this;
}
