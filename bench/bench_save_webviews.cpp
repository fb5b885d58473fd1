// SaveWebViews of 128 Web Views with their slots through the registered component, against one
// SQLite transaction that writes the same rows into the same store directly. The ratio is what
// the component's brackets, the record objects and the UTF-16 boundary cost on top of the
// writes themselves.

#include "bench/BenchTools.h"
#include "bench/BenchWebViews.h"
#include "platform/Process.h"
#include "platform/ProductKeys.h"
#include "platform/Registry.h"
#include "store/KvCfg.h"
#include "store/KvWebView20Settings.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A temporary installation: roots, the component registered, a store made by kvcfg.
class CBenchInstallation
{
public:
    CBenchInstallation()
    {
        m_Base = fs::temp_directory_path() /
                 ("vh-bench-" + std::to_string(BenchClock::now().time_since_epoch().count()));
        fs::create_directories(m_Base / "system");
        fs::create_directories(m_Base / "user");
        m_DataFolder = (m_Base / "data").string();
        fs::create_directories(m_DataFolder + "/Ipc/Ctrl");
        setenv("VH_SYSTEM_ROOT", (m_Base / "system").c_str(), 1);
        setenv("VH_USER_ROOT", (m_Base / "user").c_str(), 1);
        fs::path binDir = fs::path(GetOwnProgramPath()).parent_path();
        m_Ready = WriteRegistryText(HKEY_CLASSES_ROOT, kComponentServerKey, nullptr,
                                    (binDir / "VhKvCfg.dll").string()) &&
                  WriteRegistryText(HKEY_CURRENT_USER, kProductKey, "ProgDataFolder", m_DataFolder);
        std::string create = (binDir / "kvcfg").string() + " --data-folder '" + m_DataFolder +
                             "' create > /dev/null";
        m_Ready = m_Ready && std::system(create.c_str()) == 0;
    }
    ~CBenchInstallation()
    {
        std::error_code ignored;
        fs::remove_all(m_Base, ignored);
    }

    bool IsReady() const { return m_Ready; }
    std::string GetStorePath() const { return m_DataFolder + "/Configuration/Config.sdf"; }

private:
    fs::path m_Base;
    std::string m_DataFolder;
    bool m_Ready = false;
};

bool Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The same 128 records and ten slots in one transaction, the connection opened as the
// component opens it.
bool WriteDirectly(const std::string& storePath)
{
    sqlite3* db = nullptr;
    bool done =
        sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        Execute(db, "PRAGMA synchronous=FULL") && Execute(db, "BEGIN IMMEDIATE");
    sqlite3_stmt* record = nullptr;
    sqlite3_stmt* slot = nullptr;
    done = done &&
           sqlite3_prepare_v2(db,
                              "UPDATE WebViews20 SET Enabled = -1, ShowInIndex = -1, Name = ?, "
                              "AuxText1 = '', FolderId = ?, FiltersText = ?, "
                              "ClientRefreshSecs = 30, AuxText2 = '' WHERE Number = ?",
                              -1, &record, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "UPDATE AdvancedSettings SET Value = ? WHERE Slot = ?", -1, &slot,
                              nullptr) == SQLITE_OK;
    const std::string filters = "0##Filter 0####2;;3;;4;;5;;6;;7||1##Filter 1####2;;3;;4;;5;;6;;7"
                                "||2##Filter 2####2;;3;;4;;5;;6;;7";
    for (int number = 0; done && number < KV_WEB_VIEW_RECORDS; ++number)
    {
        std::string name = "Web View " + std::to_string(number + 1);
        sqlite3_bind_text(record, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(record, 2, number + 1);
        sqlite3_bind_text(record, 3, filters.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(record, 4, number);
        done = sqlite3_step(record) == SQLITE_DONE && sqlite3_reset(record) == SQLITE_OK;
    }
    for (int number = 1; done && number <= 10; ++number)
    {
        std::string text = "Slot:=" + std::to_string(number);
        sqlite3_bind_text(slot, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(slot, 2, number);
        done = sqlite3_step(slot) == SQLITE_DONE && sqlite3_reset(slot) == SQLITE_OK;
    }
    sqlite3_finalize(record);
    sqlite3_finalize(slot);
    done = done && Execute(db, "COMMIT");
    sqlite3_close_v2(db);
    return done;
}

void BM_SaveWebViews(benchmark::State& state)
{
    CBenchInstallation installation;
    CKvCfg cfg("CKvCfg");
    if (!installation.IsReady() || cfg.Open() != 0)
    {
        state.SkipWithError("no installation with a store");
        return;
    }
    CKvWebView20Settings settings;
    FillSettings(settings);
    // With the argument 1 each save changes one Web View's refresh, so that it writes a line to
    // the audit trail too; with 0 it saves what the store holds already, as a Close without
    // changes does.
    const bool changeOne = state.range(0) != 0;
    CKvWebView20* changing = static_cast<CKvWebView20*>(settings.WebViews.GetFirst());
    double saveSeconds = 0;
    double directSeconds = 0;
    for (auto _ : state)
    {
        if (changeOne)
            changing->ClientRefreshSecs = changing->ClientRefreshSecs == 30 ? 31 : 30;
        BenchClock::time_point start = BenchClock::now();
        if (cfg.SaveWebViews(settings) != 0)
            state.SkipWithError("SaveWebViews failed");
        saveSeconds += SecondsSince(start);
        start = BenchClock::now();
        if (!WriteDirectly(installation.GetStorePath()))
            state.SkipWithError("direct transaction failed");
        directSeconds += SecondsSince(start);
    }
    state.counters["ratio_to_one_transaction"] = saveSeconds / directSeconds;
    state.counters["save_ms"] = saveSeconds * 1e3 / static_cast<double>(state.iterations());
    state.counters["transaction_ms"] =
        directSeconds * 1e3 / static_cast<double>(state.iterations());
}
} // namespace

// Each repetition alternates the two sides; the medians over the repetitions are what to read.
BENCHMARK(BM_SaveWebViews)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
