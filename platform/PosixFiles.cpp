#include "platform/PosixFiles.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

int WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size())
    {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Gives the new file the replaced one's group, and its owner where the process may (root), so
// that the administrators or the engine who write it through its group keep their access.
int KeepOwnership(int fd, const struct stat& replaced)
{
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0)
        return 0;
    if (errno != EPERM)
        return errno;
    return ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0 ? 0 : errno;
}

bool IsGroupOfProcess(gid_t group)
{
    if (group == ::getegid())
        return true;
    int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = ::getgroups(count, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.end();
}

// The mode is set after the owner, which clears the set-id bits. The content reaches the disk
// before the file may take the target's place.
int WriteNewFile(int fd, const std::string& content, const struct stat* replaced, mode_t mode)
{
    if (replaced != nullptr)
    {
        if (int error = KeepOwnership(fd, *replaced))
            return error;
    }
    if (::fchmod(fd, mode) != 0)
        return errno;
    if (int error = WriteAll(fd, content))
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes the content into a new file beside the target and hands its name to place, which puts
// it in the target's place; the new file is removed again when anything fails.
template <typename Place>
int ReplaceThroughTemporary(const std::string& path, const std::string& content,
                            const struct stat* replaced, mode_t mode, struct stat* written,
                            Place place)
{
    std::string temporary = path + ".XXXXXX";
    CUniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    int error = WriteNewFile(fd.Get(), content, replaced, mode);
    if (error == 0 && written != nullptr && ::fstat(fd.Get(), written) != 0)
        error = errno;
    if (error == 0)
        error = place(temporary);
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// A writer who could not give a new file the target's group may not replace it this way either.
bool MayTakeTargetsPlace(const struct stat& file, const struct stat& target)
{
    return file.st_uid == target.st_uid && file.st_gid == target.st_gid &&
           (file.st_mode & 07777) == (target.st_mode & 07777) && MayGiveGroup(target.st_gid);
}

// The spare, when it is a plain file of its own with the target's owner, group and mode that
// no other descriptor holds open; else no file. A write lease is granted only while the file
// is open nowhere else; it is given back at once, and a lease break in between arrives as a
// signal that is ignored by default.
CUniqueFd OpenIdleSpare(const std::string& spare, const struct stat& target)
{
    CUniqueFd fd(::open(spare.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_nlink != 1 || !MayTakeTargetsPlace(info, target))
        return CUniqueFd();
    if (::fcntl(fd.Get(), F_SETSIG, SIGURG) != 0 || ::fcntl(fd.Get(), F_SETLEASE, F_WRLCK) != 0)
        return CUniqueFd();
    ::fcntl(fd.Get(), F_SETLEASE, F_UNLCK);
    return fd;
}

// Overwrites the spare from its start and cuts it to the content's length: the blocks it has
// are used again, none is freed.
int OverwriteSpare(int fd, const std::string& content)
{
    if (int error = WriteAll(fd, content))
        return error;
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0)
        return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Puts `file` in the target's place and the target at the file's name, in one step. Where the
// file system cannot swap two names, the file is renamed over the target.
int SwapIntoPlace(const std::string& file, const std::string& path, bool& swapped)
{
    swapped = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
    if (swapped)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    return ::rename(file.c_str(), path.c_str()) == 0 ? 0 : errno;
}

} // namespace

std::string GetParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int ReadFileBytes(const std::string& path, std::string& content, struct stat* read)
{
    content.clear();
    CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0)
        return errno;
    if (read != nullptr)
        *read = info;
    // Straight into the text, sized by the file (one byte more to meet its end without growing);
    // a file that grows meanwhile is read to its end as well.
    size_t done = 0;
    content.resize(static_cast<size_t>(info.st_size) + 1);
    for (;;)
    {
        if (done == content.size())
            content.resize(done + 65536);
        ssize_t n = ::read(fd.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            int error = n < 0 ? errno : 0;
            content.resize(error == 0 ? done : 0);
            return error;
        }
        done += static_cast<size_t>(n);
    }
}

int ReplaceFileAtomically(const std::string& path, const std::string& content, mode_t modeForNew,
                          struct stat* written)
{
    struct stat replaced;
    bool exists = ::stat(path.c_str(), &replaced) == 0;
    mode_t mode = exists ? replaced.st_mode & 07777 : modeForNew;
    return ReplaceThroughTemporary(
        path, content, exists ? &replaced : nullptr, mode, written,
        [&path](const std::string& temporary)
        { return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno; });
}

int ReplaceFileThroughSpare(const std::string& path, const std::string& content, mode_t modeForNew)
{
    struct stat replaced;
    if (::stat(path.c_str(), &replaced) != 0)
        return ReplaceFileAtomically(path, content, modeForNew);
    const std::string spare = path + ".spare";
    CUniqueFd fd = OpenIdleSpare(spare, replaced);
    // Without one, a new file takes the target's place, and the file it replaced becomes the
    // spare of the next write.
    if (!fd.IsOpen())
        return ReplaceThroughTemporary(
            path, content, &replaced, replaced.st_mode & 07777, nullptr,
            [&](const std::string& temporary)
            {
                bool swapped = false;
                const int error = SwapIntoPlace(temporary, path, swapped);
                if (error == 0 && swapped && ::rename(temporary.c_str(), spare.c_str()) != 0)
                    ::unlink(temporary.c_str());
                return error;
            });
    if (int error = OverwriteSpare(fd.Get(), content))
        return error;
    bool swapped = false;
    return SwapIntoPlace(spare, path, swapped);
}

int MakeFolders(const std::string& path, mode_t mode)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    std::string parent = GetParentFolder(path);
    if (parent != path && parent != "." && parent != "/")
    {
        if (int error = MakeFolders(parent, mode))
            return error;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

bool MayReplaceFile(const std::string& path)
{
    // A missing folder is made on the first write: its nearest existing parent decides.
    std::string folder = GetParentFolder(path);
    while (::access(folder.c_str(), F_OK) != 0 && folder != "/" && folder != ".")
        folder = GetParentFolder(folder);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 && MayGiveGroup(info.st_gid);
}

bool MayGiveGroup(gid_t group)
{
    return ::geteuid() == 0 || IsGroupOfProcess(group);
}
