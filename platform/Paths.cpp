#include "platform/Paths.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/tmp";
}

std::string GetRootFromEnvironment(const char* variable, const char* homeRelative)
{
    const char* value = std::getenv(variable);
    std::string root = value != nullptr && *value != '\0' ? value : GetHomeFolder() + homeRelative;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

std::string ToSlashes(std::string text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
    return text;
}

// Joins a relative remainder below a folder with exactly one slash.
std::string JoinBelow(const std::string& folder, const std::string& rest)
{
    std::string tail = ToSlashes(rest);
    size_t start = tail.find_first_not_of('/');
    if (start == std::string::npos)
        return folder;
    return folder + "/" + tail.substr(start);
}

} // namespace

std::string GetSystemRoot()
{
    return GetRootFromEnvironment("VH_SYSTEM_ROOT", "/.local/share/varnholt-system");
}

std::string GetUserRoot()
{
    return GetRootFromEnvironment("VH_USER_ROOT", "/.config/varnholt");
}

std::string MapPath(const std::string& windowsPath)
{
    if (windowsPath.rfind("\\\\", 0) == 0)
        return JoinBelow(GetSystemRoot() + "/unc", windowsPath.substr(2));
    if (windowsPath.size() >= 2 && windowsPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(windowsPath[0])))
    {
        char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
        return JoinBelow(GetSystemRoot() + "/drives/" + drive, windowsPath.substr(2));
    }
    return ToSlashes(windowsPath);
}
