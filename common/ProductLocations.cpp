/*
 * Resolves the product's locations. The program folder comes from the machine-wide ProgFilesFolder
 * value, and the data folder from the shared data folder setting. The server name comes from a UNC
 * data folder or from the computer name, and the help file path lies under the program folder. The
 * engine counts as remote when the data folder is a UNC path.
 */
#include "common/ProductLocations.h"

#include "common/SysHelpers.h"
#include "platform/DataFolderSetting.h"
#include "platform/Process.h"

namespace
{

// Passed as the buffer length and updated in place by GetComputerNameA.
constexpr DWORD kComputerNameSize = 2048;

} // namespace

CVhcString& GetProgramFolder(CVhcString& result)
{
    EnsureRegKey(HKEY_LOCAL_MACHINE, kProductKey);
    // The value is trimmed and given a trailing backslash, then written back, so the stored
    // setting ends up normalized. An empty value is written back as empty.
    RegReadText(HKEY_LOCAL_MACHINE, kProductKey, "ProgFilesFolder", "", result).Trim();
    if (!result.IsEmpty())
        result.EnsureTrailingBackslash().Trim();
    RegWriteText(HKEY_LOCAL_MACHINE, kProductKey, "ProgFilesFolder", result);
    return result;
}

CVhcString& GetDataFolder(CVhcString& result)
{
    EnsureRegKey(HKEY_CURRENT_USER, kProductKey);
    // The component reads the same setting the same way: both must open one data folder.
    return result.Assign(ReadDataFolderSetting().c_str());
}

CVhcString& GetServerName(const char* dataFolder, CVhcString& result)
{
    if (IsUncPath(dataFolder))
        return GetUncServer(dataFolder, result);
    char name[kComputerNameSize] = {};
    DWORD size = kComputerNameSize;
    // On failure the name is cleared so the localhost fallback applies.
    if (!GetComputerNameA(name, &size))
        name[0] = '\0';
    result.Assign(name).Trim();
    if (result.IsEmpty())
        result.Assign("localhost");
    return result;
}

CVhcString& GetHelpPath(const char* anchor, CVhcString& result)
{
    GetProgramFolder(result).EnsureTrailingBackslash();
    result.Append("Help").EnsureTrailingBackslash();
    // A null anchor adds nothing, which leaves the bare manual path.
    return result.Append("manual.htm").Append(anchor != nullptr ? anchor : "");
}

int IsEngineRemote()
{
    CVhcString dataFolder;
    return IsUncPath(GetDataFolder(dataFolder));
}
