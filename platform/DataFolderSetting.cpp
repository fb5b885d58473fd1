#include "platform/DataFolderSetting.h"

#include "platform/ProductKeys.h"
#include "platform/Registry.h"

namespace
{
// Like the program: a value that does not fit 510 characters reads as missing.
constexpr DWORD KV_VALUE_BUFFER = 511;

std::string ReadDataFolderValue(HKEY root)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kProductKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return "";
    char buffer[KV_VALUE_BUFFER] = {};
    DWORD size = sizeof(buffer);
    DWORD type = REG_NONE;
    LONG result = RegQueryValueExA(key, "ProgDataFolder", nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // Both text types hold the folder; the expandable one is taken as it stands.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return "";
    buffer[KV_VALUE_BUFFER - 1] = '\0';
    return buffer;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

std::string ReadDataFolderSetting()
{
    std::string raw = ReadDataFolderValue(HKEY_CURRENT_USER);
    if (raw.empty())
        raw = ReadDataFolderValue(HKEY_LOCAL_MACHINE);
    return WithTrailingBackslash(Trim(raw));
}

std::string WithTrailingBackslash(const std::string& folder)
{
    if (folder.empty() || folder.back() == '\\')
        return folder;
    return folder + "\\";
}
