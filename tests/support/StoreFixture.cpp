/*
 * Sets up one temporary installation for store tests. The constructor writes the component
 * registration and the two folder values into the temporary registry. The methods make, save and
 * restore a store on the chosen backend, running kvcfg as a child program. CreateStore has to come
 * before SaveStoreState, and SaveStoreState before RestoreStoreState, since each uses the database
 * name or file copy the previous one left.
 */
#include "tests/support/StoreFixture.h"

#include "platform/ChildProcess.h"
#include "platform/ProductKeys.h"
#include "platform/Registry.h"
#include "tests/support/PrivatePostgres.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr const char* PRODUCT_KEY = "Software\\Varnholt\\Kestravue";

bool WriteText(HKEY root, const char* keyPath, const char* name, const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size counts the terminating NUL, which REG_SZ data carries.
    LONG result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
} // namespace

CStoreFixture::CStoreFixture(EStoreBackend backend)
    : m_Backend(backend), m_DataFolder(m_Roots.GetSystemRoot() + "/ProgData")
{
    RegisterComponent();
    SetDataFolderValue(m_DataFolder);
    WriteText(HKEY_LOCAL_MACHINE, PRODUCT_KEY, "ProgFilesFolder", GetBinDir());
}

std::string CStoreFixture::GetBinDir()
{
    const char* folder = getenv("VH_BIN_DIR");
    // An unset variable gives "", so paths built from it start at the root.
    return folder != nullptr ? folder : "";
}

bool CStoreFixture::RegisterComponent(const std::string& libraryPath) const
{
    return WriteText(HKEY_CLASSES_ROOT, kComponentServerKey, nullptr, libraryPath);
}

bool CStoreFixture::UnregisterComponent() const
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kComponentServerKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    // A null name deletes the key's default value, the one RegisterComponent writes; the key
    // itself stays.
    LONG result = RegDeleteValueA(key, nullptr);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool CStoreFixture::SetDataFolderValue(const std::string& text) const
{
    return WriteText(HKEY_CURRENT_USER, PRODUCT_KEY, "ProgDataFolder", text);
}

bool CStoreFixture::CreateStore(const std::string& version)
{
    if (m_Backend == EStoreBackend::Sqlite)
        return RunKvcfg({"create", "--version", version}).exitCode == 0;
    std::string error;
    // Each call makes a new database, so a second CreateStore moves the fixture to a fresh one.
    m_Connection = CPrivatePostgres::Get().CreateDatabase(m_Database, error);
    if (m_Connection.empty())
    {
        ADD_FAILURE() << "no database on the private PostgreSQL server: " << error;
        return false;
    }
    return RunKvcfg({"create", "--postgres", m_Connection, "--version", version}).exitCode == 0;
}

void CStoreFixture::SaveStoreState()
{
    std::string error;
    if (m_Backend == EStoreBackend::Postgres)
    {
        // PostgreSQL copies the database from it as a template, and the copy fails while another
        // session is connected to it.
        EXPECT_TRUE(CPrivatePostgres::Get().RunAdminSql(
            "CREATE DATABASE " + m_Database + "_saved TEMPLATE " + m_Database, error))
            << error;
        return;
    }
    std::ifstream file(GetStorePath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    m_SavedFile = text.str();
    // Empty means the file was missing or empty.
    EXPECT_FALSE(m_SavedFile.empty()) << GetStorePath();
}

void CStoreFixture::RestoreStoreState()
{
    std::string error;
    if (m_Backend == EStoreBackend::Postgres)
    {
        // A killed client's session may still be ending: the drop ends it.
        EXPECT_TRUE(
            CPrivatePostgres::Get().RunAdminSql("DROP DATABASE " + m_Database + " WITH (FORCE)",
                                                error) &&
            CPrivatePostgres::Get().RunAdminSql(
                "CREATE DATABASE " + m_Database + " TEMPLATE " + m_Database + "_saved", error))
            << error;
        return;
    }
    // SQLite's side files of the old state are removed so they are not applied to the restored
    // file.
    std::remove((GetStorePath() + "-wal").c_str());
    std::remove((GetStorePath() + "-shm").c_str());
    std::ofstream(GetStorePath(), std::ios::binary | std::ios::trunc) << m_SavedFile;
}

SProgramRun CStoreFixture::RunKvcfg(const std::vector<std::string>& arguments) const
{
    // --data-folder comes before the test's arguments.
    std::vector<std::string> command = {GetBinDir() + "/kvcfg", "--data-folder", m_DataFolder};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
}

SProgramRun CStoreFixture::RunProgram(const std::vector<std::string>& command,
                                      const std::string& input)
{
    const SChildRun child = RunChild(command, input);
    SProgramRun run;
    run.exitCode = child.exitCode;
    run.out = child.out;
    run.err = child.err;
    return run;
}
