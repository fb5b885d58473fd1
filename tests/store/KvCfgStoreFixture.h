#pragma once
// A connection over the real component, on a store made by kvcfg in a temporary installation.

#include "store/KvCfg.h"
#include "tests/store/StoreRecordsAccess.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CKvCfgStoreTest : public ::testing::Test
{
protected:
    explicit CKvCfgStoreTest(EStoreBackend backend = EStoreBackend::Sqlite) : m_Fixture(backend) {}

    // Makes the store (version 861) and opens the connection.
    void MakeStoreAndOpen()
    {
        ASSERT_TRUE(m_Fixture.CreateStore());
        std::filesystem::create_directories(m_Fixture.GetDataFolder() + "/Ipc/Ctrl");
        ASSERT_EQ(0, m_Cfg.Open());
    }

    std::string ControlFilePath() const
    {
        return m_Fixture.GetDataFolder() + "/Ipc/Ctrl/control.log";
    }
    // The connection's audit trail as it stands.
    std::string AuditLog()
    {
        CVhcString path;
        std::string posix = m_Cfg.GetAuditLogPath(path).GetText();
        for (char& c : posix)
            c = c == '\\' ? '/' : c;
        return ReadFile(posix);
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    CStoreFixture m_Fixture;
    CStoreRecordsAccess m_Records{m_Fixture};
    CKvCfg m_Cfg;
};

// The same on a store file and on a PostgreSQL database: a suite built on it is instantiated
// over both.
class CKvCfgBackendStoreTest : public testing::WithParamInterface<EStoreBackend>,
                               public CKvCfgStoreTest
{
protected:
    CKvCfgBackendStoreTest() : CKvCfgStoreTest(GetParam()) {}
};
