#pragma once
// A temporary installation with a configuration store (RAII, builds on CTempRoots): the
// component built in VH_BIN_DIR registered in the temporary HKEY_CLASSES_ROOT, "ProgDataFolder"
// (current user) and "ProgFilesFolder" (local machine) set, and stores made with kvcfg: a store
// file, or the tables in a new database of the test program's private PostgreSQL server.

#include "tests/support/StoreBackend.h"
#include "tests/support/TempRoots.h"

#include <string>
#include <vector>

struct SProgramRun
{
    int exitCode = -1; // the exit status, or 128 + signal when the program was killed
    std::string out;
    std::string err;
};

class CStoreFixture
{
public:
    explicit CStoreFixture(EStoreBackend backend = EStoreBackend::Sqlite);
    CStoreFixture(const CStoreFixture&) = delete;
    CStoreFixture& operator=(const CStoreFixture&) = delete;

    const CTempRoots& GetRoots() const { return m_Roots; }
    // The data folder as a POSIX path without a trailing slash; it exists once a store is made.
    const std::string& GetDataFolder() const { return m_DataFolder; }
    std::string GetStorePath() const { return m_DataFolder + "/Configuration/Config.sdf"; }
    std::string GetConnectionFilePath() const
    {
        return m_DataFolder + "/Configuration/Config.pgservice";
    }
    EStoreBackend GetBackend() const { return m_Backend; }
    // The connection text of the database that CreateStore made (PostgreSQL only).
    const std::string& GetConnection() const { return m_Connection; }

    // VH_BIN_DIR, where the component and kvcfg are built.
    static std::string GetBinDir();
    static std::string GetComponentPath() { return GetBinDir() + "/VhKvCfg.dll"; }

    // Registers a library as the component's server (the built one by default).
    bool RegisterComponent(const std::string& libraryPath = GetComponentPath()) const;
    bool UnregisterComponent() const;
    // Sets the current user's "ProgDataFolder" to the text given.
    bool SetDataFolderValue(const std::string& text) const;

    // Makes the store with kvcfg create (on PostgreSQL in a new database, the test failing with
    // the reason when the server cannot give one); true when kvcfg succeeded.
    bool CreateStore(const std::string& version = "861");
    // Keeps a copy of the store as it is now, and puts it back; the test fails with the reason
    // when either cannot be done. No connection may be open to the store meanwhile.
    void SaveStoreState();
    void RestoreStoreState();

    // Runs kvcfg with --data-folder of this installation and the arguments.
    SProgramRun RunKvcfg(const std::vector<std::string>& arguments) const;
    // Runs a program without a shell, with the environment of the test; input goes from the
    // text given to its standard input.
    static SProgramRun RunProgram(const std::vector<std::string>& command,
                                  const std::string& input = "");

private:
    CTempRoots m_Roots;
    EStoreBackend m_Backend;
    std::string m_DataFolder;
    std::string m_Connection;
    std::string m_Database;
    std::string m_SavedFile;
};
