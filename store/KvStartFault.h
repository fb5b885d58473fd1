#pragma once
// Which file or folder of the installation keeps the program from starting, for the
// administrator who reads standard error beside the start-up message.

#include "platform/WinTypes.h"

#include <string>

// "" when nothing more than the code can be told; otherwise the file or folder at fault and why,
// for a start whose connection failed with the code.
std::string DescribeStartFault(LONG code);
