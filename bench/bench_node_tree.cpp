// Loading the node tree through the configuration component and building its folder list,
// against the floor of the same work: one prepared SELECT over every column of every Nodes row,
// both as a bare read (each value fetched, nothing kept) and as a copying read (every value into
// memory). Reference and subject alternate in each iteration; the ratios are per repetition, and
// the medians over the repetitions are what to read. Also the memory of a load: the heap peak
// through the allocator, and the resident peak of a child process that loads the tree the way the
// program does (tree, parents update, folder list).
// Also the Web View properties dialog as the main dialog opens it for a new Web View on the
// loaded tree, against building the folder list alone: every open after the first, with the
// folder list sorted by path already made, and the first, which makes that list from the main
// dialog's unsorted one (copy and sort) before it opens.

#include "bench/BenchTools.h"
#include "bench/HeapCount.h"
#include "components/vhkvcfg/KvCfgAdmin.h"
#include "model/FolderList.h"
#include "model/KvNode.h"
#include "platform/ComBstr.h"
#include "platform/ComPtr.h"
#include "platform/ComVariant.h"
#include "platform/Process.h"
#include "platform/ProductKeys.h"
#include "platform/Registry.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiRuntime.h"
#include "platform/ui/UiTestDriver.h"
#include "resources/Resources.h"
#include "resources/resource.h"
#include "store/KvCfg.h"
#include "store/KvCfgStoreFactory.h"
#include "store/KvWebView20.h"
#include "webaccess/DlgWebViewProps.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// The engine update interval the dialog compares the client refresh with.
constexpr LONG kEngineRefreshSeconds = 60;

constexpr int kMaxFolderDepth = 8;

// A temporary installation: system and user roots of its own, the component registered.
class CBenchInstallation
{
public:
    CBenchInstallation()
    {
        char pattern[] = "/tmp/vh-bench-node-tree-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_base = pattern;
        setenv("VH_SYSTEM_ROOT", (m_base + "/system").c_str(), 1);
        setenv("VH_USER_ROOT", (m_base + "/user").c_str(), 1);
        const std::string binFolder =
            std::filesystem::path(GetOwnProgramPath()).parent_path().string();
        m_ready = WriteRegistryText(HKEY_CLASSES_ROOT, kComponentServerKey, nullptr,
                                    binFolder + "/VhKvCfg.dll");
    }
    ~CBenchInstallation()
    {
        if (!m_base.empty())
            std::filesystem::remove_all(m_base);
    }

    bool IsReady() const { return m_ready; }
    std::string GetDataFolder(int nodeCount) const
    {
        return m_base + "/data" + std::to_string(nodeCount);
    }

private:
    std::string m_base;
    bool m_ready = false;
};

CBenchInstallation& GetInstallation()
{
    static CBenchInstallation installation;
    return installation;
}

// nodeCount nodes: 10% folders nested up to 8 levels below root folder 1, the checks spread
// over the folders, 20% of all nodes depending on two others.
struct SBenchTree
{
    std::vector<SKvNodeRow> rows;
    std::string treeText;
};

void SetValue(SKvNodeRow& row, EKvNodeField field, const std::string& value)
{
    row.values[field] = value;
}

// The flat form: for each parent an entry naming its first child, and in the first child's
// entry its own first child followed by all its following siblings.
std::string MakeFlatTreeText(const std::map<int, std::vector<int>>& children, int nodeCount)
{
    std::vector<std::string> entries(static_cast<std::size_t>(nodeCount) + 1);
    for (const auto& [parent, list] : children)
    {
        std::string& own = entries[static_cast<std::size_t>(parent)];
        if (own.empty())
            own = std::to_string(list.front());
        else
            own.replace(0, own.find(','), std::to_string(list.front()));
        std::string& first = entries[static_cast<std::size_t>(list.front())];
        std::string siblings;
        for (std::size_t index = 1; index < list.size(); ++index)
            siblings.append(",").append(std::to_string(list[index]));
        first = (first.empty() ? std::string("0") : first) + siblings;
    }
    std::string text;
    for (int id = 1; id <= nodeCount; ++id)
    {
        if (entries[static_cast<std::size_t>(id)].empty())
            continue;
        if (!text.empty())
            text.append(";");
        text.append(std::to_string(id)).append("=").append(entries[static_cast<std::size_t>(id)]);
    }
    return text;
}

