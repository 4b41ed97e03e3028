#include "Bench.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <random>

using platform::Formula;
using Op = Formula::Op;
using Services = ZAVCfgExpressionComparisonServices;

namespace {

// Expressions that are small or plain and still costly: a wide normal form to simplify, and small forms that are hard
// to decide. Each case runs its call once and reports its time as a counter, with whether it was refused (E_FAIL).

/// An And of n clauses of two options each, developed outside the timing to its 2^n terms, which simplify keeps.
void SimplifyDevelopedClauses(benchmark::State& state)
{
    const int clauses = SizeOf(state);
    const std::vector<platform::Criterion> options = Options(2 * clauses);
    Formula formula;
    std::vector<Formula::Id> ands;
    for (int clause = 0; clause < clauses; ++clause) {
        const std::array either{formula.AddLeaf(options[2 * static_cast<std::size_t>(clause)]),
                                formula.AddLeaf(options[2 * static_cast<std::size_t>(clause) + 1])};
        ands.push_back(formula.Add(Op::Or, either));
    }
    formula.Add(Op::And, ands);
    PLMCfgEeEffectivityExpression developed(formula);
    Expect(developed.develop() == S_OK, "develop succeeds");
    const auto isAllTerms = [terms = std::size_t{1} << clauses](const Formula& form) {
        return form.OpOf(form.Root()) == Op::Or && form.OperandsOf(form.Root()).size() == terms;
    };
    Expect(isAllTerms(developed.getGlobalCriteria()), "a term for each way of taking one option of each clause");

    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            PLMCfgEeEffectivityExpression expression(developed.getGlobalCriteria());
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] { status = expression.simplify(); });
            done.isRefused = IsRefused(status, "simplify answers or refuses");
            Expect(done.isRefused || isAllTerms(expression.getGlobalCriteria()), "no term is absorbed by another");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}
BENCHMARK(SimplifyDevelopedClauses)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Runs the comparison of the reference with one other form in a child process, and checks its answer.
void CompareInChild(benchmark::State& state, decltype(&Services::IsEqual) compare, const ZAVBinary& reference,
                    const ZAVBinary& other, bool expected)
{
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            ZAVListValZAVBoolean results;
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] {
                status =
                    compare(reference, {other}, PLMCfgExpressionView::Source, PLMCfgExpressionView::Source, results);
            });
            done.isRefused = IsRefused(status, "the comparison answers or refuses");
            Expect(done.isRefused || (results.Size() == 1 && (results[1] != 0) == expected), "the right answer");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

/// The parity of the options taken in the given order: at each step, an Or of the parity so far without the next option
/// and of its negation with it. Every node is shared, so that 40 options make 235 nodes.
Formula ParityFormula(const std::vector<platform::Criterion>& options, const std::vector<std::size_t>& order)
{
    Formula formula;
    Formula::Id parity = formula.AddLeaf(options[order.front()]);
    for (std::size_t step = 1; step < order.size(); ++step) {
        const Formula::Id option = formula.AddLeaf(options[order[step]]);
        const std::array withoutIt{parity, formula.AddNot(option)};
        const std::array withIt{formula.AddNot(parity), option};
        const std::array either{formula.Add(Op::And, withoutIt), formula.Add(Op::And, withIt)};
        parity = formula.Add(Op::Or, either);
    }
    return formula;
}

ZAVBinary ParityChain(const std::vector<platform::Criterion>& options, const std::vector<std::size_t>& order)
{
    return platform::authoring::CompileEffectivity({ParityFormula(options, order)});
}

/// The parity chain of n options, found equal to the same chain over the options shuffled. (In the reverse order it is
/// easy.)
void CompareParityChain(benchmark::State& state)
{
    const std::vector<platform::Criterion> options = Options(SizeOf(state));
    std::vector<std::size_t> order(options.size());
    std::iota(order.begin(), order.end(), 0);
    const ZAVBinary inOrder = ParityChain(options, order);
    std::mt19937 random(20'150'401);
    for (std::size_t last = order.size() - 1; last > 0; --last) {
        std::swap(order[last], order[random() % (last + 1)]);
    }
    CompareInChild(state, &Services::IsEqual, inOrder, ParityChain(options, order), true);
}
BENCHMARK(CompareParityChain)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

