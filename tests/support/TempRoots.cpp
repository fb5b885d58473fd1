/*
 * Gives each test its own pair of system and user root folders under the temporary directory. The
 * constructor saves the current VH_SYSTEM_ROOT and VH_USER_ROOT, creates a unique base folder with
 * "system" and "user" inside it, and points both variables there. The destructor restores the
 * variables and deletes the base folder. The hive path, read and write methods all build their
 * paths through GetHivePath.
 */
#include "tests/support/TempRoots.h"
#include "platform/ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Keeps "unset" apart from "set to an empty string", so RestoreVariable can unset a variable that
// was absent before.
void SaveVariable(const char* name, bool& had, std::string& old)
{
    const char* value = std::getenv(name);
    had = value != nullptr;
    old = had ? value : "";
}

void RestoreVariable(const char* name, bool had, const std::string& old)
{
    if (had)
        setenv(name, old.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

CTempRoots::CTempRoots()
{
    SaveVariable("VH_SYSTEM_ROOT", m_hadSystemRoot, m_oldSystemRoot);
    SaveVariable("VH_USER_ROOT", m_hadUserRoot, m_oldUserRoot);
    // Under /tmp and open for reading, so that a test's child process may run as another user.
    std::string pattern = (std::filesystem::temp_directory_path() / "vh-roots-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place. Every later path depends on it, so failure
    // aborts.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_base = pattern;
    m_systemRoot = m_base + "/system";
    m_userRoot = m_base + "/user";
    std::filesystem::create_directories(m_systemRoot);
    std::filesystem::create_directories(m_userRoot);
    // mkdtemp creates the base with mode 0700; widening all three folders to 0755 lets another
    // account enter them and read them.
    for (const std::string& folder : {m_base, m_systemRoot, m_userRoot})
        chmod(folder.c_str(), 0755);
    setenv("VH_SYSTEM_ROOT", m_systemRoot.c_str(), 1);
    setenv("VH_USER_ROOT", m_userRoot.c_str(), 1);
}

CTempRoots::~CTempRoots()
{
    RestoreVariable("VH_SYSTEM_ROOT", m_hadSystemRoot, m_oldSystemRoot);
    RestoreVariable("VH_USER_ROOT", m_hadUserRoot, m_oldUserRoot);
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_base, ignored);
}

std::string CTempRoots::GetHivePath(const std::string& hive) const
{
    // Only "HKCU" goes to the user root: "HKCU" gives <base>/user/HKCU.reg, while "HKLM", "HKCR"
    // or any other name gives <base>/system/<name>.reg.
    return (hive == "HKCU" ? m_userRoot : m_systemRoot) + "/" + hive + ".reg";
}

bool CTempRoots::WriteHive(const std::string& hive, const std::string& content) const
{
    std::ofstream file(GetHivePath(hive), std::ios::binary | std::ios::trunc);
    file << content;
    // The result is false when the file could not be opened or written.
    return static_cast<bool>(file.flush());
}

std::string CTempRoots::ReadHive(const std::string& hive) const
{
    std::ifstream file(GetHivePath(hive), std::ios::binary);
    std::ostringstream content;
    // When the file cannot be opened nothing is copied, so the result is an empty string.
    content << file.rdbuf();
    return content.str();
}

int CTempRoots::RunUnprivileged(const std::vector<std::string>& arguments, std::string& output)
{
    std::vector<std::string> command;
    // As root, setpriv runs the program as nobody/nogroup with no supplementary groups; otherwise
    // the arguments run unchanged as the current user.
    if (geteuid() == 0)
        command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const SChildRun run = RunChild(command);
    output = run.out;
    return run.exitCode;
}
