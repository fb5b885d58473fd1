// Reading the last key of a large profile (.ini) file against one plain read of the same file,
// measured side by side in one run, and the read of 40,000 sections against that of 10,000 (4
// when the read grows linearly).

#include "bench/BenchFile.h"
#include "bench/BenchTools.h"
#include "platform/PosixFiles.h"
#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

constexpr int kKeysPerSection = 4;

std::string MakeProfile(int sectionCount)
{
    std::string text = "; control file\r\n";
    char line[96];
    for (int section = 0; section < sectionCount; ++section)
    {
        std::snprintf(line, sizeof line, "[Section%06d]\r\n", section);
        text += line;
        for (int key = 0; key < kKeysPerSection; ++key)
        {
            std::snprintf(line, sizeof line, "Key%d = %d\r\n", key,
                          section * kKeysPerSection + key);
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

// A profile file of sections, and the read of its last key.
class CProfileFile
{
public:
    explicit CProfileFile(int sectionCount) : m_file("control.log", MakeProfile(sectionCount))
    {
        std::snprintf(m_lastSection, sizeof m_lastSection, "Section%06d", sectionCount - 1);
    }

    bool IsReady() const { return m_file.IsReady(); }
    const std::string& GetPath() const { return m_file.GetPath(); }
    // True when the last key of the last section reads back.
    bool ReadLastKey() const
    {
        char value[32];
        DWORD length = GetPrivateProfileStringA(m_lastSection, "key3", "", value, sizeof value,
                                                GetPath().c_str());
        return length > 0;
    }

private:
    CBenchFile m_file;
    char m_lastSection[32] = {};
};

// One plain read of the whole file, its memory given back before the profile reads it.
int ReadOnce(const std::string& path)
{
    std::string bytes;
    return ReadFileBytes(path, bytes);
}

void BM_ProfileRead(benchmark::State& state)
{
    CProfileFile file(static_cast<int>(state.range(0)));
    if (!file.IsReady())
    {
        state.SkipWithError("the profile could not be written");
        return;
    }
    double readSeconds = 0;
    double profileSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const int error = ReadOnce(file.GetPath());
        readSeconds += SecondsSince(start);
        start = BenchClock::now();
        const bool found = file.ReadLastKey();
        profileSeconds += SecondsSince(start);
        if (error != 0 || !found)
        {
            state.SkipWithError("the last key did not read");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readSeconds * 1e3 / iterations;
    state.counters["profile_ms"] = profileSeconds * 1e3 / iterations;
    state.counters["ratio_to_read"] = profileSeconds / readSeconds;
}

void BM_ProfileReadGrowth(benchmark::State& state)
{
    CProfileFile small(10000);
    CProfileFile large(40000);
    if (!small.IsReady() || !large.IsReady())
    {
        state.SkipWithError("the profiles could not be written");
        return;
    }
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const bool smallFound = small.ReadLastKey();
        smallSeconds += SecondsSince(start);
        start = BenchClock::now();
        const bool largeFound = large.ReadLastKey();
        largeSeconds += SecondsSince(start);
        if (!smallFound || !largeFound)
        {
            state.SkipWithError("a last key did not read");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["sections_10000_ms"] = smallSeconds * 1e3 / iterations;
    state.counters["sections_40000_ms"] = largeSeconds * 1e3 / iterations;
    state.counters["ratio_40000_to_10000"] = largeSeconds / smallSeconds;
}
} // namespace

BENCHMARK(BM_ProfileRead)
    ->ArgNames({"sections"})
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileReadGrowth)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
