#pragma once
// A connection over the scriptable fake component in a temporary installation: the data folder
// is set in the registry, its Ipc\Ctrl folder exists, and every CKvCfg::Open gets the fake.

#include "common/SysHelpers.h"
#include "platform/ComPtr.h"
#include "store/KvCfg.h"
#include "tests/support/FakeKvCfgStore.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CKvCfgFakeTest : public ::testing::Test
{
protected:
    CKvCfgFakeTest() : m_Fake(new CFakeKvCfgStore), m_Installer(m_Fake.Get())
    {
        m_DataFolder = m_Roots.GetSystemRoot() + "/data";
        std::filesystem::create_directories(m_DataFolder + "/Ipc/Ctrl");
        SetDataFolderValue(m_DataFolder);
    }

    static void SetDataFolderValue(const std::string& folder)
    {
        EnsureRegKey(HKEY_CURRENT_USER, "Software\\Varnholt\\Kestravue");
        RegWriteText(HKEY_CURRENT_USER, "Software\\Varnholt\\Kestravue", "ProgDataFolder",
                     folder.c_str());
    }

    // Opens the connection and forgets the calls Open made.
    void OpenConnection()
    {
        ASSERT_EQ(0, m_Cfg.Open());
        m_Fake->ResetCalls();
    }

    std::string ReadControlFile() const
    {
        std::ifstream file(m_DataFolder + "/Ipc/Ctrl/control.log", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool ControlFileExists() const
    {
        return std::filesystem::exists(m_DataFolder + "/Ipc/Ctrl/control.log");
    }

    CTempRoots m_Roots;
    std::string m_DataFolder;
    CComPtr<CFakeKvCfgStore> m_Fake;
    CFakeKvCfgStoreInstaller m_Installer;
    CKvCfg m_Cfg;
};
