#pragma once
// The child program that platform and helper tests start (built beside the suites), and the
// reading of its "what=result" report lines.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

inline std::string GetChildProgramPath()
{
    const char* bin = std::getenv("VH_BIN_DIR");
    return std::string(bin != nullptr ? bin : ".") + "/vh_platform_child";
}

// A copy of the child program under a name of its own ("<stem>.<pid>.exe") in the folder, so
// that tests finding or killing processes by name never meet another test's children.
inline std::string CopyChildProgram(const std::string& folder, const std::string& stem)
{
    std::string path = folder + "/" + stem + "." + std::to_string(getpid()) + ".exe";
    std::filesystem::copy_file(GetChildProgramPath(), path,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(path, std::filesystem::perms(0755));
    return path;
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
