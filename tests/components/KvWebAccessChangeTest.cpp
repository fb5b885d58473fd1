// The change count of the Web Access: read without writing (also on stores made before it was
// kept), claimed inside the bracket's write transaction, and a stale claim refused with nothing
// of its bracket stored.

#include "tests/components/ComponentTestBase.h"

#include <filesystem>

namespace
{
constexpr LONG kChanged = 25213;
constexpr LONG kNotOpened = 25005;
constexpr LONG kAdvancedUpdate = 25196;
constexpr LONG kWebViewsUpdate = 25147;
} // namespace

class KvWebAccessChange : public testing::WithParamInterface<EStoreBackend>, public CComponentTest
{
protected:
    KvWebAccessChange() : CComponentTest(GetParam()) {}

    void SetUp() override
    {
        CComponentTest::SetUp();
        MakeStoreAndComponent();
    }

    // Makes the store look like one made before the count was kept.
    void DropChangeTable() { ASSERT_TRUE(RunStoreSql("DROP TABLE WebAccessChanges")); }
    bool HasChangeTable() { return RunStoreSql("SELECT Counter FROM WebAccessChanges"); }
    // Equal when nothing was written: the store file with what its write-ahead log holds, or
    // what kvcfg shows of a database's Web Access.
    std::string StoreBytes()
    {
        if (GetParam() == EStoreBackend::Postgres)
            return KvcfgSlot(10) + "|" + m_Fixture.RunKvcfg({"list-webviews"}).out;
        const std::string path = m_Fixture.GetStorePath();
        return ReadFile(path) + "|wal|" + ReadFile(path + "-wal");
    }

    // Reads the count in a bracket of its own; -1 when the read fails.
    LONGLONG ReadChange()
    {
        m_Store->Connect();
        LONGLONG change = -1;
        m_Store->GetWebAccessChange(&change);
        const LONG code = LastCode();
        m_Store->Disconnect();
        return code == 0 ? change : -1;
    }
    // Claims inside the open bracket; the code, the claimed count in claimed.
    LONG Claim(LONGLONG seen, LONGLONG& claimed)
    {
        claimed = -1;
        m_Store->ClaimWebAccessChange(seen, &claimed);
        return LastCode();
    }
    LONG DisconnectCode()
    {
        m_Store->Disconnect();
        return LastCode();
    }
};

TEST_P(KvWebAccessChange, ReadingNeverWritesOnNewOrOlderStores)
{
    for (bool older : {false, true})
    {
        SCOPED_TRACE(older ? "store made before the count" : "new store");
        if (older)
            DropChangeTable();
        const std::string before = StoreBytes();
        ASSERT_EQ(0, ConnectCode());
        LONGLONG change = -1;
        m_Store->GetWebAccessChange(&change);
        EXPECT_EQ(0, LastCode());
        EXPECT_EQ(0, change);
        EXPECT_EQ("", GetSlot(10));
        m_Store->Disconnect();
        EXPECT_EQ(0, LastCode());
        EXPECT_EQ(before, StoreBytes());
        EXPECT_EQ(!older, HasChangeTable());
    }
}

TEST_P(KvWebAccessChange, ClaimRaisesTheCountWhenTheBracketCommits)
{
    for (LONGLONG seen = 0; seen < 3; ++seen)
    {
        ASSERT_EQ(0, ConnectCode());
        LONGLONG claimed = -1;
        ASSERT_EQ(0, Claim(seen, claimed));
        EXPECT_EQ(seen + 1, claimed);
        EXPECT_EQ(0, DisconnectCode());
        EXPECT_EQ(seen + 1, ReadChange());
    }
}

TEST_P(KvWebAccessChange, UncommittedClaimIsNotSeenByOthers)
{
    ASSERT_EQ(0, ConnectCode());
    LONGLONG claimed = -1;
    ASSERT_EQ(0, Claim(0, claimed));
    CComPtr<IKvCfgStore> other;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_KvCfgStore, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IKvCfgStore, other.ReceiveVoid()));
    other->Connect();
    LONGLONG seenByOther = -1;
    other->GetWebAccessChange(&seenByOther);
    other->Disconnect();
    EXPECT_EQ(0, seenByOther);
    EXPECT_EQ(0, DisconnectCode());
    EXPECT_EQ(1, ReadChange());
}