/// One pigeon more than the holes, each pigeon in a hole and no two in one, with an option for each pigeon in each
/// hole.
Formula Pigeons(int holes)
{
    const int pigeons = holes + 1;
    const std::vector<platform::Criterion> options = Options(pigeons * holes);
    Formula formula;
    std::vector<Formula::Id> in;
    std::vector<Formula::Id> notIn;
    for (const platform::Criterion& option : options) {
        in.push_back(formula.AddLeaf(option));
        notIn.push_back(formula.AddNot(in.back()));
    }
    const auto at = [holes](int pigeon, int hole) { return static_cast<std::size_t>(pigeon * holes + hole); };
    std::vector<Formula::Id> clauses;
    for (int pigeon = 0; pigeon < pigeons; ++pigeon) {
        const std::vector<Formula::Id> somewhere(in.begin() + static_cast<std::ptrdiff_t>(at(pigeon, 0)),
                                                 in.begin() + static_cast<std::ptrdiff_t>(at(pigeon + 1, 0)));
        clauses.push_back(formula.Add(Op::Or, somewhere));
    }
    for (int hole = 0; hole < holes; ++hole) {
        for (int first = 0; first < pigeons; ++first) {
            for (int second = first + 1; second < pigeons; ++second) {
                const std::array apart{notIn[at(first, hole)], notIn[at(second, hole)]};
                clauses.push_back(formula.Add(Op::Or, apart));
            }
        }
    }
    formula.Add(Op::And, clauses);
    return formula;
}

/// Pigeons, found to intersect true nowhere.
void IntersectPigeons(benchmark::State& state)
{
    CompareInChild(state, &Services::IsIntersect, platform::authoring::CompileEffectivity({Pigeons(SizeOf(state))}),
                   platform::authoring::CompileEffectivity(platform::authoring::True()), false);
}
BENCHMARK(IntersectPigeons)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Develops the form in a child process, and checks that an answer is a normal form of as many terms as expected, if
/// that is known.
void DevelopInChild(benchmark::State& state, const Formula& formula, std::optional<std::size_t> terms)
{
    for (auto _ : state) {
        const std::optional<Outcome> outcome = InChildProcess([&] {
            PLMCfgEeEffectivityExpression expression(formula);
            HRESULT status = S_OK;
            Outcome done;
            done.microseconds = MicrosecondsOf([&] { status = expression.develop(); });
            done.isRefused = IsRefused(status, "develop answers or refuses");
            const Formula& result = expression.getGlobalCriteria();
            const bool isSum = result.OpOf(result.Root()) == Op::Or;
            Expect(done.isRefused || !terms || (isSum && result.OperandsOf(result.Root()).size() == *terms),
                   "a term for each choice");
            return done;
        });
        ReportCall(state, outcome ? outcome->microseconds : kTimeOutSeconds * 1e6, outcome && outcome->isRefused);
        state.counters["cut_off"] = outcome ? 0 : 1;
    }
}

/// Random 3-CNF at 4.26 clauses to an option, where such forms are hardest to decide.
void OnRandom3Cnf(benchmark::State& state, Call call)
{
    constexpr double kClausesPerOption = 4.26;
    const int options = SizeOf(state);
    OnRandomCnf(state, call, 3, options, static_cast<std::size_t>(std::lround(kClausesPerOption * options)));
}

void SimplifyRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::Simplify);
}

void DevelopRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::Develop);
}

void IsEqualRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsEqual);
}

void IsIncludingRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsIncluding);
}

void IsIntersectRandom3Cnf(benchmark::State& state)
{
    OnRandom3Cnf(state, Call::IsIntersect);
}

/// From 60 options to 600, each call once.
void Random3CnfSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(60)->Arg(150)->Arg(300)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(SimplifyRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(DevelopRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsEqualRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsIncludingRandom3Cnf)->Apply(Random3CnfSizes);
BENCHMARK(IsIntersectRandom3Cnf)->Apply(Random3CnfSizes);

/// Develop on the small hard forms: the parity chain of n options, and pigeons into n holes.
void DevelopParityChain(benchmark::State& state)
{
    const std::vector<platform::Criterion> options = Options(SizeOf(state));
    std::vector<std::size_t> order(options.size());
    std::iota(order.begin(), order.end(), 0);
    DevelopInChild(state, ParityFormula(options, order), std::nullopt);
}
BENCHMARK(DevelopParityChain)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

void DevelopPigeons(benchmark::State& state)
{
    DevelopInChild(state, Pigeons(SizeOf(state)), std::nullopt);
}
BENCHMARK(DevelopPigeons)->Arg(9)->Iterations(1)->Unit(benchmark::kMillisecond);

/// An And of n clauses of two options each, developed to its 2^n terms.
void DevelopClauses(benchmark::State& state)
{
    const int clauses = SizeOf(state);
    const std::vector<platform::Criterion> options = Options(2 * clauses);
    Formula formula;
    std::vector<Formula::Id> ands;
    for (std::size_t clause = 0; clause < static_cast<std::size_t>(clauses); ++clause) {
        const std::array either{formula.AddLeaf(options[2 * clause]), formula.AddLeaf(options[2 * clause + 1])};
        ands.push_back(formula.Add(Op::Or, either));
    }
    formula.Add(Op::And, ands);
    DevelopInChild(state, formula, std::size_t{1} << clauses);
}
BENCHMARK(DevelopClauses)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
