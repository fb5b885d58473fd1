#pragma once
// A temporary installation for the application tests: the store fixture, a program folder whose
// "Program" folder holds the built security library, and helpers that set the administrators
// slot and the current user's "ClientRID" the way an administrator would.

#include "tests/support/StoreFixture.h"

#include <string>
#include <vector>

struct SAdministrator
{
    std::string accountName;
    long roleCode;
};

class CAppTestInstall : public CStoreFixture
{
public:
    CAppTestInstall();

    // <system root>/Kestravue, the value of "ProgFilesFolder".
    const std::string& GetProgramFolder() const { return m_ProgramFolder; }
    std::string GetSecurityLibraryPath() const
    {
        return m_ProgramFolder + "/Program/vhkvsecure.dll";
    }
    // Puts a link to a built library at the security library's place (the built security
    // library by default); RemoveSecurityLibrary takes it away.
    bool InstallSecurityLibrary(const std::string& builtName = "vhkvsecure.dll") const;
    bool RemoveSecurityLibrary() const;

    // Slot 9 as the product writes it: scrambled, a head, the flag, one field per entry.
    bool SetAdministrators(bool inForce, const std::vector<SAdministrator>& entries) const;
    bool SetClientRid(long roleCode) const;
    // The current user's hive file as text.
    std::string ReadUserHive() const { return GetRoots().ReadHive("HKCU"); }
    std::string GetSlot(int slot) const;

    // The current OS account as the system's id tool reports it.
    static std::string GetOsAccountName();

private:
    std::string m_ProgramFolder;
};
