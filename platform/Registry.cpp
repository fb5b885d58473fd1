#include "platform/Registry.h"

#include "platform/FileLock.h"
#include "platform/Paths.h"
#include "platform/PosixFiles.h"
#include "platform/RegHive.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>

// An open key: its hive, its path below the root and the rights it was opened with.
struct VhRegKey
{
    int hive;
    std::string path;
    REGSAM sam;
};

namespace
{

enum Hive
{
    kClassesRoot,
    kCurrentUser,
    kLocalMachine,
    kHiveCount
};

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x0020 /* create link */ |
                                0x00010000 /* delete */ | 0x000C0000 /* write DAC, owner */;

const char* const kRootNames[kHiveCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                            "HKEY_LOCAL_MACHINE"};
const char* const kFileNames[kHiveCount] = {"HKCR.reg", "HKCU.reg", "HKLM.reg"};

std::mutex g_handlesLock;
std::map<HKEY, std::unique_ptr<VhRegKey>> g_handles;

bool IsUserHive(int hive)
{
    return hive == kCurrentUser;
}

std::string GetHiveFolder(int hive)
{
    return IsUserHive(hive) ? GetUserRoot() : GetSystemRoot();
}

std::string GetHivePath(int hive)
{
    return GetHiveFolder(hive) + "/" + kFileNames[hive];
}

// The user's hive is private to the user; the machine hives are readable by all.
mode_t GetHiveMode(int hive)
{
    return IsUserHive(hive) ? 0600 : 0644;
}

LONG ErrnoToError(int error)
{
    switch (error)
    {
    case 0:
        return ERROR_SUCCESS;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// True for the predefined root keys, with their hive.
bool IsRootKey(HKEY key, int& hive)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(key);
    if (value < 0x80000000u || value >= 0x80000000u + kHiveCount)
        return false;
    hive = static_cast<int>(value - 0x80000000u);
    return true;
}

// Finds the hive and the full key path of a root or open key joined with a subkey.
LONG ResolveKey(HKEY key, LPCSTR subKey, int& hive, std::string& path, REGSAM& sam)
{
    if (IsRootKey(key, hive))
    {
        path.clear();
        sam = KEY_ALL_ACCESS;
    }
    else
    {
        std::lock_guard<std::mutex> guard(g_handlesLock);
        if (g_handles.count(key) == 0)
            return ERROR_INVALID_HANDLE;
        hive = key->hive;
        path = key->path;
        sam = key->sam;
    }
    std::string below = CRegHive::NormalizePath(subKey != nullptr ? subKey : "");
    if (!below.empty())
        path = path.empty() ? below : path + "\\" + below;
    return ERROR_SUCCESS;
}

// The last hive read or written per root, with the identity of its file: reads of an unchanged
// file (hives are only ever replaced, never changed in place) skip parsing, and a file that
// failed to parse is parsed again only once it changed.
struct VhHiveCache
{
    std::string path;
    struct stat identity;
    std::shared_ptr<CRegHive> content; // null when the file failed to parse
    std::string failure;               // "<path>: line <N>: <reason>" then
    unsigned long failureOrder = 0;    // which failure came last
};

std::mutex g_cacheLock;
VhHiveCache g_cache[kHiveCount];
unsigned long g_failureCount = 0;

bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// True when the file was read before: content is then what it held, null when it failed.
bool FindCached(int hive, const std::string& path, const struct stat& identity,
                std::shared_ptr<CRegHive>& content)
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    const VhHiveCache& cache = g_cache[hive];
    if ((!cache.content && cache.failure.empty()) || cache.path != path ||
        !IsSameFile(cache.identity, identity))
        return false;
    content = cache.content;
    return true;
}

void Remember(int hive, const std::string& path, const struct stat& identity,
              std::shared_ptr<CRegHive> content)
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    g_cache[hive] = VhHiveCache{path, identity, std::move(content), {}, 0};
}

void RememberFailure(int hive, const std::string& path, const struct stat& identity,
                     const VhHiveParseFailure& failure)
{
    std::string text = path + ": line " + std::to_string(failure.line) + ": " + failure.reason;
    std::lock_guard<std::mutex> guard(g_cacheLock);
    g_cache[hive] = VhHiveCache{path, identity, nullptr, std::move(text), ++g_failureCount};
}

void Forget(int hive)
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    g_cache[hive] = VhHiveCache{};
}

