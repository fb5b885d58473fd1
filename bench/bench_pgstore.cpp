// The store on PostgreSQL, over the Unix socket of a private server started for the run (the
// tests' server fixture): loading a tree of 100,000 nodes through the component against psql
// copying the Nodes table out (COPY ... TO STDOUT), and SaveWebViews of 128 Web Views with their
// slots against psql running one transaction that writes the same rows. Both references run as a
// psql process each time, its start included. Subject and reference alternate in each
// iteration; the ratios are per repetition, and the medians over the repetitions are what to read.

#include "bench/BenchTools.h"
#include "bench/BenchWebViews.h"
#include "components/vhkvcfg/KvCfgAdmin.h"
#include "model/KvNode.h"
#include "platform/ChildProcess.h"
#include "platform/Process.h"
#include "platform/ProductKeys.h"
#include "platform/Registry.h"
#include "store/KvCfg.h"
#include "store/KvWebView20Settings.h"
#include "tests/support/PrivatePostgres.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr int kNodeCount = 100000;
constexpr int kFolderCount = kNodeCount / 10;

// A temporary installation whose data folder points at a new database of the private server,
// holding kNodeCount nodes (a tenth of them folders below root folder 1) imported by kvcfg.
class CPgBenchInstallation
{
public:
    // Builds the installation in order: temporary roots, a new database on the private server, the
    // component and data folder in the registry, the store in that database, then the imported
    // nodes. Any failure records a cause in m_Error and returns early. The benchmarks test
    // GetError before they time anything.
    CPgBenchInstallation()
    {
        m_Base = fs::temp_directory_path() /
                 ("vh-bench-pg-" + std::to_string(BenchClock::now().time_since_epoch().count()));
        const std::string dataFolder = (m_Base / "data").string();
        fs::create_directories(m_Base / "system");
        fs::create_directories(m_Base / "user");
        fs::create_directories(dataFolder + "/Ipc/Ctrl");
        setenv("VH_SYSTEM_ROOT", (m_Base / "system").c_str(), 1);
        setenv("VH_USER_ROOT", (m_Base / "user").c_str(), 1);
        const fs::path binDir = fs::path(GetOwnProgramPath()).parent_path();
        std::string name;
        // An empty connection string means no database was made; m_Error then holds whatever
        // CreateDatabase wrote into it.
        m_Connection = CPrivatePostgres::Get().CreateDatabase(name, m_Error);
        if (m_Connection.empty())
            return;
        CKvCfgAdmin admin;
        // The three steps short-circuit in order, so the store is created only after both registry
        // values are written, and the first failure stops the rest.
        if (!WriteRegistryText(HKEY_CLASSES_ROOT, kComponentServerKey, nullptr,
                               (binDir / "VhKvCfg.dll").string()) ||
            !WriteRegistryText(HKEY_CURRENT_USER, kProductKey, "ProgDataFolder", dataFolder) ||
            admin.CreateDatabaseStore(dataFolder, m_Connection, "861") != 0)
        {
            m_Error = "no store in the database: " + admin.GetLastCause();
            return;
        }
        const std::string nodes = (m_Base / "nodes.txt").string();
        WriteNodeFile(nodes);
        // The nodes go in through the kvcfg tool as a child process on the same data folder; a
        // nonzero exit keeps its error output as the cause.
        const SChildRun run =
            RunChild({(binDir / "kvcfg").string(), "--data-folder", dataFolder, "import", nodes});
        if (run.exitCode != 0)
            m_Error = "kvcfg import: " + run.err;
    }
    // The error_code form of remove_all keeps a failed removal from throwing out of the
    // destructor.
    ~CPgBenchInstallation()
    {
        std::error_code ignored;
        fs::remove_all(m_Base, ignored);
    }

    const std::string& GetError() const { return m_Error; }
    const std::string& GetConnection() const { return m_Connection; }
    std::string GetPath(const char* name) const { return (m_Base / name).string(); }

private:
    // Writes one line per node in the text form that the kvcfg import reads: id, kind, quoted
    // name, parent and a few fields.
    void WriteNodeFile(const std::string& path) const
    {
        std::ofstream file(path);
        for (int id = 1; id <= kNodeCount; ++id)
        {
            const bool folder = id <= kFolderCount;
            // Folders take (id + 1) / 2 as parent, so folder 7 and folder 8 both hang under 4,
            // which gives about 14 levels for 10,000 folders. Checks take 1 + id % kFolderCount,
            // so check 10001 goes under 2 and check 20000 under 1. Every parent is a folder.
            const int parent = id == 1 ? 0 : folder ? (id + 1) / 2 : 1 + id % kFolderCount;
            file << "id=" << id << " kind=" << (folder ? 1 : 10 + id % 50) << " name=\""
                 << (folder ? "Folder " : "Check ") << id << "\" parent=" << parent
                 << " Description=\"Rack " << id % 40 << "||Room 2\" Parameter1=host-" << id
                 << ".example.net ScanFrequency1=60 NotificationFlags=\"1 0 1 0\"\n";
        }
    }

    fs::path m_Base;
    std::string m_Connection;
    std::string m_Error;
};

CPgBenchInstallation& GetInstallation()
{
    // The installation is built on the first call, outside any timed span. This includes the
    // import of all nodes, and it is shared by both benchmarks.
    static CPgBenchInstallation installation;
    return installation;
}

