#include "components/vhiiscontrol/HiveTrust.h"

#include "platform/PosixFiles.h"
#include "platform/Registry.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Why root may not believe what is in the file or folder, or "" when it may.
std::string Distrust(const struct stat& status, bool isFolder)
{
    if (status.st_uid != 0)
        return "it is owned by user id " + std::to_string(status.st_uid) + ", not by root";
    bool sticky = isFolder && (status.st_mode & S_ISVTX) != 0;
    if ((status.st_mode & S_IWGRP) != 0 && !sticky)
        return "its group may write it";
    if ((status.st_mode & S_IWOTH) != 0 && !sticky)
        return "others may write it";
    return std::string();
}

std::string Refusal(const std::string& path, const std::string& reason)
{
    return "The control program runs as root and reads its settings only from registry files "
           "that root alone may change; " +
           path + " is refused: " + reason + ".";
}

// Why root may not believe what a folder holds, "" when it may; a folder that does not exist
// holds nothing to read.
std::string DistrustFolder(const std::string& folder)
{
    struct stat status;
    if (::lstat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    if (S_ISLNK(status.st_mode))
        return "it is a symbolic link";
    return Distrust(status, true);
}

// Every folder from the file's up to "/": whoever may rename one of them may swap the file.
int CheckFolders(const std::string& path, std::string& error)
{
    std::string folder = path;
    do
    {
        folder = GetParentFolder(folder);
        std::string reason = DistrustFolder(folder);
        if (!reason.empty())
        {
            error = Refusal(folder, "a folder above the registry file: " + reason);
            return -1;
        }
    } while (folder != "/" && folder != ".");
    return 0;
}
} // namespace

int CheckHiveTrust(const std::string& hivePath, std::string& error)
{
    struct stat status;
    if (::lstat(hivePath.c_str(), &status) != 0)
    {
        if (errno == ENOENT)
            return CheckFolders(hivePath, error);
        error = Refusal(hivePath, std::strerror(errno));
        return -1;
    }
    std::string reason;
    if (S_ISLNK(status.st_mode))
        reason = "it is a symbolic link";
    else if (!S_ISREG(status.st_mode))
        reason = "it is not a regular file";
    else
        reason = Distrust(status, false);
    if (!reason.empty())
    {
        error = Refusal(hivePath, reason);
        return -1;
    }
    return CheckFolders(hivePath, error);
}

int CheckSettingsTrust(std::string& error)
{
    if (::geteuid() != 0)
        return 0;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    {
        if (CheckHiveTrust(GetHiveFile(root), error) != 0)
            return -1;
    }
    return 0;
}
