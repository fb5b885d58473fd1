#include "platform/AuditLog.h"

#include "platform/Clock.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"
#include "platform/SyslogSocket.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string GetAccountName()
{
    passwd entry = {};
    passwd* found = nullptr;
    char buffer[4096];
    const uid_t uid = ::geteuid();
    // Falls back to "uid" and the number, such as "uid1000", when the account has no entry.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->pw_name;
    return "uid" + std::to_string(uid);
}

std::string GetHostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte stays zero, so the name is always terminated; an empty name becomes localhost.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

std::string FormatUtcTime(int64_t seconds)
{
    const time_t when = static_cast<time_t>(seconds);
    tm utc = {};
    gmtime_r(&when, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The folder gets its parent's mode and group, so that the product's group may append.
int MakeFolderLikeParent(const std::string& folder, struct stat& parent)
{
    if (::stat(GetParentFolder(folder).c_str(), &parent) != 0)
        return errno;
    const mode_t mode = parent.st_mode & 07777;
    if (::mkdir(folder.c_str(), mode) == 0)
    {
        // mkdir's mode is cut by the umask, so chmod sets it in full.
        if (::chmod(folder.c_str(), mode) != 0)
            return errno;
        // A writer outside the group keeps its own (a set-group-id folder gives it anyway).
        if (MayGiveGroup(parent.st_gid) &&
            ::chown(folder.c_str(), static_cast<uid_t>(-1), parent.st_gid) != 0)
            return errno;
        return 0;
    }
    // An existing folder is accepted unchanged; parent is still filled in for the file's mode and
    // group.
    return errno == EEXIST ? 0 : errno;
}

int WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes would loop for ever, so it ends with EIO.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += static_cast<size_t>(written);
    }
    return 0;
}
} // namespace

CAuditLog::CAuditLog(const std::string& filePath, const std::string& program)
    : m_path(MapPath(filePath)), m_program(program)
{
}

std::string CAuditLog::MakePrefix() const
{
    return FormatUtcTime(GetClockSeconds()) + " " + GetAccountName() + "@" + GetHostName() + " " +
           m_program + ": ";
}

int CAuditLog::Append(const std::vector<std::string>& changes) const
{
    if (changes.empty())
        return 0;
    const std::string prefix = MakePrefix();
    std::vector<std::string> lines;
    std::string text;
    for (const std::string& change : changes)
    {
        lines.push_back(prefix + change);
        text += lines.back() + "\n";
    }
    // The system log is sent even when the file fails; only the file's error is returned.
    const int error = AppendToFile(text);
    CSyslogSocket::Send(m_program, lines);
    return error;
}

int CAuditLog::AppendToFile(const std::string& text) const
{
    const std::string folder = GetParentFolder(m_path);
    struct stat dataFolder = {};
    if (int error = MakeFolderLikeParent(folder, dataFolder))
        return error;
    // The folder's read and write bits without execute bits: a 0775 folder gives a 0664 file.
    const mode_t fileMode = dataFolder.st_mode & 0666;
    // Appends of all writers go one after another, each whole.
    CFileLock lock;
    if (int error = lock.Acquire(m_path + ".lock", fileMode))
        return error;
    // O_EXCL tells whether this call made the file, so only its creator sets mode and group;
    // O_NOFOLLOW refuses a symbolic link in its place.
    CUniqueFd fd(::open(m_path.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, fileMode));
    if (fd.IsOpen())
    {
        if (::fchmod(fd.Get(), fileMode) != 0)
            return errno;
        if (MayGiveGroup(dataFolder.st_gid) &&
            ::fchown(fd.Get(), static_cast<uid_t>(-1), dataFolder.st_gid) != 0)
            return errno;
    }
    else if (errno == EEXIST)
        fd.Reset(::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.IsOpen())
        return errno;
    if (int error = WriteAll(fd.Get(), text))
        return error;
    // Synced before returning, so 0 means the lines reached the disk.
    return ::fsync(fd.Get()) == 0 ? 0 : errno;
}
