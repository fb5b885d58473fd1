// Reading every field of a separated text in increasing order, against one plain scan of the
// same text: the ratio stays flat as the text grows when the field walk is linear.

#include "bench/BenchTools.h"
#include "common/VhcString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace
{

CVhcString MakeText(int fieldCount)
{
    CVhcString text;
    CVhcString field;
    for (int index = 0; index < fieldCount; ++index)
    {
        if (index > 0)
            text.Append("||");
        text.Append(field.Format("value%d", index));
    }
    return text;
}

// One plain scan: every separator found by strstr, the fields' lengths summed.
long ScanText(const char* text)
{
    long total = 0;
    const char* start = text;
    for (const char* hit = std::strstr(start, "||"); hit; hit = std::strstr(start, "||"))
    {
        total += hit - start;
        start = hit + 2;
    }
    return total + static_cast<long>(std::strlen(start));
}

long ReadAllFields(const CVhcString& text, int fieldCount)
{
    long total = 0;
    CVhcString field;
    for (int index = 0; index < fieldCount; ++index)
        total += text.GetField("||", "", field, index).GetLength();
    return total;
}

void BM_ReadAllFields(benchmark::State& state)
{
    const int fieldCount = static_cast<int>(state.range(0));
    const CVhcString text = MakeText(fieldCount);
    double scanSeconds = 0;
    double fieldSeconds = 0;
    for (auto _ : state)
    {
        BenchClock::time_point start = BenchClock::now();
        benchmark::DoNotOptimize(ScanText(text));
        scanSeconds += SecondsSince(start);
        start = BenchClock::now();
        benchmark::DoNotOptimize(ReadAllFields(text, fieldCount));
        fieldSeconds += SecondsSince(start);
    }
    state.counters["fields"] = fieldCount;
    state.counters["ratio_to_scan"] = fieldSeconds / scanSeconds;
    state.counters["ns_per_field"] =
        fieldSeconds * 1e9 / (static_cast<double>(fieldCount) * state.iterations());
}
} // namespace

BENCHMARK(BM_ReadAllFields)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
