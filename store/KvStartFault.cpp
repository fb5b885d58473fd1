/*
 * Turns the code of a failed start into a line naming what is at fault. For a missing data folder,
 * it gives the hive parse error or the two registry hives lacking the setting. For an unregistered
 * component, it gives the class registration or the library it names. For any other code, it gives
 * the first of the data folder, store folder and store that this account cannot use, or "" when
 * all pass. The problem texts come from DescribeAccessProblem.
 */
#include "store/KvStartFault.h"

#include "common/ProductLocations.h"
#include "common/VhcString.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/ProductKeys.h"
#include "platform/RegKey.h"
#include "store/KvCfg.h"

namespace
{
std::string HiveWithState(HKEY root)
{
    const std::string file = GetHiveFile(root);
    const std::string problem = DescribeAccessProblem(file.c_str(), false);
    // An empty problem leaves the bare hive file; otherwise the problem follows it in parentheses.
    return problem.empty() ? file : file + " (" + problem + ")";
}

std::string DescribeMissingDataFolder()
{
    const std::string parseError = GetHiveParseError();
    // A hive that could not be parsed is reported on its own, instead of the two-hive message.
    if (!parseError.empty())
        return parseError;
    return "no data folder: \"ProgDataFolder\" is set neither in " +
           HiveWithState(HKEY_CURRENT_USER) + " nor in " + HiveWithState(HKEY_LOCAL_MACHINE);
}

// The library that the class registration names, "" when none.
std::string ReadComponentLibrary()
{
    CRegKey key;
    if (key.Open(HKEY_CLASSES_ROOT, kComponentServerKey, KEY_READ) != ERROR_SUCCESS)
        return std::string();
    // One byte is kept back from the zeroed buffer, so the text stays terminated even when the
    // stored value is not.
    char path[1024] = {};
    DWORD size = sizeof(path) - 1;
    DWORD type = 0;
    // Any value type other than REG_SZ, REG_EXPAND_SZ included, counts as no library.
    if (key.Query(nullptr, &type, path, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::string();
    return path;
}

std::string DescribeUnregisteredComponent()
{
    const std::string library = ReadComponentLibrary();
    if (library.empty())
        return HiveWithState(HKEY_CLASSES_ROOT) + ": HKEY_CLASSES_ROOT\\" + kComponentServerKey +
               " does not name the configuration component";
    const std::string problem = DescribeAccessProblem(library.c_str(), false);
    return MapPath(library) + ": " +
           (problem.empty() ? "the configuration component does not load" : problem);
}

// The first of the data folder, its store folder and the store that this account cannot use.
std::string DescribeUnusableStore()
{
    CVhcString dataFolder;
    GetDataFolder(dataFolder);
    if (dataFolder.IsEmpty())
        return std::string();
    const std::string folder = dataFolder.EnsureTrailingBackslash().GetText();
    // A store on a database server is named by the connection file, which is only read.
    const std::string connection = folder + kStoreConnectionRelativePath;
    // The store counts as on a server exactly when the connection file exists.
    const bool onServer = GetFileAttributesA(connection.c_str()) != INVALID_FILE_ATTRIBUTES;
    const std::string store = onServer ? connection : folder + kStoreRelativePath;
    const std::string storeFolder = store.substr(0, store.rfind('\\'));
    for (const std::string& path : {folder, storeFolder, store})
    {
        // Only the connection file is checked for reading; the folders and a local store must be
        // writable.
        const bool forWriting = !onServer || path != store;
        const std::string problem = DescribeAccessProblem(path.c_str(), forWriting);
        if (!problem.empty())
            return MapPath(path) + ": " + problem;
    }
    return std::string();
}
} // namespace

std::string DescribeStartFault(LONG code)
{
    if (code == KV_CODE_NO_DATA_FOLDER)
        return DescribeMissingDataFolder();
    if (code == KV_CODE_NOT_REGISTERED)
        return DescribeUnregisteredComponent();
    return DescribeUnusableStore();
}
