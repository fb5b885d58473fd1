// Opening the connection on real stores: versions, the component's registration, the trace
// file binding.

#include "common/SysHelpers.h"
#include "tests/store/KvCfgStoreFixture.h"

using KvCfgOpenStoreTest = CKvCfgStoreTest;

namespace
{
constexpr const char* TRACE_KEY = "Software\\Varnholt\\Kestravue\\Server\\Trace";
}

TEST_F(KvCfgOpenStoreTest, OnlyVersion861OpensAndEveryOtherGivesItsCode)
{
    struct Case
    {
        const char* version;
        LONG code;
    };
    const Case cases[] = {{"861", 0},  {"861 ", 0},     {"860", 25207}, {"862", 25206},
                          {"", 25205}, {"-861", 25205}, {"x", 25205}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("version '") + c.version + "'");
        std::filesystem::remove_all(m_Fixture.GetDataFolder());
        ASSERT_TRUE(m_Fixture.CreateStore(c.version));
        EXPECT_EQ(c.code, m_Cfg.Open());
        EXPECT_EQ(c.code == 0 ? 1 : 0, m_Cfg.IsOpen());
        m_Cfg.Close();
    }
}

TEST_F(KvCfgOpenStoreTest, NoDataFolderGives25200)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    ASSERT_TRUE(m_Fixture.SetDataFolderValue(""));
    EXPECT_EQ(25200, m_Cfg.Open());
    EXPECT_STREQ("", m_Cfg.GetDataFolder());
}

TEST_F(KvCfgOpenStoreTest, ComponentThatCannotBeCreatedGives25209)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    ASSERT_TRUE(m_Fixture.UnregisterComponent());
    EXPECT_EQ(25209, m_Cfg.Open());
    ASSERT_TRUE(m_Fixture.RegisterComponent(m_Fixture.GetDataFolder() + "/missing/VhKvCfg.dll"));
    EXPECT_EQ(25209, m_Cfg.Open());
    EXPECT_EQ(0, m_Cfg.IsOpen());
    ASSERT_TRUE(m_Fixture.RegisterComponent());
    EXPECT_EQ(0, m_Cfg.Open());
}

TEST_F(KvCfgOpenStoreTest, MissingOrDamagedStoreGivesTheComponentsCode)
{
    std::filesystem::create_directories(m_Fixture.GetDataFolder() + "/Configuration");
    EXPECT_EQ(25007, m_Cfg.Open());
    WriteFile(m_Fixture.GetStorePath(), std::string(4096, 'x'));
    EXPECT_EQ(25004, m_Cfg.Open());
    EXPECT_EQ(std::string(4096, 'x'), ReadFile(m_Fixture.GetStorePath()));
}

TEST_F(KvCfgOpenStoreTest, OpenCreatesTheTraceValueEmpty)
{
    MakeStoreAndOpen();
    CVhcString value;
    EXPECT_STREQ("",
                 RegReadText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", "<missing>", value));
    EXPECT_STREQ("", m_Cfg.GetTraceFilePath());
}

TEST_F(KvCfgOpenStoreTest, TraceLinesGoToTheFileTheValueNames)
{
    ASSERT_TRUE(m_Fixture.CreateStore());
    std::string traceFile = m_Fixture.GetDataFolder() + "/trace.log";
    EnsureRegKey(HKEY_LOCAL_MACHINE, TRACE_KEY);
    RegWriteText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", ("  " + traceFile + " ").c_str());
    ASSERT_EQ(0, m_Cfg.Open());
    CVhcString value;
    EXPECT_EQ(traceFile,
              RegReadText(HKEY_LOCAL_MACHINE, TRACE_KEY, "Configuration", "", value).GetText());
    m_Cfg.Trace(1, "Load all nodes: starting...\n");
    std::string lines = ReadFile(traceFile);
    EXPECT_NE(std::string::npos, lines.find("] Load all nodes: starting...")) << lines;
}

TEST_F(KvCfgOpenStoreTest, DataFolderAndServerName)
{
    MakeStoreAndOpen();
    EXPECT_EQ(m_Fixture.GetDataFolder() + "\\", m_Cfg.GetDataFolder().GetText());
    EXPECT_FALSE(m_Cfg.GetServerName().IsEmpty());
}
