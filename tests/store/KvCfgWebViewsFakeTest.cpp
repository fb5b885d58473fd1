// Error paths of the Web View load and save, through the scriptable fake component.

#include "store/KvWebView20.h"
#include "store/KvWebView20Filter.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgFakeFixture.h"

#include <algorithm>
#include <vector>

namespace
{
// Runs the connection's Web View load and save against the scriptable fake, makes chosen calls
// fail or answer oddly, and checks the return code, the calls recorded and what the fake still
// holds. SetUp seeds slot 7, the Web Access slot 10 and all 128 records, then opens the
// connection. The helpers build new settings and check which records and slots a save left alone.
// Tests that look at GetOperations depend on the fake recording its calls in order. ResetCalls and
// ClearScript make each check start from nothing.
class KvCfgWebViewsFakeTest : public CKvCfgFakeTest
{
protected:
    void SetUp() override
    {
        // Slot 7 has no part in the Web View settings, so SlotsFollowOnlyAfterEveryRecord can show
        // that a save writes it back unchanged.
        m_Fake->Slot(7) = "PowerShellCmd:=pwsh";
        m_Fake->Slot(10) = "Enabled:=1;;RefreshSecs:=60;;URL:=http://h/;;DefHtmlFile:=i.htm";
        // Each record gets a distinct name and folder, so HoldsOldRecordsFrom can tell exactly
        // which records a save overwrote.
        for (int number = 0; number < 128; ++number)
        {
            SFakeWebViewRow& row = m_Fake->WebView(number);
            row.name = "old " + std::to_string(number);
            row.folderId = 1000 + number;
        }
        OpenConnection();
    }

    static void AddView(CKvWebView20Settings& settings, LONG folderId, const char* name)
    {
        auto* view = new CKvWebView20;
        view->FolderId = folderId;
        view->Name.Assign(name);
        view->Enabled = 1;
        settings.WebViews.Add(view, 1);
    }

    // Three new Web Views, Web Access switched off.
    void MakeNewSettings(CKvWebView20Settings& settings, int count = 3)
    {
        // Folder ids start at 10: with the default count of 3 the views are folders 10, 11 and 12,
        // named "new 0" to "new 2".
        for (int index = 0; index < count; ++index)
            AddView(settings, 10 + index, ("new " + std::to_string(index)).c_str());
        settings.RefreshSecs = 20;
    }

    // True only if every record from first up to 127 still has its seeded name. With first 0
    // nothing was written; with 1 only record 0 may have changed.
    bool HoldsOldRecordsFrom(int first)
    {
        for (int number = first; number < 128; ++number)
        {
            if (m_Fake->WebView(number).name != "old " + std::to_string(number))
                return false;
        }
        return true;
    }

    // Counts only the SetAdvancedSetting calls since the last ResetCalls, so it shows whether any
    // slot was written at all, not whether a value changed.
    bool SlotsUntouched() { return m_Fake->CountCalls("SetAdvancedSetting") == 0; }
};
} // namespace