// A missing hive file is an empty hive; a hive that cannot be parsed is reported damaged.
LONG LoadHive(int hive, std::shared_ptr<CRegHive>& content)
{
    std::string path = GetHivePath(hive);
    struct stat identity;
    if (::stat(path.c_str(), &identity) == 0 && FindCached(hive, path, identity, content))
        return content ? ERROR_SUCCESS : ERROR_BADDB;
    std::string bytes;
    int error = ReadFileBytes(path, bytes, &identity);
    content = std::make_shared<CRegHive>(kRootNames[hive]);
    if (error == ENOENT)
    {
        Forget(hive);
        return ERROR_SUCCESS;
    }
    if (error != 0)
        return ErrnoToError(error);
    VhHiveParseFailure failure;
    if (!content->Parse(bytes, failure))
    {
        content.reset();
        RememberFailure(hive, path, identity, failure);
        return ERROR_BADDB;
    }
    Remember(hive, path, identity, content);
    return ERROR_SUCCESS;
}

// The hive's content for reading only.
LONG ReadHive(int hive, std::shared_ptr<const CRegHive>& content)
{
    std::shared_ptr<CRegHive> loaded;
    LONG error = LoadHive(hive, loaded);
    content = std::move(loaded);
    return error;
}

// The hive's content for a change. It leaves the cache, so that it is copied only when a reader
// still holds it.
LONG TakeHive(int hive, CRegHive& content)
{
    std::shared_ptr<CRegHive> loaded;
    if (LONG error = LoadHive(hive, loaded))
        return error;
    Forget(hive);
    if (loaded.use_count() == 1)
        content = std::move(*loaded);
    else
        content = *loaded;
    return ERROR_SUCCESS;
}

// Remembers what was just written, unless the file was replaced by someone else meanwhile.
void RememberWritten(int hive, const std::string& path, const struct stat& written,
                     CRegHive&& content)
{
    struct stat identity;
    if (::stat(path.c_str(), &identity) == 0 && identity.st_ino == written.st_ino &&
        identity.st_dev == written.st_dev)
        Remember(hive, path, identity, std::make_shared<CRegHive>(std::move(content)));
}

LONG CheckMayWrite(int hive)
{
    return MayReplaceFile(GetHivePath(hive)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Runs a change on the hive under its lock file, reading the file inside the lock so that
// concurrent writers lose nothing; the file is replaced atomically, and only when the change
// reports that it changed something.
LONG ModifyHive(int hive, const std::function<LONG(CRegHive&, bool&)>& change)
{
    if (LONG error = CheckMayWrite(hive))
        return error;
    std::string path = GetHivePath(hive);
    if (int error = MakeFolders(GetHiveFolder(hive), IsUserHive(hive) ? 0700 : 0755))
        return ErrnoToError(error);
    CFileLock lock;
    if (int error = lock.Acquire(path + ".lock", GetHiveMode(hive)))
        return ErrnoToError(error);
    CRegHive content(kRootNames[hive]);
    if (LONG error = TakeHive(hive, content))
        return error;
    bool changed = false;
    if (LONG error = change(content, changed))
        return error;
    if (!changed)
        return ERROR_SUCCESS;
    struct stat written;
    if (int error = ReplaceFileAtomically(path, content.Format(), GetHiveMode(hive), &written))
        return ErrnoToError(error);
    RememberWritten(hive, path, written, std::move(content));
    return ERROR_SUCCESS;
}

HKEY NewHandle(int hive, const std::string& path, REGSAM sam)
{
    auto handle = std::make_unique<VhRegKey>(VhRegKey{hive, path, sam});
    HKEY key = handle.get();
    std::lock_guard<std::mutex> guard(g_handlesLock);
    g_handles.emplace(key, std::move(handle));
    return key;
}

bool WantsWrite(REGSAM sam)
{
    return (sam & kWriteRights) != 0;
}

// Converts the caller's bytes into a stored value; texts end at their first NUL.
LONG MakeValue(LPCSTR name, DWORD type, const BYTE* data, DWORD size, VhRegValue& value)
{
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4)
        return ERROR_INVALID_PARAMETER;
    value.name = name != nullptr ? name : "";
    value.type = type;
    value.data.assign(reinterpret_cast<const char*>(data), size);
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        value.data = value.data.substr(0, value.data.find('\0'));
    return ERROR_SUCCESS;
}

// The bytes that a query hands out: texts with their ending NUL.
std::string GetValueBytes(const VhRegValue& value)
{
    if (value.type == REG_SZ || value.type == REG_EXPAND_SZ)
        return value.data + '\0';
    return value.data;
}

// The hive and key path that a root and a subkey name, with the hive's current content.
LONG LoadKeyHive(HKEY root, LPCSTR subKey, int& hive, std::string& path,
                 std::shared_ptr<const CRegHive>& content)
{
    REGSAM parentSam;
    if (LONG error = ResolveKey(root, subKey, hive, path, parentSam))
        return error;
    return ReadHive(hive, content);
}

} // namespace