SBenchTree MakeBenchTree(int nodeCount)
{
    std::mt19937 random(20261216);
    const int folderCount = nodeCount / 10;
    std::vector<int> depth(static_cast<std::size_t>(nodeCount) + 1, 0);
    std::map<int, std::vector<int>> children;
    SBenchTree tree;
    for (int id = 1; id <= nodeCount; ++id)
    {
        const bool folder = id <= folderCount;
        int parent = 0;
        if (id > 1)
        {
            do
                parent = 1 + static_cast<int>(random() %
                                              static_cast<unsigned>(std::min(id - 1, folderCount)));
            while (folder && depth[static_cast<std::size_t>(parent)] >= kMaxFolderDepth - 1);
            depth[static_cast<std::size_t>(id)] = depth[static_cast<std::size_t>(parent)] + 1;
            children[parent].push_back(id);
        }
        SKvNodeRow row;
        row.parentId = parent;
        SetValue(row, KV_NODE_ID, std::to_string(id));
        SetValue(row, KV_NODE_KIND, folder ? "1" : std::to_string(10 + id % 50));
        SetValue(row, KV_NODE_NAME, (folder ? "Folder " : "Check ") + std::to_string(id));
        SetValue(row, KV_NODE_DESCRIPTION, "Rack " + std::to_string(id % 40) + "||Room 2");
        SetValue(row, KV_NODE_PARAMETER1, "host-" + std::to_string(id) + ".example.net");
        SetValue(row, KV_NODE_SCAN_FREQUENCY1, "60");
        SetValue(row, KV_NODE_NOTIFICATION_FLAGS, "1 0 1 0");
        if (random() % 5 == 0)
            SetValue(row, KV_NODE_DEPENDS_ON,
                     std::to_string(1 + random() % static_cast<unsigned>(nodeCount)) + ";" +
                         std::to_string(1 + random() % static_cast<unsigned>(folderCount)));
        tree.rows.push_back(std::move(row));
    }
    tree.treeText = MakeFlatTreeText(children, nodeCount);
    return tree;
}

// Makes the store of that size once per run.
bool PrepareStore(int nodeCount)
{
    static std::map<int, bool> made;
    if (made.count(nodeCount) != 0)
        return made[nodeCount];
    CBenchInstallation& installation = GetInstallation();
    bool ready = installation.IsReady();
    if (ready)
    {
        CKvCfgAdmin admin;
        const SBenchTree tree = MakeBenchTree(nodeCount);
        ready = admin.CreateStore(installation.GetDataFolder(nodeCount), "861") == 0 &&
                admin.ReplaceNodes(tree.rows, tree.treeText) == 0;
    }
    made[nodeCount] = ready;
    return ready;
}

bool UseStore(int nodeCount)
{
    return WriteRegistryText(HKEY_CURRENT_USER, kProductKey, "ProgDataFolder",
                             GetInstallation().GetDataFolder(nodeCount));
}

// The plain scan: every column of every Nodes row into memory.
struct SScannedRow
{
    std::vector<sqlite3_int64> numbers;
    std::vector<std::string> texts;
};

