// Two administrators, each a process with a user hive of its own, saving the Web Access at the
// same time for many rounds: every save lands whole or is refused with the conflict message,
// and no landed save is lost. Every save raises a sequence carried in the Web Access URL: the
// landed saves must hold each number from 1 up exactly once (a save built on a state that
// another save had already left would repeat a number), and each administrator finds its own
// last landed Web View name at its next load and at the end.

#include "common/ErrorText.h"
#include "store/KvCfg.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"
#include "tests/store/KvCfgStoreFixture.h"

#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <sstream>

namespace
{
constexpr int kRounds = 200;

struct SAdministrator
{
    std::string tag;
    LONG folderId;
};
constexpr SAdministrator kAdministrators[] = {{"alice", 21}, {"bob", 22}};

// What one saver printed.
struct SRounds
{
    std::map<int, long> landed; // round -> sequence
    std::set<int> refused;
};

class KvCfgConcurrentSaveTest : public CKvCfgBackendStoreTest
{
protected:
    void SetUp() override { MakeStoreAndOpen(); }

    // A user hive of its own that names the same data folder; the command that runs the saver
    // with it.
    std::vector<std::string> SaverCommand(const SAdministrator& administrator)
    {
        const std::string userRoot =
            m_Fixture.GetRoots().GetSystemRoot() + "/users/" + administrator.tag;
        std::filesystem::create_directories(userRoot);
        WriteFile(userRoot + "/HKCU.reg", m_Fixture.GetRoots().ReadHive("HKCU"));
        return {"env",
                "VH_USER_ROOT=" + userRoot,
                CStoreFixture::GetBinDir() + "/webaccess_saver",
                administrator.tag,
                std::to_string(administrator.folderId),
                std::to_string(kRounds)};
    }

    static SRounds Parse(const SProgramRun& run)
    {
        CVhcString conflict;
        FormatError(KV_CODE_WEB_ACCESS_CHANGED, conflict);
        SRounds rounds;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);)
        {
            std::istringstream words(line);
            std::string outcome;
            int round = 0;
            words >> outcome >> round;
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (outcome == "landed")
                rounds.landed[round] = std::stol(rest);
            else if (outcome == "refused" && rest == conflict.GetText())
                rounds.refused.insert(round);
            else
                ADD_FAILURE() << "neither landed nor refused with the conflict message: " << line;
        }
        return rounds;
    }
};
} // namespace

TEST_P(KvCfgConcurrentSaveTest, EverySaveLandsWholeOrIsRefusedAndNoneIsLost)
{
    std::vector<std::future<SProgramRun>> runs;
    for (const SAdministrator& administrator : kAdministrators)
        runs.push_back(std::async(std::launch::async, CStoreFixture::RunProgram,
                                  SaverCommand(administrator), std::string()));
    std::set<long> sequences;
    size_t landed = 0;
    size_t refused = 0;
    std::map<LONG, std::string> lastNames;
    for (size_t at = 0; at < runs.size(); ++at)
    {
        const SAdministrator& administrator = kAdministrators[at];
        const SProgramRun run = runs[at].get();
        SCOPED_TRACE(administrator.tag);
        ASSERT_EQ(0, run.exitCode) << run.out << run.err;
        const SRounds rounds = Parse(run);
        ASSERT_EQ(static_cast<size_t>(kRounds), rounds.landed.size() + rounds.refused.size());
        ASSERT_FALSE(rounds.landed.empty());
        long previous = 0;
        for (const auto& [round, sequence] : rounds.landed)
        {
            EXPECT_LT(previous, sequence) << "round " << round;
            previous = sequence;
            EXPECT_TRUE(sequences.insert(sequence).second)
                << "sequence " << sequence << " landed twice: a save was overwritten";
        }
        landed += rounds.landed.size();
        refused += rounds.refused.size();
        lastNames[administrator.folderId] =
            administrator.tag + " " + std::to_string(rounds.landed.rbegin()->first);
    }
    // 1 ... landed, each once: no landed save was built on a state another save had left.
    ASSERT_FALSE(sequences.empty());
    EXPECT_EQ(1, *sequences.begin());
    EXPECT_EQ(static_cast<long>(landed), *sequences.rbegin());
    // The saves really overlapped.
    EXPECT_GT(refused, 0u);

    CKvWebView20Settings stored;
    ASSERT_EQ(0, m_Cfg.LoadWebViews(stored));
    EXPECT_STREQ(("https://seq/" + std::to_string(landed)).c_str(), stored.URL.GetText());
    std::map<LONG, std::string> storedNames;
    for (CVhcBase* item = stored.WebViews.GetFirst(); item; item = stored.WebViews.GetNext())
    {
        const auto* webView = static_cast<const CKvWebView20*>(item);
        storedNames[webView->FolderId] = webView->Name.GetText();
    }
    EXPECT_EQ(lastNames, storedNames);
}

INSTANTIATE_TEST_SUITE_P(Backends, KvCfgConcurrentSaveTest, AllStoreBackends(), StoreBackendName);
