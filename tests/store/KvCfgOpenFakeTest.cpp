// Opening and closing the connection, through the scriptable fake component.

#include "store/KvCfgStoreFactory.h"
#include "store/KvMetaSettings.h"
#include "tests/store/KvCfgFakeFixture.h"

#include <vector>

using KvCfgOpenFakeTest = CKvCfgFakeTest;

TEST_F(KvCfgOpenFakeTest, OpenChecksTheVersionAndBindsTheConnection)
{
    // Open runs two connect brackets that each read the meta record once, and it leaves the
    // component disconnected.
    ASSERT_EQ(0, m_Cfg.Open());
    EXPECT_EQ(1, m_Cfg.IsOpen());
    // The reported data folder carries a trailing backslash.
    EXPECT_EQ(m_DataFolder + "\\", m_Cfg.GetDataFolder().GetText());
    EXPECT_FALSE(m_Cfg.GetServerName().IsEmpty());
    // The meta record is read once for the record and once for the version, each in a bracket.
    EXPECT_EQ((std::vector<std::string>{"Connect", "GetMetaRecord", "Disconnect", "Connect",
                                        "GetMetaRecord", "Disconnect"}),
              m_Fake->GetOperations());
    EXPECT_FALSE(m_Fake->IsConnected());
    // Two references while open; the tests below expect the count to drop to 1 whenever the
    // connection no longer holds the component.
    EXPECT_EQ(2, m_Fake->CountReferences());
}

TEST_F(KvCfgOpenFakeTest, OnlyVersion861IsAccepted)
{
    struct Case
    {
        const char* version;
        LONG code;
    };
    // Blanks around the digits and trailing non-digits are ignored. A lower version gives 25207
    // and a higher one 25206; an empty, negative, non-numeric or zero text gives 25205.
    const Case cases[] = {{"861", 0},     {"861  ", 0},    {" 861", 0},    {"861abc", 0},
                          {"860", 25207}, {"1", 25207},    {"862", 25206}, {"9999", 25206},
                          {"", 25205},    {"-861", 25205}, {"abc", 25205}, {"0", 25205}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("version '") + c.version + "'");
        m_Fake->Meta().configVersion = c.version;
        EXPECT_EQ(c.code, m_Cfg.Open());
        EXPECT_EQ(c.code == 0 ? 1 : 0, m_Cfg.IsOpen());
        EXPECT_EQ(c.code == 0 ? 2 : 1, m_Fake->CountReferences());
        EXPECT_FALSE(m_Fake->IsConnected());
        // Closing after each case makes the next Open start from a closed connection.
        m_Cfg.Close();
    }
}

TEST_F(KvCfgOpenFakeTest, MetaRecordWithoutObjectFailsOpen)
{
    for (EFakeVariant kind :
         {EFakeVariant::Empty, EFakeVariant::Number, EFakeVariant::NullDispatch})
    {
        m_Fake->ResetCalls();
        // Replaces the first meta record answer with a variant that carries no object. Open fails
        // with 25001 but still ends its bracket with Disconnect and releases the component.
        m_Fake->AnswerVariantAt("GetMetaRecord", 1, kind);
        EXPECT_EQ(25001, m_Cfg.Open());
        EXPECT_EQ(0, m_Cfg.IsOpen());
        EXPECT_EQ(1, m_Fake->CountReferences());
        EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
    }
}

TEST_F(KvCfgOpenFakeTest, ComponentCodesEndOpen)
{
    struct Case
    {
        const char* operation;
        int occurrence;
        LONG code;
    };
    const Case cases[] = {
        {"Connect", 1, 25007}, {"GetMetaRecord", 1, 25111}, {"Connect", 2, 25004}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operation);
        m_Fake->ResetCalls();
        // Drops the previous case's scripted failure so only this case's failure applies.
        m_Fake->ClearScript();
        m_Fake->FailAt(c.operation, c.occurrence, c.code);
        // A version that cannot be read is no version at all.
        EXPECT_EQ(c.occurrence == 1 ? c.code : 25205, m_Cfg.Open());
        EXPECT_EQ(0, m_Cfg.IsOpen());
        EXPECT_EQ(1, m_Fake->CountReferences());
    }
}

TEST_F(KvCfgOpenFakeTest, MetaRecordIsReadWhole)
{
    // Non-ASCII UTF-8 text and a negative number must come through the read unchanged.
    m_Fake->Meta() = {"861", "second \xC3\xA9", -12, "third"};
    OpenConnection();
    CKvMetaSettings meta;
    EXPECT_EQ(0, m_Cfg.ReadMetaRecord(meta));
    EXPECT_STREQ("861", meta.ConfigVersion);
    EXPECT_STREQ("second \xC3\xA9", meta.Text2);
    EXPECT_EQ(-12, meta.Number);
    EXPECT_STREQ("third", meta.Text3);
    EXPECT_EQ(861, m_Cfg.GetConfigVersion());

    m_Fake->FailAt("GetMetaRecord", 3, 25110);
    EXPECT_EQ(25110, m_Cfg.ReadMetaRecord(meta));
    // After a failed read the record is reset: empty version, Text3 "0", Number 0.
    EXPECT_STREQ("", meta.ConfigVersion);
    EXPECT_STREQ("0", meta.Text3);
    EXPECT_EQ(0, meta.Number);
}

TEST_F(KvCfgOpenFakeTest, NoDataFolderEndsOpenBeforeAnyComponentCall)
{
    // A value of only blanks counts as no data folder.
    SetDataFolderValue("  ");
    EXPECT_EQ(25200, m_Cfg.Open());
    EXPECT_TRUE(m_Fake->GetCalls().empty());
    EXPECT_EQ(1, m_Fake->CountReferences());
    EXPECT_EQ(0, m_Cfg.IsOpen());
}

TEST_F(KvCfgOpenFakeTest, FailedCreationGives25209)
{
    // A factory that fails and one that reports success but yields no component both give 25209.
    SetKvCfgStoreFactoryForTests([](IKvCfgStore**) { return E_FAIL; });
    EXPECT_EQ(25209, m_Cfg.Open());
    EXPECT_EQ(0, m_Cfg.IsOpen());
    SetKvCfgStoreFactoryForTests(
        [](IKvCfgStore** store)
        {
            *store = nullptr;
            return S_OK;
        });
    EXPECT_EQ(25209, m_Cfg.Open());
}

TEST_F(KvCfgOpenFakeTest, CloseDisconnectsOnceMoreAndReleases)
{
    OpenConnection();
    m_Cfg.Close();
    // Close sends one Disconnect and releases the component; a second Close sends nothing more.
    EXPECT_EQ((std::vector<std::string>{"Disconnect"}), m_Fake->GetOperations());
    EXPECT_EQ(1, m_Fake->CountReferences());
    EXPECT_EQ(0, m_Cfg.IsOpen());
    m_Cfg.Close();
    EXPECT_EQ(1u, m_Fake->GetOperations().size());
}

TEST_F(KvCfgOpenFakeTest, OperationsOnAClosedConnectionAnswer25005)
{
    CKvMetaSettings meta;
    // Without Open, the read answers 25005 and the version is 0.
    EXPECT_EQ(25005, m_Cfg.ReadMetaRecord(meta));
    EXPECT_EQ(0, m_Cfg.GetConfigVersion());
}
