#pragma once
// Tests of the configuration component: a temporary installation with the built component
// registered, a store made with kvcfg, and the store object created through COM-lite.

#include "platform/ComBstr.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "store/KvCfgInterfaces.h"
#include "tests/support/PrivatePostgres.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

class CComponentTest : public ::testing::Test
{
protected:
    explicit CComponentTest(EStoreBackend backend = EStoreBackend::Sqlite) : m_Fixture(backend) {}

    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }

    // Makes the store and the component object; the test fails when either cannot be made.
    void MakeStoreAndComponent(const std::string& version = "861")
    {
        ASSERT_TRUE(m_Fixture.CreateStore(version));
        MakeComponent();
    }
    void MakeComponent()
    {
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IKvCfgStore, m_Store.ReceiveVoid()));
    }

    LONG LastCode()
    {
        LONG code = -1;
        m_Store->GetLastErrorCode(&code);
        return code;
    }
    LONG ConnectCode()
    {
        m_Store->Connect();
        return LastCode();
    }
    std::string GetSlot(LONG slot)
    {
        CComBstr text;
        m_Store->GetAdvancedSetting(slot, text.Receive());
        return text.ToUtf8();
    }
    // A slot as another process (kvcfg) reads it.
    std::string KvcfgSlot(int slot)
    {
        SProgramRun run = m_Fixture.RunKvcfg({"get-slot", std::to_string(slot)});
        EXPECT_EQ(0, run.exitCode) << run.err;
        return run.out.empty() ? run.out : run.out.substr(0, run.out.size() - 1);
    }
    // Runs the statement on the store as another program would.
    bool RunStoreSql(const char* sql)
    {
        if (m_Fixture.GetBackend() == EStoreBackend::Postgres)
        {
            std::string error;
            return CPrivatePostgres::Get().RunSql(m_Fixture.GetConnection(), sql, error);
        }
        sqlite3* db = nullptr;
        bool done = sqlite3_open(m_Fixture.GetStorePath().c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    CStoreFixture m_Fixture;
    CComPtr<IKvCfgStore> m_Store;
};
