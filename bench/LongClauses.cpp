#include "Bench.h"

#include <cstddef>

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

/// An 8-CNF of 100 options and 17,000 clauses, and a 3-CNF of 4,000 options at 5 clauses to an option.
void LongClausesShapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({8, 100, 17'000})->Args({3, 4'000, 20'000})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(SimplifyLongClauses)->Apply(LongClausesShapes);
BENCHMARK(DevelopLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsEqualLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsIncludingLongClauses)->Apply(LongClausesShapes);
BENCHMARK(IsIntersectLongClauses)->Apply(LongClausesShapes);

} // namespace