TEST_P(KvWebAccessChange, StaleClaimIsRefusedAndItsBracketStoresNothing)
{
    ASSERT_EQ(0, ConnectCode());
    LONGLONG claimed = -1;
    ASSERT_EQ(0, Claim(0, claimed));
    ASSERT_EQ(0, DisconnectCode());
    const std::string before = StoreBytes();

    for (LONGLONG stale : {LONGLONG{0}, LONGLONG{2}, LONGLONG{-1}})
    {
        SCOPED_TRACE(stale);
        ASSERT_EQ(0, ConnectCode());
        EXPECT_EQ(kChanged, Claim(stale, claimed));
        EXPECT_EQ(0, claimed);
        // The bracket's later writes are refused too, whatever the caller does.
        m_Store->SetAdvancedSetting(10, CComBstr::FromUtf8("Enabled:=1").Get());
        EXPECT_EQ(kAdvancedUpdate, LastCode());
        CComVariant record;
        m_Store->GetWebViewRecord(0, record.Receive());
        ASSERT_NE(nullptr, record.GetDispatch<IKvWebViewRecord>());
        record.GetDispatch<IKvWebViewRecord>()->put_Name(CComBstr::FromUtf8("lost").Get());
        m_Store->PutWebViewRecord(&record.Get());
        EXPECT_EQ(kWebViewsUpdate, LastCode());
        EXPECT_EQ(kChanged, DisconnectCode());
        EXPECT_EQ(before, StoreBytes());
        EXPECT_EQ(1, ReadChange());
    }
}

TEST_P(KvWebAccessChange, OlderStoreGetsTheCountWithItsFirstClaim)
{
    DropChangeTable();
    const std::string before = StoreBytes();
    LONGLONG claimed = -1;
    ASSERT_EQ(0, ConnectCode());
    EXPECT_EQ(kChanged, Claim(4, claimed));
    EXPECT_EQ(kChanged, DisconnectCode());
    EXPECT_EQ(before, StoreBytes());
    EXPECT_FALSE(HasChangeTable());

    ASSERT_EQ(0, ConnectCode());
    EXPECT_EQ(0, Claim(0, claimed));
    EXPECT_EQ(1, claimed);
    EXPECT_EQ(0, DisconnectCode());
    EXPECT_TRUE(HasChangeTable());
    EXPECT_EQ(1, ReadChange());
}

// kvcfg setting the Web Access slot is a Web Access save: a dialog that loaded before it is
// refused instead of writing over it. Other slots leave the count.
TEST_P(KvWebAccessChange, KvcfgSettingTheWebAccessSlotRaisesTheCount)
{
    const std::string webAccess = "Enabled:=1;;RefreshSecs:=30;;URL:=http://kv/;;DefHtmlFile:=";
    for (bool older : {false, true})
    {
        SCOPED_TRACE(older ? "store made before the count" : "new store");
        if (older)
            DropChangeTable();
        ASSERT_EQ(0, ReadChange());
        SProgramRun run = m_Fixture.RunKvcfg({"set-slot", "3", "Key:=1"});
        ASSERT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ(0, ReadChange());
        run = m_Fixture.RunKvcfg({"set-slot", "10", webAccess});
        ASSERT_EQ(0, run.exitCode) << run.err;
        EXPECT_EQ(1, ReadChange());
        EXPECT_EQ(webAccess, KvcfgSlot(10));

        LONGLONG claimed = -1;
        ASSERT_EQ(0, ConnectCode());
        EXPECT_EQ(kChanged, Claim(0, claimed));
        EXPECT_EQ(kChanged, DisconnectCode());
        EXPECT_EQ(webAccess, KvcfgSlot(10));
    }
}

TEST_P(KvWebAccessChange, NeedsConnect)
{
    LONGLONG value = -1;
    m_Store->GetWebAccessChange(&value);
    EXPECT_EQ(kNotOpened, LastCode());
    EXPECT_EQ(0, value);
    value = -1;
    m_Store->ClaimWebAccessChange(0, &value);
    EXPECT_EQ(kNotOpened, LastCode());
    EXPECT_EQ(0, value);
    EXPECT_EQ(0, ReadChange());
    EXPECT_EQ(E_POINTER, m_Store->GetWebAccessChange(nullptr));
    EXPECT_EQ(E_POINTER, m_Store->ClaimWebAccessChange(0, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Backends, KvWebAccessChange, AllStoreBackends(), StoreBackendName);
