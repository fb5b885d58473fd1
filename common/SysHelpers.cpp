/*
 * Thin wrappers over the registry, profile files, the file system, process snapshots and a
 * linear-congruential random generator, answering with plain ints or a CVhcString. All registry
 * calls go through OpenKey, so each read and write first tries the 64-bit view and retries without
 * a view only on access denied. Writes go into existing keys only, which is why EnsureRegKey must
 * run first when a key may be missing. The file helpers share the pattern splitting of
 * GetPatternFolder and JoinFolder, and the process helpers share one snapshot scan. The random
 * functions share one global state, which SeedRandom or Randomize resets.
 */
#include "common/SysHelpers.h"

#include "platform/AsciiText.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/RegKey.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Room for 511 text bytes plus the NUL that RegReadText keeps at the end.
constexpr DWORD kTextBufferSize = 512;

// An open registry key, closed when leaving the scope.
// Opens in the 64-bit view, and once more without a view when access is denied.
bool OpenKey(CRegKey& key, HKEY root, const char* keyPath, REGSAM sam)
{
    LONG error = key.Open(root, keyPath, sam);
    // Only an access-denied answer earns the retry; a missing key fails at once.
    if (error == ERROR_ACCESS_DENIED)
        error = key.OpenWithoutView(root, keyPath, sam);
    return error == ERROR_SUCCESS;
}

bool CreateKey(HKEY root, const char* keyPath, REGSAM sam)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Creates the key, or opens it when it already exists; the handle is closed at once because
    // callers only need the key to exist afterwards.
    LONG error = RegCreateKeyExA(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr,
                                 &key, &disposition);
    if (error != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

int SetValue(HKEY root, const char* keyPath, const char* valueName, DWORD type, const void* data,
             DWORD size)
{
    CRegKey key;
    // Opens with KEY_SET_VALUE only and never creates the key, so a missing key gives -1.
    if (!OpenKey(key, root, keyPath, KEY_SET_VALUE))
        return -1;
    LONG error =
        RegSetValueExA(key.Get(), valueName, 0, type, static_cast<const BYTE*>(data), size);
    return error == ERROR_SUCCESS ? 0 : -1;
}

// The folder part of a path pattern: the text before its last separator, "" when it has none.
std::string GetPatternFolder(const std::string& pattern)
{
    // Example: "C:\logs\*.res" gives "C:\logs", and "*.res" gives "", so that JoinFolder returns
    // the bare name.
    size_t separator = pattern.find_last_of("\\/");
    return separator == std::string::npos ? "" : pattern.substr(0, separator);
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

bool HasWildcard(const char* path)
{
    return std::strpbrk(path, "*?") != nullptr;
}

bool IsFileNotFolder(const std::string& path)
{
    // INVALID_FILE_ATTRIBUTES covers a missing path; a folder counts as absent.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The ids of the running processes with this executable file name, each once.
std::vector<DWORD> FindProcesses(const char* exeName)
{
    std::vector<DWORD> ids;
    std::vector<VhProcessEntry> processes;
    // A null or empty name, or a failed snapshot, gives no ids.
    if (exeName == nullptr || *exeName == '\0' || !GetProcessSnapshot(processes))
        return ids;
    for (const VhProcessEntry& process : processes)
    {
        // The linear find keeps each id once, even when the snapshot lists it twice.
        if (EqualsIgnoreCase(process.exeName, exeName) &&
            std::find(ids.begin(), ids.end(), process.pid) == ids.end())
            ids.push_back(process.pid);
    }
    return ids;
}

// Shared by every caller without a lock; it stays 1 until it is seeded.
DWORD g_randomState = 1;

} // namespace

int EnsureRegKey(HKEY root, const char* keyPath)
{
    CRegKey key;
    // An existing key is enough; the creates run only when the key cannot be opened for reading.
    if (OpenKey(key, root, keyPath, KEY_READ))
        return 1;
    if (CreateKey(root, keyPath, KEY_ALL_ACCESS | KEY_WOW64_64KEY) ||
        CreateKey(root, keyPath, KEY_ALL_ACCESS))
        return 1;
    // When both creates fail, a plain read-only open still reports an existing key as present.
    HKEY plain = nullptr;
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &plain) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(plain);
    return 1;
}

CVhcString& RegReadText(HKEY root, const char* keyPath, const char* valueName,
                        const char* defaultText, CVhcString& result)
{
    char buffer[kTextBufferSize] = {};
    DWORD size = kTextBufferSize - 1; // the last byte stays NUL
    CRegKey key;
    // A value longer than 511 bytes makes the query fail with ERROR_MORE_DATA, so the default is
    // returned rather than cut text.
    if (OpenKey(key, root, keyPath, KEY_READ) &&
        RegQueryValueExA(key.Get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                         &size) == ERROR_SUCCESS)
        return result.Assign(buffer);
    return result.Assign(defaultText != nullptr ? defaultText : "");
}

int RegWriteText(HKEY root, const char* keyPath, const char* valueName, const char* text)
{
    // A null text is written as the empty text; the size counts the terminating NUL that REG_SZ
    // needs.
    const char* value = text != nullptr ? text : "";
    return SetValue(root, keyPath, valueName, REG_SZ, value,
                    static_cast<DWORD>(std::strlen(value) + 1));
}

LONG RegReadNumber(HKEY root, const char* keyPath, const char* valueName, LONG defaultNumber)
{
    LONG number = defaultNumber;
    DWORD size = sizeof number;
    CRegKey key;
    if (!OpenKey(key, root, keyPath, KEY_READ))
        return defaultNumber;
    LONG error = RegQueryValueExA(key.Get(), valueName, nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&number), &size);
    // Only a value of exactly 4 bytes is a number; anything else reads as the default.
    return error == ERROR_SUCCESS && size == sizeof number ? number : defaultNumber;
}