// The third record read fails. The two views already built stay in the settings, the code is
// returned, and the bracket is still closed with Disconnect.
TEST_F(KvCfgWebViewsFakeTest, LoadFailsAtARecordThatCannotBeRead)
{
    m_Fake->FailAt("GetWebViewRecord", 3, 25145);
    CKvWebView20Settings settings;
    EXPECT_EQ(25145, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(3, m_Fake->CountCalls("GetWebViewRecord"));
    EXPECT_EQ(2, settings.WebViews.GetCount());
    EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
}

// Each kind of non-object answer to the first record read gives 25001 with nothing loaded.
// ResetCalls makes the count apply to each round alone.
TEST_F(KvCfgWebViewsFakeTest, LoadFailsAtARecordWithoutObject)
{
    for (EFakeVariant kind :
         {EFakeVariant::Empty, EFakeVariant::Number, EFakeVariant::NullDispatch})
    {
        m_Fake->ResetCalls();
        m_Fake->AnswerVariantAt("GetWebViewRecord", 1, kind);
        CKvWebView20Settings settings;
        EXPECT_EQ(25001, m_Cfg.LoadWebViews(settings));
        EXPECT_EQ(1, m_Fake->CountCalls("GetWebViewRecord"));
        EXPECT_EQ(0, settings.WebViews.GetCount());
    }
}

// The fields are reset before the bracket opens, so a failed Connect leaves zeros and an empty URL
// rather than the stale text.
TEST_F(KvCfgWebViewsFakeTest, LoadWithFailingConnectKeepsTheResetValues)
{
    // One bracket reads the slots and the records.
    m_Fake->FailAt("Connect", 1, 25004);
    CKvWebView20Settings settings;
    settings.URL.Assign("stale");
    EXPECT_EQ(25004, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(0, settings.Enabled);
    EXPECT_EQ(0, settings.RefreshSecs);
    EXPECT_STREQ("", settings.URL);
    EXPECT_EQ(0, m_Fake->CountCalls("GetWebViewRecord"));
}

// The second slot read fails. The load returns its code with the reset values and never reaches
// the records.
TEST_F(KvCfgWebViewsFakeTest, LoadFailsWhenTheSlotsCannotBeRead)
{
    // Defaults shown as if stored would be saved over the real settings.
    m_Fake->FailAt("GetAdvancedSetting", 2, 25195);
    CKvWebView20Settings settings;
    EXPECT_EQ(25195, m_Cfg.LoadWebViews(settings));
    EXPECT_EQ(0, settings.Enabled);
    EXPECT_EQ(0, settings.RefreshSecs);
    EXPECT_STREQ("", settings.URL);
    EXPECT_EQ(0, m_Fake->CountCalls("GetWebViewRecord"));
    EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
}

// The count is checked before the fake is called at all: 129 views give 25212, with no call
// recorded and no control file written.
TEST_F(KvCfgWebViewsFakeTest, SaveOfMoreThan128WebViewsWritesNothing)
{
    CKvWebView20Settings settings;
    MakeNewSettings(settings, 129);
    EXPECT_EQ(25212, m_Cfg.SaveWebViews(settings));
    EXPECT_TRUE(m_Fake->GetCalls().empty());
    EXPECT_FALSE(ControlFileExists());
}

// The ninth slot read fails while the save is still reading the slots, before it reads or writes
// any record or slot.
TEST_F(KvCfgWebViewsFakeTest, SaveStopsWhenTheSlotsCannotBeRead)
{
    m_Fake->FailAt("GetAdvancedSetting", 9, 25194);
    CKvWebView20Settings settings;
    MakeNewSettings(settings);
    EXPECT_EQ(25194, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ(0, m_Fake->CountCalls("GetWebViewRecord"));
    EXPECT_EQ(0, m_Fake->CountCalls("PutWebViewRecord"));
    EXPECT_TRUE(SlotsUntouched());
    EXPECT_FALSE(ControlFileExists());
}

TEST_F(KvCfgWebViewsFakeTest, FailingRecordStopsTheSave)
{
    struct Case
    {
        const char* operation;
        LONG code;
        int puts; // a record that cannot be handed out stops the save before any write
    };
    for (const Case& c : {Case{"GetWebViewRecord", 25145, 0}, Case{"PutWebViewRecord", 25147, 2}})
    {
        SCOPED_TRACE(c.operation);
        // SetUp runs again so that each case starts from the seeded records, and ClearScript drops
        // the previous case's failure before the new one is scripted.
        SetUp();
        m_Fake->ClearScript();
        // For reads, failing at the second call means no put at all, because every record is read
        // before any is written. For puts, failing at the second call counts two puts and may
        // leave record 0 rewritten, so the check starts at record 1.
        m_Fake->FailAt(c.operation, 2, c.code);
        CKvWebView20Settings settings;
        MakeNewSettings(settings);
        EXPECT_EQ(c.code, m_Cfg.SaveWebViews(settings));
        EXPECT_EQ(c.puts, m_Fake->CountCalls("PutWebViewRecord"));
        EXPECT_TRUE(HoldsOldRecordsFrom(1));
        EXPECT_TRUE(SlotsUntouched());
        EXPECT_FALSE(ControlFileExists());
        EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
    }
}

// A null object at the third read ends the save with 25001 before any record or slot is written.
TEST_F(KvCfgWebViewsFakeTest, RecordWithoutObjectStopsTheSave)
{
    m_Fake->AnswerVariantAt("GetWebViewRecord", 3, EFakeVariant::NullDispatch);
    CKvWebView20Settings settings;
    MakeNewSettings(settings);
    EXPECT_EQ(25001, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ(0, m_Fake->CountCalls("PutWebViewRecord"));
    EXPECT_TRUE(HoldsOldRecordsFrom(0));
    EXPECT_TRUE(SlotsUntouched());
}

TEST_F(KvCfgWebViewsFakeTest, FailingConnectWritesNothing)
{
    // One bracket reads the slots and writes the records and the slots.
    m_Fake->FailAt("Connect", 1, 25004);
    CKvWebView20Settings settings;
    MakeNewSettings(settings);
    EXPECT_EQ(25004, m_Cfg.SaveWebViews(settings));
    EXPECT_TRUE(HoldsOldRecordsFrom(0));
    EXPECT_TRUE(SlotsUntouched());
}

// With two views, the sixth and seventh reads are records 5 and 6. One fails and the other answers
// Empty, so both are skipped and keep their old names. Records 0 and 1 get the new views, the rest
// are emptied, and 128 − 2 = 126 puts are made.
TEST_F(KvCfgWebViewsFakeTest, UnavailableRecordBehindTheListIsSkipped)
{
    m_Fake->FailAt("GetWebViewRecord", 6, 25145);
    m_Fake->AnswerVariantAt("GetWebViewRecord", 7, EFakeVariant::Empty);
    CKvWebView20Settings settings;
    MakeNewSettings(settings, 2);
    EXPECT_EQ(0, m_Cfg.SaveWebViews(settings));
    EXPECT_EQ("old 5", m_Fake->WebView(5).name);
    EXPECT_EQ("old 6", m_Fake->WebView(6).name);
    EXPECT_EQ("", m_Fake->WebView(4).name);
    EXPECT_EQ("", m_Fake->WebView(127).name);
    EXPECT_EQ(126, m_Fake->CountCalls("PutWebViewRecord"));
}

TEST_F(KvCfgWebViewsFakeTest, SlotsFollowOnlyAfterEveryRecord)
{
    CKvWebView20Settings settings;
    MakeNewSettings(settings);
    settings.Enabled = 1;
    settings.RefreshSecs = 2;
    settings.URL.Assign("http://web/");
    settings.DefHtmlFile.Assign("start.htm");
    EXPECT_EQ(0, m_Cfg.SaveWebViews(settings));
    std::vector<std::string> operations = m_Fake->GetOperations();
    auto lastPut = std::find(operations.rbegin(), operations.rend(), "PutWebViewRecord");
    auto firstSet = std::find(operations.begin(), operations.end(), "SetAdvancedSetting");
    ASSERT_NE(operations.end(), firstSet);
    // operations.rend() − lastPut is the 1-based position of the last put, and firstSet − begin +
    // 1 is that of the first set. If the last put is at 130 and the first set at 131, 130 < 131
    // holds.
    EXPECT_LT(operations.rend() - lastPut, firstSet - operations.begin() + 1);
    EXPECT_EQ(128, m_Fake->CountCalls("PutWebViewRecord"));
    EXPECT_EQ(10, m_Fake->CountCalls("SetAdvancedSetting"));
    // RefreshSecs 2 is stored as 5.
    EXPECT_EQ("Enabled:=1;;RefreshSecs:=5;;URL:=http://web/;;DefHtmlFile:=start.htm",
              m_Fake->Slot(10));
    EXPECT_EQ("PowerShellCmd:=pwsh", m_Fake->Slot(7));
    // After a successful save the engine is told through a GlobalSettings line in the control
    // file.
    EXPECT_NE(std::string::npos, ReadControlFile().find("GlobalSettings="));
}

TEST_F(KvCfgWebViewsFakeTest, AFailedSlotWriteFailsTheSaveAndTellsTheEngineNothing)
{
    // The tenth slot write fails. The save returns 25196, closes with Disconnect and leaves the
    // control file absent.
    m_Fake->FailAt("SetAdvancedSetting", 10, 25196);
    CKvWebView20Settings settings;
    MakeNewSettings(settings);
    EXPECT_EQ(25196, m_Cfg.SaveWebViews(settings));
    // The component stores nothing of a bracket with a failed write: there is no change to tell.
    EXPECT_FALSE(ControlFileExists());
    EXPECT_EQ("Disconnect", m_Fake->GetOperations().back());
}
