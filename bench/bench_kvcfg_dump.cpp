// kvcfg as the administrator runs it, as a child process:
// - dump-nodes of 10,000 and 100,000 nodes: the peak memory of the process (ru_maxrss of the
//   child), which streaming keeps flat as the store grows, and its time against `sqlite3 .dump`
//   of the same store file;
// - import of 100,000 nodes from a node file against `sqlite3 .import` of the same rows (every
//   column, as CSV) into the same table of a fresh store;
// - import of a chain of nested folders 10,000 and 20,000 deep: twice the depth should take about
//   twice the time.
// Each figure is one run of each side, alternating; the medians over 7 repetitions are what to
// read.

#include "bench/BenchTools.h"
#include "components/vhkvcfg/KvCfgAdmin.h"
#include "components/vhkvcfg/KvTreeText.h"
#include "platform/Process.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

constexpr int kSmallStore = 10000;
constexpr int kLargeStore = 100000;
constexpr int kShallowChain = 10000;
constexpr int kDeepChain = 20000;
constexpr int kImportNodes = 100000;
constexpr int kRepetitions = 7;

struct SChildRun
{
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

// Runs a program without a shell, its output into a file; the time and the peak memory are the
// child's own.
SChildRun RunChild(const std::vector<std::string>& command, const std::string& outputPath)
{
    SChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    BenchClock::time_point start = BenchClock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        rusage usage = {};
        if (wait4(pid, &status, 0, &usage) == pid)
        {
            run.seconds = SecondsSince(start);
            run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The stores and files of one run, removed at its end.
class CBenchFolder
{
public:
    CBenchFolder()
    {
        m_Base = fs::temp_directory_path() /
                 ("vh-bench-kvcfg-" + std::to_string(BenchClock::now().time_since_epoch().count()));
        fs::create_directories(m_Base);
    }
    ~CBenchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_Base, ignored);
    }
    std::string Path(const std::string& name) const { return (m_Base / name).string(); }

private:
    fs::path m_Base;
};

CBenchFolder& GetFolder()
{
    static CBenchFolder folder;
    return folder;
}

std::string Kvcfg()
{
    return (fs::path(GetOwnProgramPath()).parent_path() / "kvcfg").string();
}

std::string StoreFile(const std::string& dataFolder)
{
    return dataFolder + "/Configuration/Config.sdf";
}

// 10% folders, the checks spread over them, with the texts a real check has.
std::vector<SKvNodeRow> MakeNodes(int count, std::string& treeText)
{
    const int folders = count / 10;
    std::vector<SKvNodeRow> rows;
    std::vector<std::pair<int32_t, int32_t>> links;
    for (int id = 1; id <= count; ++id)
    {
        const bool folder = id <= folders;
        SKvNodeRow row;
        row.parentId = id == 1 ? 0 : (folder ? id / 2 : 1 + id % folders);
        row.values[KV_NODE_ID] = std::to_string(id);
        row.values[KV_NODE_KIND] = folder ? "1" : std::to_string(10 + id % 50);
        row.values[KV_NODE_NAME] = (folder ? "Folder " : "Check ") + std::to_string(id);
        row.values[KV_NODE_DESCRIPTION] = "Rack " + std::to_string(id % 40) + "||Room 2";
        row.values[KV_NODE_PARAMETER1] = "host-" + std::to_string(id) + ".example.net";
        row.values[KV_NODE_SCAN_FREQUENCY1] = "60";
        row.values[KV_NODE_NOTIFICATION_FLAGS] = "1 0 1 0";
        links.emplace_back(id, row.parentId);
        rows.push_back(std::move(row));
    }
    treeText = MakeTreeText(links);
    return rows;
}

// Made in a child process of its own: the rows never raise this process's memory, whose peak
// a spawned child starts from (its ru_maxrss counts the spawning process's peak too).
bool MakeStore(int count, const std::string& folder)
{
    pid_t pid = fork();
    if (pid == 0)
    {
        std::string treeText;
        std::vector<SKvNodeRow> rows = MakeNodes(count, treeText);
        CKvCfgAdmin admin;
        bool made =
            admin.CreateStore(folder, "861") == 0 && admin.ReplaceNodes(rows, treeText) == 0;
        _exit(made ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The store of that size, made once per run; "" when it cannot be made.
std::string PrepareStore(int count)
{
    static std::map<int, std::string> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    std::string folder = GetFolder().Path("data" + std::to_string(count));
    return made[count] = MakeStore(count, folder) ? folder : std::string();
}

// This process's own peak: the floor under every child's figure.
double OwnPeakMiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

size_t CountLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}

SChildRun DumpNodes(const std::string& dataFolder, const std::string& outputPath)
{
    return RunChild({Kvcfg(), "--data-folder", dataFolder, "dump-nodes"}, outputPath);
}

void BM_KvcfgDumpNodes(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string folder = PrepareStore(count);
    const std::string output = GetFolder().Path("dump.txt");
    if (folder.empty() || !DumpNodes(folder, output).ok ||
        CountLines(output) != static_cast<size_t>(count))
    {
        state.SkipWithError("the store could not be made or dumped");
        return;
    }
    double kvcfgSeconds = 0, sqliteSeconds = 0, kvcfgPeak = 0, sqlitePeak = 0;
    for (auto _ : state)
    {
        SChildRun dump = DumpNodes(folder, output);
        SChildRun plain = RunChild({"sqlite3", StoreFile(folder), ".dump"}, output);
        if (!dump.ok || !plain.ok)
        {
            state.SkipWithError("kvcfg or sqlite3 failed");
            return;
        }
        kvcfgSeconds += dump.seconds;
        sqliteSeconds += plain.seconds;
        kvcfgPeak = std::max(kvcfgPeak, dump.peakMiB);
        sqlitePeak = std::max(sqlitePeak, plain.peakMiB);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["kvcfg_ms"] = kvcfgSeconds * 1e3 / iterations;
    state.counters["sqlite_dump_ms"] = sqliteSeconds * 1e3 / iterations;
    state.counters["time_ratio"] = kvcfgSeconds / sqliteSeconds;
    state.counters["kvcfg_peak_MiB"] = kvcfgPeak;
    state.counters["sqlite_peak_MiB"] = sqlitePeak;
}

// The peak of the large dump over the small one: 1 is flat, 10 would grow with the store.
void BM_KvcfgDumpPeakGrowth(benchmark::State& state)
{
    const std::string small = PrepareStore(kSmallStore);
    const std::string large = PrepareStore(kLargeStore);
    const std::string output = GetFolder().Path("growth.txt");
    double smallPeak = 0, largePeak = 0;
    for (auto _ : state)
    {
        SChildRun first = DumpNodes(small, output);
        SChildRun second = DumpNodes(large, output);
        if (small.empty() || large.empty() || !first.ok || !second.ok)
        {
            state.SkipWithError("the stores could not be made or dumped");
            return;
        }
        smallPeak = std::max(smallPeak, first.peakMiB);
        largePeak = std::max(largePeak, second.peakMiB);
    }
    state.counters["peak_10k_MiB"] = smallPeak;
    state.counters["peak_100k_MiB"] = largePeak;
    state.counters["peak_growth"] = largePeak / smallPeak;
    state.counters["bench_own_peak_MiB"] = OwnPeakMiB();
}

std::string WriteChainFile(int depth)
{
    std::string path = GetFolder().Path("chain" + std::to_string(depth) + ".txt");
    std::ofstream file(path, std::ios::binary);
    for (int id = 1; id <= depth; ++id)
        file << "id=" << id << " kind=1 name=F" << id << " parent=" << id - 1 << "\n";
    return path;
}

// Imports into a store of its own, made anew before each timed import.
SChildRun ImportChain(int depth, const std::string& file)
{
    std::string folder = GetFolder().Path("chainstore" + std::to_string(depth));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const std::string output = GetFolder().Path("import.txt");
    if (!RunChild({Kvcfg(), "--data-folder", folder, "create"}, output).ok)
        return SChildRun();
    return RunChild({Kvcfg(), "--data-folder", folder, "import", file}, output);
}

void BM_KvcfgImportDeepChain(benchmark::State& state)
{
    const std::string shallowFile = WriteChainFile(kShallowChain);
    const std::string deepFile = WriteChainFile(kDeepChain);
    double shallowSeconds = 0, deepSeconds = 0;
    for (auto _ : state)
    {
        SChildRun shallow = ImportChain(kShallowChain, shallowFile);
        SChildRun deep = ImportChain(kDeepChain, deepFile);
        if (!shallow.ok || !deep.ok)
        {
            state.SkipWithError("the chain could not be imported");
            return;
        }
        shallowSeconds += shallow.seconds;
        deepSeconds += deep.seconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["import_10k_deep_ms"] = shallowSeconds * 1e3 / iterations;
    state.counters["import_20k_deep_ms"] = deepSeconds * 1e3 / iterations;
    state.counters["time_ratio_20k_10k"] = deepSeconds / shallowSeconds;
}
// A text as the node file writes it: in double quotes, with '"' and '\\' escaped.
std::string QuoteNodeValue(const std::string& value)
{
    std::string quoted = "\"";
    for (char c : value)
    {
        if (c == '"' || c == '\\')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// A text as a CSV field: in double quotes, with '"' doubled.
std::string QuoteCsvValue(const std::string& value)
{
    std::string quoted = "\"";
    for (char c : value)
    {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// The same nodes as a node file for kvcfg and as CSV rows of every Nodes column for sqlite3.
bool WriteImportFiles(int count, const std::string& nodeFile, const std::string& csvFile)
{
    std::string treeText;
    const std::vector<SKvNodeRow> rows = MakeNodes(count, treeText);
    std::ofstream nodes(nodeFile, std::ios::binary);
    std::ofstream csv(csvFile, std::ios::binary);
    const SKvNodeRow defaults;
    std::int64_t seq = 0;
    for (const SKvNodeRow& row : rows)
    {
        nodes << "parent=" << row.parentId;
        csv << ++seq << ',' << row.parentId;
        for (int field = 0; field < KV_NODE_FIELD_COUNT; ++field)
        {
            const std::string& value = row.values[static_cast<std::size_t>(field)];
            const bool text = GetNodeField(field).kind == EKvFieldKind::Text;
            if (value != defaults.values[static_cast<std::size_t>(field)] || field == KV_NODE_ID ||
                field == KV_NODE_KIND || field == KV_NODE_NAME)
                nodes << ' ' << GetNodeField(field).name << '='
                      << (text ? QuoteNodeValue(value) : value);
            csv << ',' << (text ? QuoteCsvValue(value) : value);
        }
        nodes << '\n';
        csv << '\n';
    }
    return nodes.good() && csv.good();
}

// A fresh empty store in that folder.
bool MakeEmptyStore(const std::string& folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return RunChild({Kvcfg(), "--data-folder", folder, "create"}, GetFolder().Path("create.txt"))
        .ok;
}

void BM_KvcfgImport(benchmark::State& state)
{
    const std::string nodeFile = GetFolder().Path("import.nodes");
    const std::string csvFile = GetFolder().Path("import.csv");
    const std::string folder = GetFolder().Path("importstore");
    const std::string output = GetFolder().Path("import.txt");
    if (!WriteImportFiles(kImportNodes, nodeFile, csvFile))
    {
        state.SkipWithError("the import files could not be written");
        return;
    }
    double kvcfgSeconds = 0, sqliteSeconds = 0;
    for (auto _ : state)
    {
        if (!MakeEmptyStore(folder))
        {
            state.SkipWithError("no store to import into");
            return;
        }
        SChildRun import = RunChild({Kvcfg(), "--data-folder", folder, "import", nodeFile}, output);
        const bool counted =
            DumpNodes(folder, output).ok && CountLines(output) == static_cast<size_t>(kImportNodes);
        if (!MakeEmptyStore(folder))
        {
            state.SkipWithError("no store to import into");
            return;
        }
        SChildRun plain = RunChild(
            {"sqlite3", StoreFile(folder), ".import --csv '" + csvFile + "' Nodes"}, output);
        if (!import.ok || !counted || !plain.ok)
        {
            state.SkipWithError("kvcfg or sqlite3 failed to import");
            return;
        }
        kvcfgSeconds += import.seconds;
        sqliteSeconds += plain.seconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["kvcfg_ms"] = kvcfgSeconds * 1e3 / iterations;
    state.counters["sqlite_import_ms"] = sqliteSeconds * 1e3 / iterations;
    state.counters["time_ratio"] = kvcfgSeconds / sqliteSeconds;
}
} // namespace

BENCHMARK(BM_KvcfgDumpNodes)
    ->ArgName("nodes")
    ->Arg(kSmallStore)
    ->Arg(kLargeStore)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvcfgDumpPeakGrowth)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvcfgImport)
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KvcfgImportDeepChain)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
