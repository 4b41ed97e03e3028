#include "Bench.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace {

// Random CNFs whose questions cost the solver much for each conflict: long clauses over few options, and many short
// clauses over many options. Each case runs its call once in a child process and reports its time as a counter, with
// whether it was refused (E_FAIL); an answer is checked on configurations.

/// The arguments of a case: the width of the clauses, the options and the clauses.
void OnLongClauses(benchmark::State& state, Call call)
{
    OnRandomCnf(state, call, static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<std::size_t>(state.range(2)));
}

void SimplifyLongClauses(benchmark::State& state)
{
    OnLongClauses(state, Call::Simplify);
}

void DevelopLongClauses(benchmark::State& state)
{
    OnLongClauses(state, Call::Develop);
}

void IsEqualLongClauses(benchmark::State& state)
{
    OnLongClauses(state, Call::IsEqual);
}

void IsIncludingLongClauses(benchmark::State& state)
{
    OnLongClauses(state, Call::IsIncluding);
}

void IsIntersectLongClauses(benchmark::State& state)
{
    OnLongClauses(state, Call::IsIntersect);
}

/// IsEqual of the CNF less its last clause with the CNF, in a child process; an answer that they are equal is checked
/// on configurations.
void IsEqualLessOneLongClauses(benchmark::State& state)
{
    const std::vector<platform::Criterion> options = Options(static_cast<int>(state.range(1)));
    const RandomCnf cnf(options, 20'150'401, static_cast<std::size_t>(state.range(0)),
                        static_cast<std::size_t>(state.range(2)));
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            const ZAVBinary reference = platform::authoring::CompileEffectivity({cnf.lessOne});
            const ZAVBinary compared = platform::authoring::CompileEffectivity({cnf.formula});
            ZAVListValZAVBoolean results;
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] {
                status = ZAVCfgExpressionComparisonServices::IsEqual(
                    reference, {compared}, PLMCfgExpressionView::Source, PLMCfgExpressionView::Source, results);
            });
            done.isRefused = IsRefused(status, "the comparison answers or refuses");
            if (!done.isRefused && results[1] != 0) {
                for (const std::vector<std::uint64_t>& chosen : cnf.Configurations()) {
                    Expect(cnf.HoldsIn(cnf.lessOne, chosen) == cnf.HoldsIn(cnf.formula, chosen),
                           "no configuration contradicts the answer");
                }
            }
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

/// An 8-CNF of 100 options and 17,000 clauses, a 3-CNF of 4,000 options at 5 clauses to an option, and 8-CNFs of 1,000
/// and 4,000 options at 170 clauses to an option.
void LongClausesShapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({8, 100, 17'000})
        ->Args({3, 4'000, 20'000})
        ->Args({8, 1'000, 170'000})
        ->Args({8, 4'000, 680'000})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(SimplifyLongClauses)->Apply(LongClausesShapes);
BENCHMARK(DevelopLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsEqualLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsIncludingLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsIntersectLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsEqualLessOneLongClauses)->Apply(LongClausesShapes);

} // namespace
