/*
 * Maps Windows-style file calls onto POSIX calls, passing every path through MapPath first. Plain
 * reading without 'b' gets a FILE built by fopencookie over a CTextReader, which buffers the
 * descriptor and turns each CR LF into LF. Other modes go to fopen with 'e' added for
 * close-on-exec. stat, access, lstat, unlink, mkdir and readdir back the attribute,
 * access-problem, size, delete, folder and listing helpers.
 */
#include "platform/FileIo.h"

#include "platform/AsciiText.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A read-only stream over a file descriptor that turns CR LF into LF, as Windows text mode.
class CTextReader
{
public:
    // Takes ownership of fd; the CUniqueFd member closes it when the reader is deleted.
    explicit CTextReader(int fd) : m_fd(fd) {}
    CTextReader(const CTextReader&) = delete;
    CTextReader& operator=(const CTextReader&) = delete;

    // Answers the count of bytes stored, 0 at end of file, or -1 only when a read fails before any
    // byte is stored. A failure after some bytes returns those bytes, and the next call reads
    // again.
    ssize_t Read(char* out, size_t size)
    {
        size_t count = 0;
        while (count < size)
        {
            // Stop at the end of what was read unless the caller has nothing yet.
            if (m_pos == m_length && count > 0)
                break;
            int c = Next();
            if (c == kError)
                return count > 0 ? static_cast<ssize_t>(count) : -1;
            if (c == kEnd)
                break;
            // Only a CR directly followed by LF collapses; a lone CR, or a CR at the very end,
            // stays. For example, "a\r\nb\r" yields "a\nb\r". Peek may refill the buffer here,
            // which is harmless because the CR has already been consumed.
            if (c == '\r' && Peek() == '\n')
                c = Next();
            out[count++] = static_cast<char>(c);
        }
        return static_cast<ssize_t>(count);
    }

    int Seek(off64_t* offset, int whence)
    {
        off64_t target = *offset;
        // Positions count raw file bytes, not converted ones: with 4096 bytes buffered and 100
        // consumed, SEEK_CUR 0 moves the descriptor back by 3996 to position 100.
        if (whence == SEEK_CUR)
        {
            // The descriptor is ahead of the reader by what is still buffered.
            target -= static_cast<off64_t>(m_length - m_pos);
        }
        off64_t result = ::lseek64(m_fd.Get(), target, whence);
        if (result < 0)
            return -1;
        // Drops the buffer, so the next Read refills it from the new position.
        m_pos = m_length = 0;
        *offset = result;
        return 0;
    }

private:
    static constexpr int kEnd = -1;
    static constexpr int kError = -2;

    // Retries reads interrupted by a signal. At end of file or on error the buffer is left empty,
    // and m_failed records which of the two happened.
    bool Fill()
    {
        for (;;)
        {
            ssize_t n = ::read(m_fd.Get(), m_buffer, sizeof m_buffer);
            if (n < 0 && errno == EINTR)
                continue;
            m_pos = 0;
            m_length = n > 0 ? static_cast<size_t>(n) : 0;
            m_failed = n < 0;
            return n > 0;
        }
    }

    int Next()
    {
        if (m_pos == m_length && !Fill())
            return m_failed ? kError : kEnd;
        // Bytes are returned as 0..255, so they can never equal the negative kEnd or kError.
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }

    // Looks at the next byte without consuming it; a failed read shows as the end here, and the
    // next Next call reads again.
    int Peek()
    {
        if (m_pos == m_length && !Fill())
            return kEnd;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }

    CUniqueFd m_fd;
    char m_buffer[4096];
    size_t m_pos = 0;
    size_t m_length = 0;
    bool m_failed = false;
};

// The cookie is the CTextReader handed to fopencookie.
ssize_t ReadText(void* cookie, char* out, size_t size)
{
    return static_cast<CTextReader*>(cookie)->Read(out, size);
}

int SeekText(void* cookie, off64_t* offset, int whence)
{
    return static_cast<CTextReader*>(cookie)->Seek(offset, whence);
}

