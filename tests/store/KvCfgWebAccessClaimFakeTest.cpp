// The change count of the Web Access as the connection uses it, through the scriptable fake
// component: the load remembers the count of its bracket, the save claims it before any other
// call of its bracket, and a refused claim ends the save at once.

#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgFakeFixture.h"

#include <vector>

namespace
{
class KvCfgWebAccessClaimFakeTest : public CKvCfgFakeTest
{
protected:
    void SetUp() override
    {
        m_Fake->Slot(10) = "Enabled:=1;;RefreshSecs:=60;;URL:=http://h/;;DefHtmlFile:=i.htm";
        m_Fake->WebView(0).name = "stored";
        m_Fake->WebView(0).folderId = 5;
        m_Fake->WebAccessChange() = 41;
        OpenConnection();
    }

    static void Rename(CKvWebView20Settings& settings, const char* name)
    {
        static_cast<CKvWebView20*>(settings.WebViews.GetFirst())->Name.Assign(name);
    }

    // The argument of each claim so far: the count the connection held.
    std::vector<LONG> ClaimedFrom() const
    {
        std::vector<LONG> seen;
        for (const SFakeCall& call : m_Fake->GetCalls())
        {
            if (call.operation == "ClaimWebAccessChange")
                seen.push_back(call.argument);
        }
        return seen;
    }
};
} // namespace

TEST_F(KvCfgWebAccessClaimFakeTest, SaveClaimsTheLoadedCountBeforeAnythingElse)
{
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(1, m_Fake->CountCalls("GetWebAccessChange"));
    m_Fake->ResetCalls();
    Rename(settings, "first");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    const std::vector<std::string> operations = m_Fake->GetOperations();
    ASSERT_GE(operations.size(), 3u);
    EXPECT_EQ("Connect", operations[0]);
    EXPECT_EQ("ClaimWebAccessChange", operations[1]);
    EXPECT_EQ(0, m_Fake->CountCalls("GetWebAccessChange"));
    // The next save of this connection rests on its own.
    Rename(settings, "second");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ((std::vector<LONG>{41, 42}), ClaimedFrom());
    EXPECT_EQ(43, m_Fake->WebAccessChange());
    EXPECT_EQ("second", m_Fake->WebView(0).name);
}

TEST_F(KvCfgWebAccessClaimFakeTest, RefusedClaimEndsTheSaveBeforeAnyRead)
{
    CKvWebView20Settings settings;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    m_Fake->WebAccessChange() = 42; // another administrator saved
    m_Fake->ResetCalls();
    Rename(settings, "mine");
    EXPECT_EQ(KV_CODE_WEB_ACCESS_CHANGED, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ((std::vector<std::string>{"Connect", "ClaimWebAccessChange", "Disconnect"}),
              m_Fake->GetOperations());
    EXPECT_EQ("stored", m_Fake->WebView(0).name);
    EXPECT_FALSE(ControlFileExists());
    // A reload takes the newer count.
    ASSERT_EQ(0, m_Cfg.LoadWebViews(settings));
    Rename(settings, "mine");
    EXPECT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ((std::vector<LONG>{41, 42}), ClaimedFrom());
}

TEST_F(KvCfgWebAccessClaimFakeTest, CountThatCannotBeReadFailsTheLoadOrTheSave)
{
    m_Fake->FailAt("GetWebAccessChange", 1, 25145);
    CKvWebView20Settings settings;
    EXPECT_EQ(25145, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(0, settings.WebViews.GetCount());
    // A save without a load reads the count it claims from; its failure stores nothing.
    CKvWebView20Settings fresh;
    auto* view = new CKvWebView20;
    view->Name.Assign("new");
    fresh.WebViews.Add(view, 0);
    m_Fake->ResetCalls();
    EXPECT_EQ(25145, m_Cfg.SaveWebViews(fresh));
    EXPECT_EQ(0, m_Fake->CountCalls("ClaimWebAccessChange"));
    EXPECT_EQ(0, m_Fake->CountCalls("PutWebViewRecord"));
    EXPECT_EQ("stored", m_Fake->WebView(0).name);
}
