#pragma once
// The run-time result part of a node; the engine fills it, this program keeps the defaults.

#include "model/KvNodeText.h"
#include "platform/WinTypes.h"

#include <cstdint>

class CKvNodeResult
{
public:
    LONG Number1 = 0;
    LONG Number2 = 0;
    CKvNodeText Text1;
    CKvNodeText Text2 = "Not monitored";
    CKvNodeText Text3;
    int64_t Value1 = 0;
    int64_t Value2 = 0;
};
