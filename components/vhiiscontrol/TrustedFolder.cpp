/*
 * Opens a folder by walking its absolute path one component at a time from "/" with O_PATH
 * descriptors, refusing links owned by untrusted accounts and putting the targets of trusted links
 * back into the queue of parts still to walk. The last descriptor is kept, and every later read,
 * listing, write, rename or removal is done relative to it with the *at calls, so they stay inside
 * the checked folder. Writes go to an exclusively created temporary name that is then renamed into
 * place. Lock opens a second, readable descriptor for flock.
 */
#include "components/vhiiscontrol/TrustedFolder.h"

#include "components/vhiiscontrol/ErrorTexts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Counted over the whole walk rather than per part, so a chain of 41 trusted links fails as a
// loop.
constexpr int kMaxLinks = 40; // as the kernel's own limit for one lookup
constexpr mode_t kNewFolderMode = 0775;

// Splits at '/' and drops empty pieces, so "/a//b/" gives "a" and "b"; with atFront they go before
// the remaining parts in their order, which is how a link's target takes the link's place in the
// walk.
void AppendParts(const std::string& path, std::deque<std::string>& parts, bool atFront)
{
    std::vector<std::string> found;
    size_t start = 0;
    // The <= lets the last piece be taken when the path does not end in '/'; an empty path adds
    // nothing.
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            found.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (atFront)
        parts.insert(parts.begin(), found.begin(), found.end());
    else
        parts.insert(parts.end(), found.begin(), found.end());
}

std::string ReadLinkAt(int folder, const std::string& name)
{
    // readlinkat adds no terminator, so the buffer is cut to the returned length; a failure or an
    // empty target gives an empty string.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length <= 0)
        return "";
    target.resize(static_cast<size_t>(length));
    return target;
}

std::string FdPath(int fd)
{
    // The /proc entry of a descriptor names the path it refers to after all links, which gives
    // RealPath without a second walk; it is empty when that entry cannot be read.
    return ReadLinkAt(AT_FDCWD, "/proc/self/fd/" + std::to_string(fd));
}

std::string TemporaryName(const std::string& name)
{
    // Seeded once per process; the pid and a 64-bit random number make a clash with another writer
    // unlikely, and only the first 64 characters of the name are kept to bound the temporary
    // name's length.
    static std::mt19937_64 generator{std::random_device{}()};
    return ".VhIisControl." + std::to_string(getpid()) + "." + std::to_string(generator()) + "." +
           name.substr(0, 64) + ".new";
}

int WriteAllTo(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        done += static_cast<size_t>(written);
    }
    // The data is flushed to disk before WriteFile renames the file into place.
    return fsync(fd) == 0 ? 0 : errno;
}

