#pragma once
// Fresh temporary system and user roots for one test (RAII): sets VH_SYSTEM_ROOT and
// VH_USER_ROOT, restores their previous values and deletes the folders at the end.

#include <string>
#include <vector>

class CTempRoots
{
public:
    CTempRoots();
    ~CTempRoots();
    CTempRoots(const CTempRoots&) = delete;
    CTempRoots& operator=(const CTempRoots&) = delete;

    const std::string& GetSystemRoot() const { return m_systemRoot; }
    const std::string& GetUserRoot() const { return m_userRoot; }
    // Writes a hive file ("HKLM", "HKCU" or "HKCR") verbatim into its root; true on success.
    bool WriteHive(const std::string& hive, const std::string& content) const;
    // Reads a hive file back ("" when missing).
    std::string ReadHive(const std::string& hive) const;
    // POSIX path of a hive file.
    std::string GetHivePath(const std::string& hive) const;

    // Runs a program with these roots as the unprivileged account "nobody" (when running as
    // root; otherwise as the current user), so that file permissions are really enforced.
    // Returns its exit code (-1 when it could not run) and its standard output.
    static int RunUnprivileged(const std::vector<std::string>& arguments, std::string& output);

private:
    std::string m_base; // folder holding both roots
    std::string m_systemRoot;
    std::string m_userRoot;
    bool m_hadSystemRoot = false;
    bool m_hadUserRoot = false;
    std::string m_oldSystemRoot;
    std::string m_oldUserRoot;
};
