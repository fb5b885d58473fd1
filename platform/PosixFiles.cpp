#include "platform/PosixFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Closes a descriptor when leaving the scope.
class CFdHolder
{
public:
    explicit CFdHolder(int fd) : m_fd(fd) {}
    ~CFdHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFdHolder(const CFdHolder&) = delete;
    CFdHolder& operator=(const CFdHolder&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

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

int WriteAndRename(int fd, const std::string& temporary, const std::string& path,
                   const std::string& content, mode_t mode, struct stat* written)
{
    if (::fchmod(fd, mode) != 0)
        return errno;
    if (int error = WriteAll(fd, content))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    if (written != nullptr && ::fstat(fd, written) != 0)
        return errno;
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return errno;
    return 0;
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
    CFdHolder fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    if (read != nullptr && ::fstat(fd.Get(), read) != 0)
        return errno;
    char buffer[65536];
    for (;;)
    {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        content.append(buffer, static_cast<size_t>(n));
    }
}

int ReplaceFileAtomically(const std::string& path, const std::string& content, mode_t modeForNew,
                          struct stat* written)
{
    mode_t mode = modeForNew;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    std::string temporary = path + ".XXXXXX";
    CFdHolder fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    int error = WriteAndRename(fd.Get(), temporary, path, content, mode, written);
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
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
    if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0)
        return true;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}
