#pragma once
// The run-time result part of a node; the engine fills it, this program keeps the defaults.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class CKvNodeResult
{
public:
    virtual ~CKvNodeResult() = default;

    LONG Number1 = 0;
    LONG Number2 = 0;
    std::string Text1;
    std::string Text2 = "Not monitored";
    std::string Text3;
    int64_t Value1 = 0;
    int64_t Value2 = 0;
};
