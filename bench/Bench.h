#pragma once

#include "sample/Authoring.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

/// Runs a case at both sizes: BENCHMARK(Case)->Apply(BothSizes).
inline void BothSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}

inline int SizeOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

/// Reports the time for each of the items that one iteration handles.
inline void ReportPerItem(benchmark::State& state, int items)
{
    using benchmark::Counter;
    state.counters["time_per_item"] = Counter(items, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

/// A wrong answer makes every figure worthless, so it ends the run.
inline void Expect(bool isRight, const char* what)
{
    if (!isRight) {
        std::cerr << "wrong answer: " << what << '\n';
        std::abort();
    }
}

inline ZAVUnicodeString Numbered(const char* stem, int number)
{
    return stem + std::to_string(number);
}