// One step of the walk: the part below the folder, made when missing and allowed.
int StatPart(int folder, const std::string& part, bool createMissing, struct stat& info)
{
    if (fstatat(folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    // Only a missing part may be made, and only when creation was asked for; any other failure is
    // returned as its errno.
    if (errno != ENOENT || !createMissing)
        return errno;
    // EEXIST means the folder appeared between the two calls; the second fstatat then reports
    // whatever is there, and the walk still checks it for a link.
    if (mkdirat(folder, part.c_str(), kNewFolderMode) != 0 && errno != EEXIST)
        return errno;
    return fstatat(folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}
} // namespace

bool IsTrustedOwner(uid_t owner)
{
    // Root, the real uid and the effective uid are all trusted, so whichever account the program
    // acts as can use its own entries.
    return owner == 0 || owner == getuid() || owner == geteuid();
}

int CTrustedFolder::Open(const std::string& path, int options, std::string& error)
{
    // The walk starts at "/", so only absolute paths are accepted.
    if (path.empty() || path[0] != '/')
    {
        error = "The folder '" + path + "' is not an absolute path.";
        return -1;
    }
    std::deque<std::string> parts;
    AppendParts(path, parts, false);
    // Every descriptor of the walk is O_PATH, which allows lookups below a folder without the
    // right to read it.
    CUniqueFd current(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    int links = 0;
    while (!parts.empty())
    {
        const std::string part = parts.front();
        parts.pop_front();
        // Only "." is skipped; ".." is handed to the kernel and moves to the parent of the current
        // descriptor.
        if (part == ".")
            continue;
        struct stat info;
        if (const int failure =
                StatPart(current.Get(), part, (options & kCreateMissing) != 0, info);
            failure != 0)
        {
            error = FileError("open the folder", path, failure);
            return -1;
        }
        // A link is never opened: its owner is checked and its target's parts are put in front of
        // the remaining ones; for /srv/www where www links to data/www, the walk goes on with
        // "data" and "www" below /srv.
        if (S_ISLNK(info.st_mode))
        {
            // Short-circuit means only links of trusted owners are counted; the message chooses
            // the loop text when the count went over the limit.
            if (!IsTrustedOwner(info.st_uid) || ++links > kMaxLinks)
            {
                error = "The folder '" + path + "' is not used: its part '" + part +
                        "' is a symbolic link " +
                        (links > kMaxLinks
                             ? std::string("in a loop")
                             : "of another account (uid " + std::to_string(info.st_uid) + ")") +
                        ".";
                return -1;
            }
            const std::string target = ReadLinkAt(current.Get(), part);
            AppendParts(target, parts, true);
            // An absolute target restarts the walk from "/"; a relative one goes on from the
            // folder that holds the link.
            if (!target.empty() && target[0] == '/')
                current.Reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            continue;
        }
        // O_NOFOLLOW makes this fail if the part was replaced by a link after the fstatat, so no
        // unchecked link is followed; O_DIRECTORY refuses a file.
        const int next =
            openat(current.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
        {
            error = FileError("open the folder", path, errno);
            return -1;
        }
        current.Reset(next);
    }
    struct stat info;
    if (fstat(current.Get(), &info) != 0)
    {
        error = FileError("open the folder", path, errno);
        return -1;
    }
    // Only the final folder's owner is checked; the folders crossed on the way may belong to
    // anyone.
    if ((options & kAnyOwner) == 0 && !IsTrustedOwner(info.st_uid))
    {
        error = "The folder '" + path + "' is not used: it belongs to another account (uid " +
                std::to_string(info.st_uid) + ").";
        return -1;
    }
    // The real path is read from the kept descriptor, so it names where the walk ended after every
    // link.
    m_realPath = FdPath(current.Get());
    m_fd = std::move(current);
    return 0;
}

bool CTrustedFolder::IsSameFolder(const CTrustedFolder& other) const
{
    struct stat mine;
    struct stat theirs;
    // Compares device and inode of the two open descriptors, which matches even when their paths
    // differ through links or later renames.
    return fstat(m_fd.Get(), &mine) == 0 && fstat(other.m_fd.Get(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

int CTrustedFolder::Lock()
{
    // flock cannot use the O_PATH descriptor, so "." is opened read-only below the kept folder;
    // the lock lasts as long as m_lock stays open.
    m_lock.Reset(openat(m_fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_lock.IsOpen())
        return errno;
    // Waits until the lock is free, retrying after a signal.
    while (flock(m_lock.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

int CTrustedFolder::ListNames(std::vector<std::string>& names, bool withHidden) const
{
    names.clear();
    // fdopendir takes over this descriptor; it is closed by hand only when fdopendir fails.
    const int fd = openat(m_fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* folder = fdopendir(fd);
    if (folder == nullptr)
    {
        const int failure = errno;
        close(fd);
        return failure;
    }
    while (const dirent* entry = readdir(folder))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != ".." &&
            (withHidden || entry->d_name[0] != '.'))
            names.emplace_back(entry->d_name);
    closedir(folder);
    // readdir returns entries in no set order; sorting keeps the listing stable.
    std::sort(names.begin(), names.end());
    return 0;
}

int CTrustedFolder::StatEntry(const std::string& name, struct stat& info) const
{
    return fstatat(m_fd.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

int CTrustedFolder::ReadRegularFile(const std::string& name, size_t limit, std::string& text) const
{
    text.clear();
    // O_NONBLOCK lets the open return at once for a FIFO, which the regular-file check then
    // refuses; a link at name is followed.
    const CUniqueFd fd(openat(m_fd.Get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno;
    struct stat info;
    if (fstat(fd.Get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return kNotRegularFile;
    // The size is checked before reading so a large file is refused without reading it; the check
    // in the loop catches a file that grows during the read.
    if (static_cast<uint64_t>(info.st_size) > limit)
        return kFileTooLarge;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > limit) // grew while being read
            return kFileTooLarge;
    }
}

int CTrustedFolder::WriteFile(const std::string& name, const std::string& text, mode_t mode,
                              bool replace) const
{
    const std::string temporary = TemporaryName(name);
    // O_EXCL with O_NOFOLLOW fails on any entry or link already at the temporary name, so nothing
    // already there is written through.
    CUniqueFd fd(openat(m_fd.Get(), temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.IsOpen())
        return errno;
    // fchmod sets the mode exactly, since the mode given to openat is reduced by the umask.
    int failure = fchmod(fd.Get(), mode) == 0 ? WriteAllTo(fd.Get(), text) : errno;
    fd.Close();
    if (failure == 0)
        failure = Rename(temporary, name, replace);
    // After any failure the temporary is removed, so the target name is left as it was.
    if (failure != 0)
        unlinkat(m_fd.Get(), temporary.c_str(), 0);
    return failure;
}

int CTrustedFolder::MakeLink(const std::string& target, const std::string& name) const
{
    return symlinkat(target.c_str(), m_fd.Get(), name.c_str()) == 0 ? 0 : errno;
}

int CTrustedFolder::Rename(const std::string& from, const std::string& to, bool replace) const
{
    // With RENAME_NOREPLACE the kernel refuses an existing target in the same step, with EEXIST.
    return renameat2(m_fd.Get(), from.c_str(), m_fd.Get(), to.c_str(),
                     replace ? 0 : RENAME_NOREPLACE) == 0
               ? 0
               : errno;
}

int CTrustedFolder::CheckWritable() const
{
    // AT_EACCESS checks with the effective ids the program acts with; both write and search rights
    // are needed to create entries.
    return faccessat(m_fd.Get(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int CTrustedFolder::Remove(const std::string& name) const
{
    return unlinkat(m_fd.Get(), name.c_str(), 0) == 0 ? 0 : errno;
}
