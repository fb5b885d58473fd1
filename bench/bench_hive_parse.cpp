// Parsing a registry hive file against one plain read of the same file, measured side by side in
// one run, and the parse of 40,000 keys against that of 10,000 (4 when the parse grows linearly).
// Also the heap that the parsed hive holds, and the peak of the parse, against the file's size.

#include "bench/BenchFile.h"
#include "bench/BenchTools.h"
#include "bench/HeapCount.h"
#include "platform/PosixFiles.h"
#include "platform/RegHive.h"
#include "platform/Unicode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

// A machine hive of sites below the product key, each with its own values, as an export
// (UTF-16LE with a byte-order mark and CRLF, as regedit writes it, or UTF-8).
std::string MakeHive(int keyCount, int valuesPerKey, bool utf16)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    char line[160];
    for (int key = 0; key < keyCount; ++key)
    {
        std::snprintf(line, sizeof line,
                      "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\Sites\\Site%06d]\r\n",
                      key);
        text += line;
        for (int value = 0; value < valuesPerKey; ++value)
        {
            std::snprintf(line, sizeof line, "\"Value%d\"=\"C:\\\\Data\\\\Site %06d\\\\%d\"\r\n",
                          value, key, value);
            text += line;
        }
        std::snprintf(line, sizeof line, "\"Port\"=dword:%08x\r\n\r\n", 8000 + key);
        text += line;
    }
    return EncodeText(std::move(text), VhTextEncoding{utf16, utf16});
}

// Reads and parses the file; false when it is not a hive.
bool ParseHiveFile(const std::string& path)
{
    std::string bytes;
    CRegHive hive("HKEY_LOCAL_MACHINE");
    VhHiveParseFailure failure;
    return ReadFileBytes(path, bytes) == 0 && hive.Parse(bytes, failure);
}

void BM_HiveParse(benchmark::State& state)
{
    const int keyCount = static_cast<int>(state.range(0));
    const CBenchFile file(
        "HKLM.reg", MakeHive(keyCount, static_cast<int>(state.range(1)), state.range(2) != 0));
    if (!file.IsReady())
    {
        state.SkipWithError("the hive file could not be written");
        return;
    }
    double readSeconds = 0;
    double parseSeconds = 0;
    std::size_t heldBytes = 0;
    std::size_t peakBytes = 0;
    for (auto _ : state)
    {
        std::string bytes;
        BenchClock::time_point start = BenchClock::now();
        const int error = ReadFileBytes(file.GetPath(), bytes);
        readSeconds += SecondsSince(start);

        CRegHive hive("HKEY_LOCAL_MACHINE");
        VhHiveParseFailure failure;
        const std::size_t liveBefore = StartHeapPeak();
        start = BenchClock::now();
        const bool parsed = hive.Parse(bytes, failure);
        parseSeconds += SecondsSince(start);
        heldBytes = g_liveBytes.load() - liveBefore;
        peakBytes = std::max(peakBytes, g_peakBytes.load() - liveBefore);
        if (error != 0 || !parsed)
        {
            state.SkipWithError("the hive file did not parse");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["file_MiB"] = file.GetSize() / (1024.0 * 1024.0);
    state.counters["read_ms"] = readSeconds * 1e3 / iterations;
    state.counters["parse_ms"] = parseSeconds * 1e3 / iterations;
    state.counters["ratio_to_read"] = parseSeconds / readSeconds;
    state.counters["held_to_file"] = static_cast<double>(heldBytes) / file.GetSize();
    state.counters["peak_to_file"] = static_cast<double>(peakBytes) / file.GetSize();
}

void BM_HiveParseGrowth(benchmark::State& state)
{
    const bool utf16 = state.range(0) != 0;
    const CBenchFile small("HKLM.reg", MakeHive(10000, 3, utf16));
    const CBenchFile large("HKLM.reg", MakeHive(40000, 3, utf16));
    if (!small.IsReady() || !large.IsReady())
    {
        state.SkipWithError("the hive files could not be written");
        return;
    }
    double smallSeconds = 0;
    double largeSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        const bool smallParsed = ParseHiveFile(small.GetPath());
        smallSeconds += SecondsSince(start);
        start = BenchClock::now();
        const bool largeParsed = ParseHiveFile(large.GetPath());
        largeSeconds += SecondsSince(start);
        if (!smallParsed || !largeParsed)
        {
            state.SkipWithError("a hive file did not parse");
            return;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["keys_10000_ms"] = smallSeconds * 1e3 / iterations;
    state.counters["keys_40000_ms"] = largeSeconds * 1e3 / iterations;
    state.counters["ratio_40000_to_10000"] = largeSeconds / smallSeconds;
}
} // namespace

BENCHMARK(BM_HiveParse)
    ->ArgNames({"keys", "values_per_key", "utf16"})
    ->Args({10000, 3, 0})
    ->Args({40000, 3, 0})
    ->Args({40000, 3, 1})
    ->Args({100, 10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiveParseGrowth)->ArgNames({"utf16"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
