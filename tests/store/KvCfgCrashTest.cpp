// A save killed after any of its component writes leaves a store that opens and holds the old
// records with the old slots or both new: the records and the slots are one bracket, committed
// whole or not at all.

#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <csignal>
#include <cstdlib>
#include <set>

namespace
{
// Says which state a reopened store holds for one part: the seeded old one, the one the save
// writes, or anything else.
enum class EPart
{
    Old,
    New,
    Mixed,
};

const char* PartName(EPart part)
{
    // Gives the label used in the trace line of each pass, so a failing pass shows which part was
    // mixed.
    return part == EPart::Old ? "old" : part == EPart::New ? "new" : "mixed";
}

class KvCfgCrashTest : public CKvCfgBackendStoreTest
{
protected:
    // Seeds 128 records named "old N" on folders 500 to 627 and ten slot texts, and snapshots them
    // as the old state. It then saves the store files so every pass can restore them. Last, it
    // builds what the save writes: two Web Views on folders 7 and 9, Web Access enabled, 30
    // refresh seconds and a URL.
    void SetUp() override
    {
        MakeStoreAndOpen();
        for (LONG number = 0; number < 128; ++number)
        {
            SStoredWebView row;
            row.name = "old " + std::to_string(number);
            row.folderId = 500 + number;
            m_Records.PutWebView(number, row);
        }
        // Every slot text differs from what the save writes back.
        const char* oldSlots[] = {
            "UncertainAsError:=1", "HttpLib:=x", "a", "b", "c", "", "", "", "", "Enabled:=0"};
        for (int slot = 1; slot <= 10; ++slot)
            m_Records.SetSlot(slot, oldSlots[slot - 1]);
        m_Old = m_Records.ReadAll();
        m_Fixture.SaveStoreState();

        for (LONG folder : {7, 9})
        {
            auto* view = new CKvWebView20;
            view->FolderId = folder;
            view->Name.Assign(("new " + std::to_string(folder)).c_str());
            m_New.WebViews.Add(view, 0);
        }
        m_New.Enabled = 1;
        m_New.RefreshSecs = 30;
        m_New.URL.Assign("http://new/");
    }

    // New means the count stays at 128, the first two rows are the saved Web Views in order, and
    // every later row equals a default-constructed record, so the save must blank the rows it no
    // longer fills. Anything that is neither this nor the old rows counts as mixed.
    EPart RecordsPart(const std::vector<SStoredWebView>& webViews) const
    {
        if (webViews == m_Old.webViews)
            return EPart::Old;
        bool isNew = webViews.size() == 128 && webViews[0].name == "new 7" &&
                     webViews[0].folderId == 7 && webViews[1].name == "new 9";
        for (size_t number = 2; isNew && number < webViews.size(); ++number)
            isNew = webViews[number] == SStoredWebView();
        return isNew ? EPart::New : EPart::Mixed;
    }

    // Any slot that still holds its old text makes the slots mixed, because every seeded text
    // differs from what the save writes. Otherwise slot 10 must carry the exact Web Access text,
    // with DefHtmlFile empty because the settings never set it.
    EPart SlotsPart(const std::vector<std::string>& slots) const
    {
        if (slots == m_Old.slots)
            return EPart::Old;
        for (size_t index = 0; index < slots.size(); ++index)
        {
            if (slots[index] == m_Old.slots[index])
                return EPart::Mixed;
        }
        return slots[9] == "Enabled:=1;;RefreshSecs:=30;;URL:=http://new/;;DefHtmlFile:="
                   ? EPart::New
                   : EPart::Mixed;
    }

    CStoreRecordsAccess::SSnapshot m_Old;
    CKvWebView20Settings m_New;
};
} // namespace

TEST_P(KvCfgCrashTest, StoreHoldsAWholeStateAfterAKillAtEveryWrite)
{
    int lastRank = 0;
    bool completed = false;
    std::set<int> ranksSeen;
    // Each pass restores the seeded store and runs the save in a child process that aborts after
    // the given number of writes. The loop ends at the first pass that exits normally, which means
    // the save needed fewer writes than the limit.
    for (int writes = 1; !completed && writes <= 400; ++writes)
    {
        SCOPED_TRACE("killed after write " + std::to_string(writes));
        m_Fixture.RestoreStoreState();
        int status = 0;
        EXPECT_EXIT(
            {
                setenv("VH_KVCFG_ABORT_AFTER_WRITES", std::to_string(writes).c_str(), 1);
                m_Cfg.SaveWebViews(m_New);
                std::_Exit(0);
            },
            [&status](int exitStatus)
            {
                // Records the status and accepts any, so the assertions below decide which
                // outcomes are allowed.
                status = exitStatus;
                return true;
            },
            "");
        completed = ::testing::ExitedWithCode(0)(status);
        // Only exit code 0 (the save finished) or SIGABRT (the write limit was reached) are
        // allowed.
        ASSERT_TRUE(completed || ::testing::KilledBySignal(SIGABRT)(status)) << status;

        CKvCfg reopened("CKvCfg");
        // A fresh connection must still open the store after the kill.
        ASSERT_EQ(0, reopened.Open());
        CStoreRecordsAccess::SSnapshot now = m_Records.ReadAll();
        EPart records = RecordsPart(now.webViews);
        EPart slots = SlotsPart(now.slots);
        SCOPED_TRACE(std::string("records ") + PartName(records) + ", slots " + PartName(slots));
        // Rank 1 is the whole old state, 3 the whole new one, and 0 any mix, which fails at once.
        // The rank may not fall from one pass to the next. The new state may show only on the pass
        // that finished, so every aborted pass must leave the old state.
        int rank = records == EPart::Old && slots == EPart::Old   ? 1
                   : records == EPart::New && slots == EPart::New ? 3
                                                                  : 0;
        ASSERT_NE(0, rank);
        EXPECT_GE(rank, lastRank);
        EXPECT_EQ(completed, rank == 3);
        lastRank = rank;
        ranksSeen.insert(rank);
    }
    // Reaching 400 passes without a finished save fails here.
    EXPECT_TRUE(completed);
    // Kills fell inside the bracket and after it.
    EXPECT_EQ((std::set<int>{1, 3}), ranksSeen);
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgCrashTest, AllStoreBackends(), StoreBackendName);
