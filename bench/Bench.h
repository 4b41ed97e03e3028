#pragma once

#include "core/Formula.h"
#include "identity/Schema.h"
#include "identity/host/Dictionary.h"
#include "sample/Authoring.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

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

/// E_FAIL is a refusal, which a case counts; any other failure is a fault.
inline bool IsRefused(HRESULT status, const char* what)
{
    Expect(status == S_OK || status == E_FAIL, what);
    return status == E_FAIL;
}

template <class Call>
double MicrosecondsOf(Call call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

/// A new identifier, for the self-contained forms, which never look at its type. Not for several threads at once.
inline ZAVPLMID NewId()
{
    static std::uint64_t count = 0;
    ZAVPLMID_Simple id{.type = &platform::Dictionary::Get().At(entity_Model)};
    std::memcpy(id.physicalId.bytes.data(), &++count, sizeof count);
    return ZAVPLMID(id);
}

/// An And of clauses of two options each, the options 2i and 2i + 1 in clause i.
inline platform::Formula AndOfPairs(const std::vector<platform::Criterion>& options)
{
    using platform::Formula;
    Formula formula;
    std::vector<Formula::Id> ands;
    for (std::size_t clause = 0; clause < options.size() / 2; ++clause) {
        const std::array either{formula.AddLeaf(options[2 * clause]), formula.AddLeaf(options[2 * clause + 1])};
        ands.push_back(formula.Add(Formula::Op::Or, either));
    }
    formula.Add(Formula::Op::And, ands);
    return formula;
}
