#pragma once
// Path of the child program that the platform tests start (built beside the suites).

#include <cstdlib>
#include <string>

inline std::string GetChildProgramPath()
{
    const char* bin = std::getenv("VH_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/vh_platform_child";
}