std::size_t ScanNodes(const std::string& storePath, std::vector<SScannedRow>& rows)
{
    rows.clear();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Nodes", -1, &select, nullptr);
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW)
    {
        SScannedRow& row = rows.emplace_back();
        const int columns = sqlite3_column_count(select);
        for (int column = 0; column < columns; ++column)
        {
            if (sqlite3_column_type(select, column) == SQLITE_INTEGER)
                row.numbers.push_back(sqlite3_column_int64(select, column));
            else
                row.texts.emplace_back(
                    reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                    static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows.size();
}

// The bare read: the same statement, every value fetched as its type and touched, none kept.
std::size_t ReadNodesBare(const std::string& storePath)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(db);
        return 0;
    }
    std::size_t rows = 0;
    sqlite3_int64 sum = 0;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM Nodes", -1, &select, nullptr);
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW)
    {
        ++rows;
        const int columns = sqlite3_column_count(select);
        for (int column = 0; column < columns; ++column)
        {
            if (sqlite3_column_type(select, column) == SQLITE_INTEGER)
                sum += sqlite3_column_int64(select, column);
            else
            {
                const unsigned char* text = sqlite3_column_text(select, column);
                sum += sqlite3_column_bytes(select, column) + (text != nullptr ? text[0] : 0);
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// The component's part of the load: every record walked and read into one reused node.
std::size_t WalkRecords(CKvCfg& cfg)
{
    CComPtr<IKvCfgStore> store;
    if (CreateKvCfgStore(store.Receive()) != S_OK)
        return 0;
    std::size_t records = 0;
    LONG code = 0;
    store->Connect();
    CComVariant record;
    CComBstr noFilter = CComBstr::FromUtf8("");
    CKvNode scratch;
    store->GetFirstNode(noFilter.Get(), 0, record.Receive());
    for (store->GetLastErrorCode(&code); code == 0; store->GetLastErrorCode(&code))
    {
        scratch.Reset();
        records += cfg.ReadNodeRecord(record.Get(), scratch) == 0 ? 1 : 0;
        store->GetNextNode(record.Receive());
    }
    store->Disconnect();
    return records;
}

std::size_t CountTreeNodes(const CKvNode* first)
{
    std::size_t count = 0;
    std::vector<const CKvNode*> chains{first};
    while (!chains.empty())
    {
        const CKvNode* node = chains.back();
        chains.pop_back();
        for (; node != nullptr; node = node->Cfg.Next.Node)
        {
            ++count;
            if (node->Cfg.Child.Node != nullptr)
                chains.push_back(node->Cfg.Child.Node);
        }
    }
    return count;
}

// One kilobyte figure of /proc/self/status ("VmRSS", "VmHWM").
double ReadStatusKiB(const char* name)
{
    std::ifstream status("/proc/self/status");
    const std::size_t length = std::strlen(name);
    for (std::string line; std::getline(status, line);)
    {
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atof(line.c_str() + length + 1);
    }
    return 0;
}

// The load as the main dialog makes it, in a child process: the resident memory that it adds
// at its peak, and the child's whole peak, in KiB. The child starts from this process's pages,
// so the peak is first set back to what is resident (clear_refs 5).
bool MeasureLoadRss(int nodeCount, double& addedKiB, double& peakKiB)
{
    malloc_trim(0);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        double figures[2] = {ReadStatusKiB("VmRSS"), 0};
        CKvCfg cfg("CKvCfg");
        CKvNode* root = nullptr;
        bool done = UseStore(nodeCount) && cfg.Open() == 0 && cfg.LoadNodeTree(root, 1, 1) == 0;
        CFolderList folders;
        folders.AddFolders(root, "", 0);
        done = done && folders.GetCount() == nodeCount / 10;
        figures[1] = ReadStatusKiB("VmHWM");
        figures[0] = figures[1] - figures[0];
        const bool sent = done && write(pipeEnds[1], figures, sizeof figures) == sizeof figures;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    double figures[2] = {0, 0};
    const bool received = child > 0 && read(pipeEnds[0], figures, sizeof figures) == sizeof figures;
    close(pipeEnds[0]);
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    addedKiB = figures[0];
    peakKiB = figures[1];
    return received && ended;
}

void BM_NodeTreeLoad(benchmark::State& state)
{
    const int nodeCount = static_cast<int>(state.range(0));
    const int updateParents = static_cast<int>(state.range(1));
    if (!PrepareStore(nodeCount) || !UseStore(nodeCount))
    {
        state.SkipWithError("the store could not be made");
        return;
    }
    CKvCfg cfg("CKvCfg");
    if (cfg.Open() != 0)
    {
        state.SkipWithError("the store could not be opened");
        return;
    }
    const std::string storePath =
        GetInstallation().GetDataFolder(nodeCount) + "/Configuration/Config.sdf";
    double bareSeconds = 0;
    double scanSeconds = 0;
    double walkSeconds = 0;
    double loadSeconds = 0;
    double folderSeconds = 0;
    std::size_t peakBytes = 0;
    std::vector<SScannedRow> scanned;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const std::size_t bareRows = ReadNodesBare(storePath);
        bareSeconds += SecondsSince(start);

        start = BenchClock::now();
        const std::size_t records = ScanNodes(storePath, scanned);
        scanSeconds += SecondsSince(start);
        scanned.clear();
        scanned.shrink_to_fit();

        start = BenchClock::now();
        const std::size_t walked = WalkRecords(cfg);
        walkSeconds += SecondsSince(start);

        const std::size_t liveBefore = StartHeapPeak();
        CKvNode* root = nullptr;
        start = BenchClock::now();
        const LONG code = cfg.LoadNodeTree(root, 1, updateParents);
        loadSeconds += SecondsSince(start);

        start = BenchClock::now();
        CFolderList folders;
        folders.AddFolders(root, "", 0);
        folderSeconds += SecondsSince(start);
        peakBytes = std::max(peakBytes, g_peakBytes.load() - liveBefore);

        const std::size_t treeNodes = CountTreeNodes(root);
        const int folderCount = folders.GetCount();
        cfg.ReleaseTree(root, 0);
        if (code != 0 || treeNodes != records || walked != records || bareRows != records ||
            folderCount != nodeCount / 10)
        {
            state.SkipWithError("the tree does not hold every record of the store");
            return;
        }
    }
    double rssAddedKiB = 0;
    double rssPeakKiB = 0;
    if (!MeasureLoadRss(nodeCount, rssAddedKiB, rssPeakKiB))
    {
        state.SkipWithError("the load in a child process failed");
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double totalSeconds = loadSeconds + folderSeconds;
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["bare_read_ms"] = bareSeconds * 1e3 / iterations;
    state.counters["copy_read_ms"] = scanSeconds * 1e3 / iterations;
    state.counters["records_ms"] = walkSeconds * 1e3 / iterations;
    state.counters["records_ratio"] = walkSeconds / scanSeconds;
    state.counters["load_ms"] = loadSeconds * 1e3 / iterations;
    state.counters["folders_ms"] = folderSeconds * 1e3 / iterations;
    state.counters["total_ratio_to_copy_read"] = totalSeconds / scanSeconds;
    state.counters["total_ratio_to_bare_read"] = totalSeconds / bareSeconds;
    state.counters["us_per_node"] = totalSeconds * 1e6 / iterations / nodeCount;
    state.counters["heap_peak_MiB"] = static_cast<double>(peakBytes) / kMiB;
    state.counters["heap_peak_bytes_per_node"] = static_cast<double>(peakBytes) / nodeCount;
    state.counters["rss_added_MiB"] = rssAddedKiB / 1024.0;
    state.counters["rss_added_bytes_per_node"] = rssAddedKiB * 1024.0 / nodeCount;
    state.counters["rss_peak_MiB"] = rssPeakKiB / 1024.0;
}
// The dialog is opened with a driver that cancels it as soon as it stands: what is measured is
// its preparation (OnInitDialog), not a user's time.
void BM_FolderBox(benchmark::State& state)
{
    const int nodeCount = static_cast<int>(state.range(0));
    if (!PrepareStore(nodeCount) || !UseStore(nodeCount))
    {
        state.SkipWithError("the store could not be made");
        return;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CUiRuntime runtime;
    RegisterResourceTables();
    CKvCfg cfg("CKvCfg");
    CKvNode* root = nullptr;
    if (cfg.Open() != 0 || cfg.LoadNodeTree(root, 1, 0) != 0)
    {
        cfg.ReleaseTree(root, 0);
        state.SkipWithError("the tree could not be loaded");
        return;
    }
    CKvWebView20 webView;
    webView.Enabled = 1;
    webView.ShowInIndex = 1;
    webView.ClientRefreshSecs = 10;
    const CVhcListNum noUsedFolders;
    int choices = 0;
    CUiTestDriver driver(
        [&choices](CUiDrivenDialog& dialog)
        {
            choices = dialog.GetComboCount(IDC_FOLDER_COMBO);
            dialog.End(IDCANCEL);
        });
    // The dialog as Add View opens it; whether its folder box holds every folder.
    auto openDialog = [&](const CFolderList& folders)
    {
        choices = 0;
        {
            CDlgWebViewProps dialog(nullptr, nullptr, folders, webView, 1, "http://kv.example/web",
                                    noUsedFolders, kEngineRefreshSeconds);
            dialog.DoModal();
        }
        return choices == nodeCount / 10 + 1;
    };
    // The main dialog's unsorted list, made at its start, and the sorted one that its first Web
    // View dialog makes from it and every later one reuses.
    CFolderList mainFolders;
    mainFolders.AddFolders(root, "", 0);
    CFolderList sortedFolders;
    sortedFolders.CopySortedFrom(mainFolders);
    double listSeconds = 0;
    double dialogSeconds = 0;
    double firstOpenSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        {
            CFolderList folders;
            folders.AddFolders(root, "", 0);
            benchmark::DoNotOptimize(folders.GetCount());
        }
        listSeconds += SecondsSince(start);

        start = BenchClock::now();
        bool complete = openDialog(sortedFolders);
        dialogSeconds += SecondsSince(start);

        // The sorted list outlives the first open, as in the main dialog: its release is not
        // part of the open.
        CFolderList firstFolders;
        start = BenchClock::now();
        firstFolders.CopySortedFrom(mainFolders);
        complete = openDialog(firstFolders) && complete;
        firstOpenSeconds += SecondsSince(start);
        if (!complete)
        {
            state.SkipWithError("the folder box does not hold every folder");
            break;
        }
    }
    cfg.ReleaseTree(root, 0);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["folder_list_ms"] = listSeconds * 1e3 / iterations;
    state.counters["dialog_open_ms"] = dialogSeconds * 1e3 / iterations;
    state.counters["first_open_ms"] = firstOpenSeconds * 1e3 / iterations;
    state.counters["dialog_ratio_to_folder_list"] = dialogSeconds / listSeconds;
    state.counters["first_open_ratio_to_folder_list"] = firstOpenSeconds / listSeconds;
}
} // namespace

// 100,000 nodes without and with the parents update; the scaling table with it, as the main
// dialog loads.
BENCHMARK(BM_NodeTreeLoad)
    ->ArgNames({"nodes", "update_parents"})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({300000, 1})
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FolderBox)
    ->ArgName("nodes")
    ->Arg(100000)
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