// Called by fclose; deleting the reader closes its descriptor.
int CloseText(void* cookie)
{
    delete static_cast<CTextReader*>(cookie);
    return 0;
}

FILE* OpenTextForReading(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto reader = std::make_unique<CTextReader>(fd);
    // No write function is given because the stream is opened only for reading.
    cookie_io_functions_t functions{ReadText, nullptr, SeekText, CloseText};
    FILE* file = fopencookie(reader.get(), "r", functions);
    // On success the FILE owns the reader; if fopencookie fails, the unique_ptr deletes it and
    // closes the descriptor.
    if (file != nullptr)
        reader.release(); // CloseText deletes it
    return file;
}

} // namespace

FILE* OpenFile(LPCSTR windowsPath, LPCSTR mode)
{
    if (windowsPath == nullptr || mode == nullptr)
        return nullptr;
    std::string path = MapPath(windowsPath);
    std::string posixMode;
    // Drops 't', which POSIX fopen does not know: "rt" becomes "r" and "wt" becomes "w", while
    // "rb" stays and goes to fopen without conversion.
    for (const char* c = mode; *c != '\0'; ++c)
    {
        if (*c != 't')
            posixMode += *c;
    }
    // Without 'b' a file is read in text mode, as on Windows.
    if (posixMode == "r")
        return OpenTextForReading(path);
    // The "e" suffix opens the descriptor close-on-exec, for example "a" becomes "ae".
    return std::fopen(path.c_str(), (posixMode + "e").c_str());
}

DWORD GetFileAttributesA(LPCSTR windowsPath)
{
    struct stat info;
    if (windowsPath == nullptr || ::stat(MapPath(windowsPath).c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Only the folder and normal attributes are reported; FILE_ATTRIBUTE_READONLY never is.
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

std::string DescribeAccessProblem(LPCSTR windowsPath, bool forWriting)
{
    // A null path maps to "", whose stat fails with ENOENT.
    const std::string path = MapPath(windowsPath != nullptr ? windowsPath : "");
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    // A folder also needs search permission to be entered: checking a folder for writing asks for
    // read, write and execute.
    int mode = R_OK | (forWriting ? W_OK : 0) | (S_ISDIR(info.st_mode) ? X_OK : 0);
    return ::access(path.c_str(), mode) == 0 ? std::string() : std::strerror(errno);
}

bool GetFileSizeOf(LPCSTR windowsPath, uint64_t& size)
{
    struct stat info;
    if (windowsPath == nullptr || ::stat(MapPath(windowsPath).c_str(), &info) != 0 ||
        S_ISDIR(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

BOOL DeleteFileA(LPCSTR windowsPath)
{
    struct stat info;
    if (windowsPath == nullptr)
        return FALSE;
    std::string path = MapPath(windowsPath);
    // lstat, so a symbolic link is itself removed rather than followed; only a real folder is
    // refused.
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return FALSE;
    return ::unlink(path.c_str()) == 0 ? TRUE : FALSE;
}

BOOL CreateDirectoryA(LPCSTR windowsPath, void*)
{
    if (windowsPath == nullptr)
        return FALSE;
    // The mode 0777 is reduced by the process umask; the security argument is ignored.
    return ::mkdir(MapPath(windowsPath).c_str(), 0777) == 0 ? TRUE : FALSE;
}

std::vector<std::string> FindFileNames(LPCSTR windowsPattern)
{
    std::vector<std::string> names;
    if (windowsPattern == nullptr || *windowsPattern == '\0')
        return names;
    std::string pattern = windowsPattern;
    // Both separators count: "C:\data\*.txt" gives folder "C:\data\" and name pattern "*.txt",
    // while "*.txt" alone searches ".".
    size_t separator = pattern.find_last_of("\\/");
    std::string folder = separator == std::string::npos ? "." : pattern.substr(0, separator + 1);
    std::string namePattern =
        separator == std::string::npos ? pattern : pattern.substr(separator + 1);
    // closedir runs when dir goes, on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(MapPath(folder).c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get()))
    {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && MatchesWildcard(namePattern, name))
            names.push_back(name);
    }
    return names;
}
