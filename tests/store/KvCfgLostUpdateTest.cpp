// Two connections saving the Web Access: a save that another one overtook since its connection
// loaded is refused with 25213 and stores nothing (no record, no slot, no engine notification,
// no audit line); after a reload the save lands.

#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <filesystem>

namespace
{
class KvCfgLostUpdateTest : public CKvCfgBackendStoreTest
{
protected:
    void SetUp() override { MakeStoreAndOpen(); }

    // The Web Access with one Web View of the name on the folder, hosted at the URL.
    static void Fill(CKvWebView20Settings& settings, const char* name, LONG folderId,
                     const char* url)
    {
        settings.WebViews.RemoveAll();
        auto* view = new CKvWebView20;
        view->Name.Assign(name);
        view->FolderId = folderId;
        view->Enabled = 1;
        settings.WebViews.Add(view, 0);
        settings.Enabled = 1;
        settings.RefreshSecs = 60;
        settings.URL.Assign(url);
        settings.DefHtmlFile.Assign("index.html");
    }

    // Loads through a connection of its own and saves the Web Access as given.
    void SaveThroughOtherConnection(const char* name, LONG folderId, const char* url)
    {
        CKvCfg other("other");
        ASSERT_EQ(0, other.Open());
        CKvWebView20Settings settings;
        ASSERT_EQ(0, other.LoadWebViews(settings));
        Fill(settings, name, folderId, url);
        ASSERT_EQ(0, other.SaveWebViews(settings));
    }
};
} // namespace

TEST_P(KvCfgLostUpdateTest, OvertakenSaveIsRefusedWholeAndLandsAfterAReload)
{
    CKvWebView20Settings mine;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(mine));
    SaveThroughOtherConnection("theirs", 7, "https://theirs/");
    const CStoreRecordsAccess::SSnapshot theirs = m_Records.ReadAll();
    ASSERT_EQ("theirs", theirs.webViews[0].name);
    const std::string auditBefore = AuditLog();
    std::filesystem::remove(ControlFilePath());

    Fill(mine, "mine", 9, "https://mine/");
    EXPECT_EQ(KV_CODE_WEB_ACCESS_CHANGED, m_Cfg.SaveWebViews(mine));
    const CStoreRecordsAccess::SSnapshot after = m_Records.ReadAll();
    EXPECT_EQ(theirs.webViews, after.webViews);
    EXPECT_EQ(theirs.slots, after.slots);
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=60;;URL:=https://theirs/;;DefHtmlFile:=index.html",
              after.slots[9]);
    EXPECT_FALSE(std::filesystem::exists(ControlFilePath())) << "the engine was told";
    EXPECT_EQ(auditBefore, AuditLog());
    // Refused again until this connection sees what the other one saved.
    EXPECT_EQ(KV_CODE_WEB_ACCESS_CHANGED, m_Cfg.SaveWebViews(mine));

    CKvWebView20Settings reloaded;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(reloaded));
    ASSERT_EQ(1, reloaded.WebViews.GetCount());
    EXPECT_STREQ("theirs",
                 static_cast<CKvWebView20*>(reloaded.WebViews.GetFirst())->Name.GetText());
    EXPECT_STREQ("https://theirs/", reloaded.URL.GetText());
    Fill(reloaded, "mine", 9, "https://mine/");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(reloaded));
    const CStoreRecordsAccess::SSnapshot landed = m_Records.ReadAll();
    EXPECT_EQ("mine", landed.webViews[0].name);
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=60;;URL:=https://mine/;;DefHtmlFile:=index.html",
              landed.slots[9]);
    EXPECT_TRUE(std::filesystem::exists(ControlFilePath()));
}

TEST_P(KvCfgLostUpdateTest, OvertakingSavesOfOtherProgramsCountToo)
{
    // Another program's write of a settings slot is no save of the Web Access.
    CKvWebView20Settings mine;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(mine));
    m_Records.SetSlot(4, "changed by another program");
    Fill(mine, "mine", 9, "https://mine/");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(mine));

    // One connection's saves follow each other without a reload.
    Fill(mine, "mine again", 9, "https://mine/");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(mine));

    // kvcfg's save of the Web Access overtakes this connection.
    const std::string file = m_Fixture.GetRoots().GetSystemRoot() + "/webaccess.yaml";
    SProgramRun exported = m_Fixture.RunKvcfg({"export-webaccess", file});
    ASSERT_EQ(0, exported.exitCode) << exported.err;
    std::string text = ReadFile(file);
    const size_t url = text.find("https://mine/");
    ASSERT_NE(std::string::npos, url) << text;
    text.replace(url, 13, "https://kvcfg/");
    WriteFile(file, text);
    SProgramRun applied = m_Fixture.RunKvcfg({"apply-webaccess", file});
    ASSERT_EQ(0, applied.exitCode) << applied.err;
    Fill(mine, "mine", 9, "https://mine/");
    EXPECT_EQ(KV_CODE_WEB_ACCESS_CHANGED, m_Cfg.SaveWebViews(mine));
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=60;;URL:=https://kvcfg/;;DefHtmlFile:=index.html",
              m_Records.GetSlot(10));
}

TEST_P(KvCfgLostUpdateTest, SaveWithoutALoadTakesTheStoreAsItFindsIt)
{
    SaveThroughOtherConnection("theirs", 7, "https://theirs/");
    CKvWebView20Settings settings;
    Fill(settings, "seeded", 3, "https://seeded/");
    ASSERT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ("seeded", m_Records.GetWebView(0).name);
    // From then on the connection holds what it saved.
    SaveThroughOtherConnection("theirs", 7, "https://theirs/");
    EXPECT_EQ(KV_CODE_WEB_ACCESS_CHANGED, m_Cfg.SaveWebViews(settings));
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgLostUpdateTest, AllStoreBackends(), StoreBackendName);
