#pragma once
// The child program that platform and helper tests start (built beside the suites), and the
// reading of its "what=result" report lines.

#include <cstdlib>
#include <map>
#include <string>

inline std::string GetChildProgramPath()
{
    const char* bin = std::getenv("VH_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/vh_platform_child";
}

inline std::map<std::string, std::string> ParseChildReport(const std::string& output)
{
    std::map<std::string, std::string> report;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        std::string line = output.substr(start, end == std::string::npos ? end : end - start);
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return report;
}