// Runs psql on the installation's database; false when it fails.
bool RunPsql(const std::vector<std::string>& arguments)
{
    // -X skips the user's psqlrc, and ON_ERROR_STOP makes a failing statement give a nonzero exit.
    // -o sends the query output to /dev/null, so only psql's work is paid for, not a reader's.
    std::vector<std::string> command = {CPrivatePostgres::Get().GetBinFolder() + "/psql",
                                        "-X",
                                        "-q",
                                        "-v",
                                        "ON_ERROR_STOP=1",
                                        "-o",
                                        "/dev/null",
                                        "-d",
                                        GetInstallation().GetConnection()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunChild(command).exitCode == 0;
}

// Walks siblings in a loop and recurses only into children, so the recursion depth is the tree's
// depth rather than the node count.
size_t CountTreeNodes(const CKvNode* node)
{
    size_t count = 0;
    for (; node != nullptr; node = node->Cfg.Next.Node)
        count += 1 + CountTreeNodes(node->Cfg.Child.Node);
    return count;
}

void BM_PgNodeTreeLoad(benchmark::State& state)
{
    CKvCfg cfg("CKvCfg");
    if (!GetInstallation().GetError().empty() || cfg.Open() != 0)
    {
        state.SkipWithError(("no store: " + GetInstallation().GetError()).c_str());
        return;
    }
    double loadSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        CKvNode* root = nullptr;
        BenchClock::time_point start = BenchClock::now();
        const LONG code = cfg.LoadNodeTree(root, 1, 0);
        loadSeconds += SecondsSince(start);
        // Counting and release lie outside both timed spans. Only LoadNodeTree and the whole psql
        // run are measured.
        const size_t loaded = CountTreeNodes(root);
        cfg.ReleaseTree(root, 0);
        start = BenchClock::now();
        // The reference time includes starting psql and connecting over the socket, on every
        // iteration.
        const bool copied = RunPsql({"-c", "COPY Nodes TO STDOUT"});
        copySeconds += SecondsSince(start);
        // The count must equal kNodeCount exactly, so every imported node has to hang below the
        // loaded root.
        if (code != 0 || loaded != static_cast<size_t>(kNodeCount) || !copied)
        {
            state.SkipWithError("the load or the copy did not take every node");
            return;
        }
    }
    // The ratio of sums over the iterations of one repetition; above 1 means the component's load
    // took longer than the psql copy.
    state.counters["ratio_to_psql_copy"] = loadSeconds / copySeconds;
    state.counters["load_ms"] = loadSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["copy_ms"] = copySeconds * 1e3 / static_cast<double>(state.iterations());
}

// The same 128 records and ten slots as SaveWebViews writes, as one psql transaction.
std::string MakeSaveScript()
{
    // The same filter text is written into every record.
    const std::string filters = "0##Filter 0####2;;3;;4;;5;;6;;7||1##Filter 1####2;;3;;4;;5;;6;;7"
                                "||2##Filter 2####2;;3;;4;;5;;6;;7";
    std::string script = "BEGIN;\n";
    // One UPDATE per record number 0 to KV_WEB_VIEW_RECORDS - 1. Record n gets the name "Web View
    // n+1" and FolderId n+1.
    for (int number = 0; number < KV_WEB_VIEW_RECORDS; ++number)
        script += "UPDATE WebViews20 SET Enabled = -1, ShowInIndex = -1, Name = convert_to('Web "
                  "View " +
                  std::to_string(number + 1) +
                  "', 'UTF8'), AuxText1 = '', FolderId = " + std::to_string(number + 1) +
                  ", FiltersText = convert_to('" + filters +
                  "', 'UTF8'), ClientRefreshSecs = 30, AuxText2 = '' WHERE Number = " +
                  std::to_string(number) + ";\n";
    // Then the ten AdvancedSettings slots, 1 to 10, before the single COMMIT.
    for (int slot = 1; slot <= 10; ++slot)
        script += "UPDATE AdvancedSettings SET Value = convert_to('Slot:=" + std::to_string(slot) +
                  "', 'UTF8') WHERE Slot = " + std::to_string(slot) + ";\n";
    return script + "COMMIT;\n";
}

void BM_PgSaveWebViews(benchmark::State& state)
{
    CKvCfg cfg("CKvCfg");
    if (!GetInstallation().GetError().empty() || cfg.Open() != 0)
    {
        state.SkipWithError(("no store: " + GetInstallation().GetError()).c_str());
        return;
    }
    // The script is written once, before the loop; each psql run reads it again from the file.
    const std::string script = GetInstallation().GetPath("save.sql");
    std::ofstream(script) << MakeSaveScript();
    CKvWebView20Settings settings;
    // The settings are filled once, so every iteration saves the same values over what the
    // previous one wrote.
    FillSettings(settings);
    double saveSeconds = 0;
    double psqlSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const LONG code = cfg.SaveWebViews(settings);
        saveSeconds += SecondsSince(start);
        start = BenchClock::now();
        const bool written = RunPsql({"-f", script});
        psqlSeconds += SecondsSince(start);
        if (code != 0 || !written)
        {
            state.SkipWithError("the save or the psql transaction failed");
            return;
        }
    }
    // Like the load ratio, this compares sums within one repetition; the psql side includes its
    // process start and its connection.
    state.counters["ratio_to_psql_transaction"] = saveSeconds / psqlSeconds;
    state.counters["save_ms"] = saveSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["psql_ms"] = psqlSeconds * 1e3 / static_cast<double>(state.iterations());
}
} // namespace

// Five iterations in each of five repetitions; only the aggregates over the repetitions are
// reported.
BENCHMARK(BM_PgNodeTreeLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Twenty iterations in each of five repetitions, aggregates only.
BENCHMARK(BM_PgSaveWebViews)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
