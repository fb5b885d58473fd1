#include "platform/Profile.h"

#include "platform/FileLock.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"
#include "platform/ProfileText.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace
{

// Readable for all, so that everybody who may write a profile may also take its lock.
constexpr mode_t kLockFileMode = 0644;

// Reads the file, making an empty one (with the usual permissions) when it is missing, so that
// its mode survives the atomic replacement.
bool ReadOrCreate(const std::string& path, std::string& content)
{
    int error = ReadFileBytes(path, content);
    if (error != ENOENT)
        return error == 0;
    CUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    return fd.IsOpen();
}

// Copies a double-NUL-ended list the Win32 way: cut lists end with two NULs and give size - 2.
DWORD CopyList(const std::string& list, LPSTR out, DWORD size)
{
    if (size < 2)
    {
        if (size == 1)
            out[0] = '\0';
        return 0;
    }
    if (list.size() + 1 <= size)
    {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    std::memcpy(out, list.data(), size - 2);
    out[size - 2] = out[size - 1] = '\0';
    return size - 2;
}

} // namespace

// The same protocol as the registry hives, which the engine follows too when it writes the
// control file: lock "<file>.lock", read the file inside the lock, replace it atomically.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR windowsPath)
{
    if (section == nullptr || windowsPath == nullptr)
        return FALSE;
    std::string path = MapPath(windowsPath);
    CFileLock lock;
    if (lock.Acquire(path + ".lock", kLockFileMode) != 0)
        return FALSE;
    std::string content;
    if (!ReadOrCreate(path, content))
        return FALSE;
    CProfileText text(std::move(content));
    if (key == nullptr || value == nullptr)
        text.Remove(section, key);
    else
        text.SetValue(section, key, value);
    return ReplaceFileThroughSpare(path, text.GetContent(), 0644) == 0 ? TRUE : FALSE;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR out,
                               DWORD size, LPCSTR windowsPath)
{
    if (out == nullptr || size == 0)
        return 0;
    std::string content;
    if (windowsPath != nullptr)
        ReadFileBytes(MapPath(windowsPath), content);
    CProfileText text(std::move(content));
    if (section == nullptr || key == nullptr)
        return CopyList(text.ListNames(section), out, size);
    std::string value;
    if (!text.GetValue(section, key, value))
        value = defaultText != nullptr ? defaultText : "";
    size_t length = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<DWORD>(length);
}
