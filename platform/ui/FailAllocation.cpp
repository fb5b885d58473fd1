/*
 * Keeps one armed object name in a file-level string. A matching IsAllocationFailing call consumes
 * it, so each arming fails exactly one allocation.
 */
#include "platform/ui/FailAllocation.h"

#include <string>

namespace
{
std::string g_failingObject;
}

void FailNextAllocation(const char* objectName)
{
    g_failingObject = objectName ? objectName : "";
}

int IsAllocationFailing(const char* objectName)
{
    if (g_failingObject.empty() || !objectName || g_failingObject != objectName)
        return 0;
    g_failingObject.clear();
    return 1;
}

void ClearFailNextAllocation()
{
    g_failingObject.clear();
}
