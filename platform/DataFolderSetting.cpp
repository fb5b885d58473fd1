#include "platform/DataFolderSetting.h"

#include "platform/AsciiText.h"
#include "platform/ProductKeys.h"
#include "platform/RegKey.h"

namespace
{
// Like the program: a value that does not fit 510 characters reads as missing.
constexpr DWORD KV_VALUE_BUFFER = 511;

std::string ReadDataFolderValue(HKEY root)
{
    CRegKey key;
    if (key.Open(root, kProductKey, KEY_READ) != ERROR_SUCCESS)
        return "";
    char buffer[KV_VALUE_BUFFER] = {};
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    const LONG result = key.Query("ProgDataFolder", &type, buffer, &size);
    // Both text types hold the folder; the expandable one is taken as it stands.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return "";
    buffer[KV_VALUE_BUFFER - 1] = '\0';
    return buffer;
}

} // namespace

std::string ReadDataFolderSetting()
{
    std::string raw = ReadDataFolderValue(HKEY_CURRENT_USER);
    if (raw.empty())
        raw = ReadDataFolderValue(HKEY_LOCAL_MACHINE);
    return WithTrailingBackslash(TrimSpace(raw));
}

std::string WithTrailingBackslash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '\\')
        return folder;
    return folder + "\\";
}
