/*
 * Maps Windows path texts onto POSIX paths below a system root. Drive paths and UNC paths become
 * folders under that root, and every backslash becomes a slash. Both roots are chosen from
 * environment variables on each call, falling back to the installed folder when it exists and then
 * to folders under the home folder. The Pick functions hold the choice itself, apart from the
 * environment.
 */
#include "platform/Paths.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// An empty HOME counts as unset; the password entry comes next, and "/tmp" is used when neither
// gives a folder.
std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/tmp";
}

bool IsSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

std::string WithoutTrailingSlashes(std::string root)
{
    // Keeps a lone "/" as it is, so a root of "/" or "///" still names the file system root.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

bool IsFolder(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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
    // Leading separators of the remainder are skipped, so "\\srv" and "/srv" join the same way; a
    // remainder of only separators, or an empty one, gives the folder itself.
    std::string tail = ToSlashes(rest);
    size_t start = tail.find_first_not_of('/');
    if (start == std::string::npos)
        return folder;
    return folder + "/" + tail.substr(start);
}

} // namespace

const char* GetInstalledSystemRoot()
{
    return VH_INSTALLED_SYSTEM_ROOT;
}

std::string PickSystemRoot(const char* configured, bool installed, const std::string& home)
{
    if (IsSet(configured))
        return WithoutTrailingSlashes(configured);
    // The installed folder is chosen only when it exists, which GetSystemRoot checks.
    return installed ? GetInstalledSystemRoot() : home + "/.local/share/varnholt-system";
}

std::string PickUserRoot(const char* configured, const char* configHome, const std::string& home)
{
    if (IsSet(configured))
        return WithoutTrailingSlashes(configured);
    // Relative XDG_CONFIG_HOME values are invalid and ignored.
    if (IsSet(configHome) && configHome[0] == '/')
        return WithoutTrailingSlashes(configHome) + "/varnholt";
    return home + "/.config/varnholt";
}

std::string GetSystemRoot()
{
    return PickSystemRoot(std::getenv("VH_SYSTEM_ROOT"), IsFolder(GetInstalledSystemRoot()),
                          GetHomeFolder());
}

std::string GetUserRoot()
{
    return PickUserRoot(std::getenv("VH_USER_ROOT"), std::getenv("XDG_CONFIG_HOME"),
                        GetHomeFolder());
}

std::string MapPath(const std::string& windowsPath)
{
    // A leading double backslash is a UNC path: "\\srv\sh\x" becomes <system root>/unc/srv/sh/x.
    if (windowsPath.rfind("\\\\", 0) == 0)
        return JoinBelow(GetSystemRoot() + "/unc", windowsPath.substr(2));
    // Any letter followed by a colon is a drive; the rest may be empty, so "C:" maps to the drive
    // folder itself.
    if (windowsPath.size() >= 2 && windowsPath[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(windowsPath[0])))
    {
        // The drive letter is lowercased, so "C:\a" and "c:\a" both map to <system
        // root>/drives/c/a.
        char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
        return JoinBelow(GetSystemRoot() + "/drives/" + drive, windowsPath.substr(2));
    }
    // Any other text, relative or rooted, only has its backslashes turned into slashes: "a\b"
    // becomes "a/b".
    return ToSlashes(windowsPath);
}
