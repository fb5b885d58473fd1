#pragma once
// A temporary installation with a configuration store (RAII, builds on CTempRoots): the
// component built in VH_BIN_DIR registered in the temporary HKEY_CLASSES_ROOT, "ProgDataFolder"
// (current user) and "ProgFilesFolder" (local machine) set, and stores made with kvcfg.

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
    CStoreFixture();
    CStoreFixture(const CStoreFixture&) = delete;
    CStoreFixture& operator=(const CStoreFixture&) = delete;

    const CTempRoots& GetRoots() const { return m_Roots; }
    // The data folder as a POSIX path without a trailing slash; it exists once a store is made.
    const std::string& GetDataFolder() const { return m_DataFolder; }
    std::string GetStorePath() const { return m_DataFolder + "/Configuration/Config.sdf"; }

    // VH_BIN_DIR, where the component and kvcfg are built.
    static std::string GetBinDir();
    static std::string GetComponentPath() { return GetBinDir() + "/VhKvCfg.dll"; }

    // Registers a library as the component's server (the built one by default).
    bool RegisterComponent(const std::string& libraryPath = GetComponentPath()) const;
    bool UnregisterComponent() const;
    // Sets the current user's "ProgDataFolder" to the text given.
    bool SetDataFolderValue(const std::string& text) const;

    // Makes the store with kvcfg create; true when kvcfg succeeded.
    bool CreateStore(const std::string& version = "861") const;
    // Runs kvcfg with --data-folder of this installation and the arguments.
    SProgramRun RunKvcfg(const std::vector<std::string>& arguments) const;
    // Runs a program without a shell, with the environment of the test; input goes from the
    // text given to its standard input.
    static SProgramRun RunProgram(const std::vector<std::string>& command,
                                  const std::string& input = "");

private:
    CTempRoots m_Roots;
    std::string m_DataFolder;
};
