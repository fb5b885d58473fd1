// kvcfg's listings against a writer process that switches the store between two complete states
// over and over: each listing reads one committed state, never a mix of the two.

#include "components/vhkvcfg/KvCfgAdmin.h"
#include "components/vhkvcfg/KvTreeText.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kLeastSwitches = 1000;
constexpr int kLeastListings = 12;

struct SStoreState
{
    std::vector<SKvWebViewRow> webViews;
    std::vector<SKvNodeRow> nodes;
    std::string treeText;
};

// The two states differ in every Web View record and in the number, names and shape of the
// nodes.
SStoreState MakeState(bool second)
{
    SStoreState state;
    const std::string tag = second ? "B" : "A";
    for (int number = 0; number < KV_WEB_VIEW_COUNT; ++number)
    {
        SKvWebViewRow row;
        row.number = number;
        row.enabled = second ? 0 : -1;
        row.name = tag + "-view-" + std::to_string(number);
        row.folderId = second ? 1000 + number : number;
        row.filtersText = tag + ":1;2;3";
        row.clientRefreshSecs = second ? 120 : 60;
        state.webViews.push_back(row);
    }
    const int count = second ? 30 : 40;
    std::vector<std::pair<int32_t, int32_t>> links;
    for (int id = 1; id <= count; ++id)
    {
        SKvNodeRow row;
        int32_t parent = id == 1 ? 0 : (second ? id - 1 : id / 2);
        row.values[KV_NODE_ID] = std::to_string(id);
        row.values[KV_NODE_KIND] = "1";
        row.values[KV_NODE_NAME] = tag + "-node-" + std::to_string(id);
        row.parentId = parent;
        state.nodes.push_back(row);
        links.emplace_back(id, parent);
    }
    state.treeText = MakeTreeText(links);
    return state;
}

int WriteState(CKvCfgAdmin& admin, const SStoreState& state)
{
    int code = admin.WriteWebViews(state.webViews);
    return code != 0 ? code : admin.ReplaceNodes(state.nodes, state.treeText);
}

bool StopAsked(int stopFd)
{
    pollfd ask = {stopFd, POLLIN, 0};
    return poll(&ask, 1, 0) != 0;
}

// The writer process: switches until it has switched often enough and the test asks it to stop
// (the test closes the other end of the pipe).
[[noreturn]] void RunWriter(const std::string& dataFolder, int stopFd)
{
    const SStoreState states[] = {MakeState(false), MakeState(true)};
    CKvCfgAdmin admin;
    int code = admin.OpenStore(dataFolder);
    for (int switches = 0; code == 0; ++switches)
    {
        if (switches >= kLeastSwitches && StopAsked(stopFd))
            _exit(0);
        code = WriteState(admin, states[(switches + 1) % 2]);
    }
    fprintf(stderr, "writer: store code %d\n", code);
    _exit(1);
}
} // namespace

class KvcfgSnapshot : public ::testing::Test
{
protected:
    // The store lives in memory where the machine has /dev/shm, so that a thousand switches do
    // not wait for the disk; elsewhere in the test's own data folder.
    void SetUp() override
    {
        char pattern[] = "/dev/shm/vh-kvcfg-snapshot-XXXXXX";
        m_InMemory = mkdtemp(pattern) != nullptr;
        m_Folder = m_InMemory ? std::string(pattern) + "/data" : m_Fixture.GetDataFolder();
        ASSERT_EQ(0, Kvcfg({"create"}).exitCode);
    }
    void TearDown() override
    {
        if (m_InMemory)
            std::filesystem::remove_all(std::filesystem::path(m_Folder).parent_path());
    }

    SProgramRun Kvcfg(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> command = {CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder",
                                            m_Folder};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return CStoreFixture::RunProgram(command);
    }

    // What list-webviews and dump-nodes print for a state.
    std::pair<std::string, std::string> Listings(const SStoreState& state)
    {
        CKvCfgAdmin admin;
        EXPECT_EQ(0, admin.OpenStore(m_Folder));
        EXPECT_EQ(0, WriteState(admin, state));
        return {Kvcfg({"list-webviews"}).out, Kvcfg({"dump-nodes"}).out};
    }

    CStoreFixture m_Fixture;
    bool m_InMemory = false;
    std::string m_Folder;
};

TEST_F(KvcfgSnapshot, ListingsShowOneCommittedStateWhileAWriterSwitchesIt)
{
    const auto [viewsA, nodesA] = Listings(MakeState(false));
    const auto [viewsB, nodesB] = Listings(MakeState(true));
    ASSERT_NE(viewsA, viewsB);
    ASSERT_NE(nodesA, nodesB);

    int stop[2];
    ASSERT_EQ(0, pipe2(stop, O_CLOEXEC));
    pid_t writer = fork();
    ASSERT_NE(-1, writer);
    if (writer == 0)
    {
        close(stop[1]);
        RunWriter(m_Folder, stop[0]);
    }
    close(stop[0]);

    int listings = 0, seenA = 0, seenB = 0, mixed = 0, status = -1;
    bool running = true;
    while (running)
    {
        for (const char* command : {"list-webviews", "dump-nodes"})
        {
            SProgramRun run = Kvcfg({command});
            EXPECT_EQ(0, run.exitCode) << command << ": " << run.err;
            bool isA = run.out == viewsA || run.out == nodesA;
            bool isB = run.out == viewsB || run.out == nodesB;
            seenA += isA;
            seenB += isB;
            mixed += !isA && !isB;
            ++listings;
        }
        if (listings == 2 * kLeastListings)
            close(stop[1]);
        running = listings < 2 * kLeastListings || waitpid(writer, &status, WNOHANG) == 0;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    EXPECT_EQ(0, mixed) << "of " << listings << " listings";
    // Both states were seen, so that the listings really ran while the store changed.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
}
