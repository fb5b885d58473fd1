#include "platform/ShellOpen.h"

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RegKey.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr DWORD kRegistryBufferSize = 260;
constexpr std::size_t kMaxCommandLine = 550;
constexpr LONG_PTR kOpenFailed = 0;

// The default value of a key under the classes root, within the buffer size of the lookup.
bool ReadClassesDefault(const std::string& path, std::string& value)
{
    CRegKey key;
    if (key.Open(HKEY_CLASSES_ROOT, path.c_str(), KEY_READ) != ERROR_SUCCESS)
        return false;
    char buffer[kRegistryBufferSize] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (key.Query(nullptr, &type, buffer, &size) != ERROR_SUCCESS)
        return false;
    buffer[sizeof buffer - 1] = '\0';
    value = buffer;
    return true;
}

// The registered open command up to its placeholder: a quoted "%1", else a bare %1.
std::string CutAtPlaceholder(const std::string& command)
{
    std::size_t cut = command.find("\"%1\"");
    if (cut == std::string::npos)
        cut = command.find("%1");
    return cut == std::string::npos ? command : command.substr(0, cut);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The program name ends at the first blank, or at the closing quote when it begins with one;
// it knows no escapes.
std::size_t TakeProgramName(const std::string& line, std::string& name)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at < line.size() && line[at] == '"')
    {
        std::size_t close = line.find('"', at + 1);
        std::size_t end = close == std::string::npos ? line.size() : close;
        name = line.substr(at + 1, end - at - 1);
        return close == std::string::npos ? line.size() : close + 1;
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    name = line.substr(at, end - at);
    return end;
}

// One argument after the program name by the Windows rules: 2n backslashes before a quote give
// n backslashes and the quote toggles quoting, 2n+1 give n and a literal quote, "" inside
// quotes is a literal quote, other backslashes are literal.
std::size_t TakeArgument(const std::string& line, std::size_t at, std::string& argument)
{
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at])))
    {
        std::size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\')
        {
            ++backslashes;
            ++at;
        }
        if (at < line.size() && line[at] == '"')
        {
            argument.append(backslashes / 2, '\\');
            if (backslashes % 2 == 1)
                argument += '"';
            else if (quoted && at + 1 < line.size() && line[at + 1] == '"')
            {
                argument += '"';
                ++at;
            }
            else
                quoted = !quoted;
            ++at;
        }
        else
        {
            argument.append(backslashes, '\\');
            if (at < line.size() && backslashes == 0)
                argument += line[at++];
        }
    }
    return at;
}

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> arguments;
    std::string program;
    std::size_t at = TakeProgramName(line, program);
    if (program.empty())
        return arguments;
    arguments.push_back(program);
    for (;;)
    {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            return arguments;
        std::string argument;
        at = TakeArgument(line, at, argument);
        arguments.push_back(argument);
    }
}

// A program named without a folder is looked up along PATH, as the system's start does.
std::string FindProgram(const std::string& program)
{
    if (program.find_first_of("\\/:") != std::string::npos)
        return program;
    const char* searchPath = std::getenv("PATH");
    std::string folders = searchPath ? searchPath : "";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        std::error_code error;
        auto status = std::filesystem::status(candidate, error);
        using std::filesystem::perms;
        if (!error && std::filesystem::is_regular_file(status) &&
            (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
                perms::none)
            return candidate.string();
        start = end + 1;
    }
    return program;
}

bool IsPathTarget(const std::string& target)
{
    if (target.empty())
        return false;
    if (target[0] == '\\' || target[0] == '/')
        return true;
    return target.size() >= 2 && std::isalpha(static_cast<unsigned char>(target[0])) &&
           target[1] == ':';
}

std::string PercentEncodePath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("-._~/", c) != nullptr)
            encoded += static_cast<char>(c);
        else
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

// A path target (the manual with its anchor) is handed over as a file URL keeping the anchor;
// anything else goes as it is.
std::string ToOpenTarget(const std::string& target)
{
    if (!IsPathTarget(target))
        return target;
    std::size_t lastSeparator = target.find_last_of("\\/");
    std::size_t hash = target.find('#', lastSeparator == std::string::npos ? 0 : lastSeparator);
    std::string path = target.substr(0, hash);
    std::string anchor = hash == std::string::npos ? "" : target.substr(hash);
    std::error_code error;
    std::filesystem::path mapped = std::filesystem::absolute(MapPath(path), error);
    if (error)
        mapped = MapPath(path);
    return "file://" + PercentEncodePath(mapped.lexically_normal().string()) + anchor;
}
} // namespace

LONG_PTR OpenWithHtmlCommand(const char* target)
{
    std::string fileType;
    std::string command;
    if (!ReadClassesDefault(".htm", fileType) ||
        !ReadClassesDefault(fileType + "\\shell\\open\\command", command))
        return kOpenFailed;
    std::string registered = CutAtPlaceholder(command);
    std::string targetText = target ? target : "";
    // The command line as the system would get it: the registered part, blank, quoted target.
    if (registered.size() + targetText.size() + 3 > kMaxCommandLine)
        return kOpenFailed;
    std::vector<std::string> arguments = SplitCommandLine(registered);
    if (arguments.empty())
        return kOpenFailed;
    arguments[0] = FindProgram(arguments[0]);
    arguments.push_back(ToOpenTarget(targetText));
    return StartProgram(arguments, nullptr);
}