int RegWriteNumber(HKEY root, const char* keyPath, const char* valueName, LONG number)
{
    return SetValue(root, keyPath, valueName, REG_DWORD, &number, sizeof number);
}

int WriteProfileNumber(const char* section, const char* key, int number, const char* filePath)
{
    CVhcString text;
    text.Format("%d", number);
    // WritePrivateProfileStringA returns nonzero on success; any failure gives 0.
    return WritePrivateProfileStringA(section, key, text, filePath) ? 1 : 0;
}

int FileExists(const char* path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    // Without wildcards the path is tested directly.
    if (!HasWildcard(path))
        return IsFileNotFolder(path) ? 1 : 0;
    // A search answers with its first match, in name order.
    std::vector<std::string> names = FindFileNames(path);
    if (names.empty())
        return 0;
    // Only the first name in sorted order is checked, after joining it with the pattern's folder.
    std::sort(names.begin(), names.end());
    return IsFileNotFolder(JoinFolder(GetPatternFolder(path), names.front())) ? 1 : 0;
}

int GetFileSize32(const char* path, DWORD& size)
{
    uint64_t fullSize = 0;
    if (path == nullptr || !GetFileSizeOf(path, fullSize))
        return -1;
    // Only the low 32 bits of the size are kept.
    size = static_cast<DWORD>(fullSize);
    return 0;
}

int ReadTextFile(const char* path, CVhcString& result)
{
    // Cleared first, so every failure leaves "".
    result.Assign("");
    DWORD size = 0;
    if (!FileExists(path) || GetFileSize32(path, size) != 0)
        return -1;
    FILE* file = OpenFile(path, "rb");
    if (file == nullptr)
        return -1;
    // One extra zero byte terminates the text even when the whole file is read.
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    size_t read = std::fread(buffer.data(), 1, size, file);
    std::fclose(file);
    // CR LF pairs become LF, as a text-mode read gives them.
    size_t kept = 0;
    // Example: "a\r\nb\r" becomes "a\nb\r"; a CR that is not followed by LF stays.
    for (size_t i = 0; i < read; ++i)
    {
        if (!(buffer[i] == '\r' && i + 1 < read && buffer[i + 1] == '\n'))
            buffer[kept++] = buffer[i];
    }
    buffer[kept] = '\0';
    // Assign stops at the first NUL, so text after an embedded zero byte is dropped.
    result.Assign(buffer.data());
    return 0;
}

void DeleteFiles(const char* pattern)
{
    if (pattern == nullptr || *pattern == '\0')
        return;
    std::string folder = GetPatternFolder(pattern);
    // Each match is deleted by its folder-qualified name; a failed DeleteFileA is ignored and the
    // loop goes on.
    for (const std::string& name : FindFileNames(pattern))
        DeleteFileA(JoinFolder(folder, name).c_str());
}

CVhcString& GetProgramFileName(CVhcString& result)
{
    // The program file stays the one it started as: read once per run.
    static const std::string name = []
    {
        const std::string path = GetOwnProgramPath();
        const size_t separator = path.find_last_of("\\/");
        // npos means the path has no folder, and the whole path is kept.
        return path.substr(separator == std::string::npos ? 0 : separator + 1);
    }();
    return result.Assign(name.c_str());
}

int IsUncPath(const char* path)
{
    if (path == nullptr)
        return 0;
    std::string text = path;
    // Needs at least five characters and a leading double backslash.
    if (text.size() < 5 || text.compare(0, 2, "\\\\") != 0)
        return 0;
    // A second double backslash from index 1 on rejects the path; this includes a third leading
    // backslash.
    if (text.find("\\\\", 1) != std::string::npos)
        return 0;
    // A separator must follow the server name: "\\srv\share" gives 1, "\\srv" gives 0.
    return text.find('\\', 3) != std::string::npos ? 1 : 0;
}

CVhcString& GetUncServer(const char* path, CVhcString& result)
{
    result.Assign("");
    if (path == nullptr || std::strncmp(path, "\\\\", 2) != 0)
        return result;
    std::string rest = path + 2;
    // Keeps the text up to the next backslash, or all of it, so "\\srv\share" and "\\srv" both
    // give "srv".
    result.Assign(rest.substr(0, rest.find('\\')).c_str());
    return result.Trim();
}

int IsProcessRunning(const char* exeName)
{
    return FindProcesses(exeName).empty() ? 0 : 1;
}

void KillProcesses(const char* exeName)
{
    // Each matching id from a single snapshot is terminated in turn.
    for (DWORD pid : FindProcesses(exeName))
        TerminateProcessById(pid);
}

int64_t GetTimeNow()
{
    return GetClockSeconds();
}

void SeedRandom(DWORD seed)
{
    g_randomState = seed;
}

int NextRandom()
{
    // Unsigned DWORD arithmetic wraps modulo 2^32, so the update never overflows.
    g_randomState = g_randomState * 214013u + 2531011u;
    // Bits 16 to 30 of the state give the result, always 0 to 32767.
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

void Randomize()
{
    SeedRandom(GetTickCount());
}

int RandomNumber(int minimum, int maximum)
{
    // 64-bit product: the same result as 32 bits wherever that does not overflow.
    int64_t span = static_cast<int64_t>(maximum) - minimum + 1;
    // Example: 1 to 6 gives span 6; a draw of 16384 yields 1 + 16384*6/32768 = 4, and the top draw
    // 32767 yields 6.
    return minimum + static_cast<int>(NextRandom() * span / 32768);
}

void FreeWideText(BSTR& text)
{
    if (text == nullptr)
        return;
    SysFreeString(text);
    // Cleared, so a second call on the same holder does nothing.
    text = nullptr;
}
