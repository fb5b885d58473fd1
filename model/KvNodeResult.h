#pragma once
// The run-time result part of a node; the engine fills it, this program keeps the defaults.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

#include <cstdint>

class CKvNodeResult
{
public:
    virtual ~CKvNodeResult() = default;

    LONG Number1 = 0;
    LONG Number2 = 0;
    CVhcString Text1;
    CVhcString Text2 = "Not monitored";
    CVhcString Text3;
    int64_t Value1 = 0;
    int64_t Value2 = 0;
};