LONG RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM sam, HKEY* result)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int hive;
    std::string path;
    std::shared_ptr<const CRegHive> content;
    if (LONG error = LoadKeyHive(root, subKey, hive, path, content))
        return error;
    if (!content->HasKey(path))
        return ERROR_FILE_NOT_FOUND;
    if (WantsWrite(sam))
    {
        if (LONG error = CheckMayWrite(hive))
            return error;
    }
    *result = NewHandle(hive, path, sam);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM sam, void*, HKEY* result,
                     DWORD* disposition)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int hive;
    std::string path;
    std::shared_ptr<const CRegHive> content;
    if (LONG error = LoadKeyHive(root, subKey, hive, path, content))
        return error;
    bool created = false;
    LONG error = ERROR_SUCCESS;
    if (!content->HasKey(path))
    {
        error = ModifyHive(hive,
                           [&](CRegHive& hiveContent, bool& changed)
                           {
                               created = changed = hiveContent.CreateKey(path);
                               return ERROR_SUCCESS;
                           });
    }
    else if (WantsWrite(sam))
        error = CheckMayWrite(hive);
    if (error != ERROR_SUCCESS)
        return error;
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(hive, path, sam);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (data != nullptr && size == nullptr)
        return ERROR_INVALID_PARAMETER;
    int hive;
    std::string path;
    REGSAM sam;
    if (LONG error = ResolveKey(key, nullptr, hive, path, sam))
        return error;
    if ((sam & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    std::shared_ptr<const CRegHive> content;
    if (LONG error = ReadHive(hive, content))
        return error;
    if (!content->HasKey(path))
        return ERROR_KEY_DELETED;
    const VhRegValue* value = content->FindValue(path, name != nullptr ? name : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    std::string bytes = GetValueBytes(*value);
    if (type != nullptr)
        *type = value->type;
    if (size == nullptr)
        return ERROR_SUCCESS;
    DWORD available = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (available < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    int hive;
    std::string path;
    REGSAM sam;
    if (LONG error = ResolveKey(key, nullptr, hive, path, sam))
        return error;
    if ((sam & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    VhRegValue value;
    if (LONG error = MakeValue(name, type, data, size, value))
        return error;
    // A value that the hive holds already is not written again: no lock, no new file. The hive
    // is still one that this user may write, as for any write.
    if (LONG error = CheckMayWrite(hive))
        return error;
    std::shared_ptr<const CRegHive> current;
    if (ReadHive(hive, current) == ERROR_SUCCESS && current->HasKey(path) &&
        current->HoldsValue(path, value))
        return ERROR_SUCCESS;
    return ModifyHive(hive,
                      [&](CRegHive& content, bool& changed)
                      {
                          if (!content.HasKey(path))
                              return ERROR_KEY_DELETED;
                          changed = content.SetValue(path, value);
                          return ERROR_SUCCESS;
                      });
}

LONG RegDeleteValueA(HKEY key, LPCSTR name)
{
    int hive;
    std::string path;
    REGSAM sam;
    if (LONG error = ResolveKey(key, nullptr, hive, path, sam))
        return error;
    if ((sam & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    return ModifyHive(hive,
                      [&](CRegHive& content, bool& changed)
                      {
                          changed = content.DeleteValue(path, name != nullptr ? name : "");
                          return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
                      });
}

LONG RegCloseKey(HKEY key)
{
    int hive = 0;
    if (IsRootKey(key, hive))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(g_handlesLock);
    return g_handles.erase(key) == 0 ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
}

std::string GetHiveFile(HKEY root)
{
    int hive = 0;
    return IsRootKey(root, hive) ? GetHivePath(hive) : std::string();
}

std::string GetHiveParseError()
{
    std::lock_guard<std::mutex> guard(g_cacheLock);
    const VhHiveCache* latest = nullptr;
    for (const VhHiveCache& cache : g_cache)
    {
        if (!cache.failure.empty() &&
            (latest == nullptr || cache.failureOrder > latest->failureOrder))
            latest = &cache;
    }
    return latest != nullptr ? latest->failure : std::string();
}
