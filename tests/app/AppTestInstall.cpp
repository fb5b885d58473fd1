/*
 * Builds a test installation on top of the store fixture. The constructor makes the program folder
 * and records it as the machine's "ProgFilesFolder". It then links the built security library into
 * that folder. The other methods change that link, slot 9 or the user's "ClientRID", or read slots
 * back through the kvcfg tool.
 */
#include "tests/app/AppTestInstall.h"

#include "platform/Registry.h"
#include "store/Scramble.h"

#include <filesystem>

namespace
{
constexpr const char* PRODUCT_KEY = "Software\\Varnholt\\Kestravue";

bool WriteValue(HKEY root, const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // Creates the product key if it is absent and opens it for writing; if that fails, false is
    // returned before anything is written.
    if (RegCreateKeyExA(root, PRODUCT_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
} // namespace

CAppTestInstall::CAppTestInstall() : m_ProgramFolder(GetRoots().GetSystemRoot() + "/Kestravue")
{
    std::filesystem::create_directories(m_ProgramFolder + "/Program");
    // The size also counts the terminating NUL, so the stored REG_SZ text ends in one.
    WriteValue(HKEY_LOCAL_MACHINE, "ProgFilesFolder", REG_SZ, m_ProgramFolder.c_str(),
               static_cast<DWORD>(m_ProgramFolder.size() + 1));
    InstallSecurityLibrary();
}

bool CAppTestInstall::InstallSecurityLibrary(const std::string& builtName) const
{
    std::error_code error;
    // The old link is removed first because create_symlink fails when its target path already
    // exists; a missing file here sets no error, so the result reflects only the link.
    std::filesystem::remove(GetSecurityLibraryPath(), error);
    std::filesystem::create_symlink(GetBinDir() + "/" + builtName, GetSecurityLibraryPath(), error);
    return !error;
}

bool CAppTestInstall::RemoveSecurityLibrary() const
{
    std::error_code error;
    // Returns false when there was nothing at the library's place to remove.
    return std::filesystem::remove(GetSecurityLibraryPath(), error);
}

bool CAppTestInstall::SetAdministrators(bool inForce,
                                        const std::vector<SAdministrator>& entries) const
{
    CVhcString text("17AA05BB230CC||");
    text.Append(inForce ? "1" : "0");
    for (const SAdministrator& entry : entries)
    {
        CVhcString field;
        // For inForce true and one entry {"ops", 700}, the text before scrambling is the head,
        // then "1", then "||ops;;;;700".
        field.Format("||%s;;;;%ld", entry.accountName.c_str(), entry.roleCode);
        text.Append(field);
    }
    ScrambleText(text);
    return RunKvcfg({"set-slot", "9", text.GetText()}).exitCode == 0;
}

bool CAppTestInstall::SetClientRid(long roleCode) const
{
    DWORD value = static_cast<DWORD>(roleCode);
    return WriteValue(HKEY_CURRENT_USER, "ClientRID", REG_DWORD, &value, sizeof value);
}

std::string CAppTestInstall::GetSlot(int slot) const
{
    return TrimLineEnd(RunKvcfg({"get-slot", std::to_string(slot)}).out);
}

std::string CAppTestInstall::GetOsAccountName()
{
    return TrimLineEnd(RunProgram({"/usr/bin/id", "-un"}).out);
}
