#include "Bench.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <random>
#include <set>

using platform::Formula;
using Op = Formula::Op;

namespace {

// Forms written as an Or of many conjunctions, past the size of a normal form: develop and SetExpression must answer or
// refuse at a cost that follows the terms written. Each case times one call and reports it as a counter, with whether
// it was refused (E_FAIL).

/// Options of one multiple-selection feature, any of which can be chosen with any other.
std::vector<platform::Criterion> OptionsOfOneFeature(std::size_t count)
{
    const ZAVPLMID feature = NewId();
    std::vector<platform::Criterion> options;
    for (std::size_t option = 0; option < count; ++option) {
        const Formula leaf = platform::authoring::MultipleOption(feature, NewId()).formula;
        options.push_back(leaf.CriterionOf(leaf.Root()));
    }
    return options;
}

/// An Or of distinct conjunctions of four of 100 options, none negated: no conjunction contains another, so the Or is
/// its own normal form, of as many terms.
Formula Antichain(std::size_t conjunctions)
{
    const std::vector<platform::Criterion> options = OptionsOfOneFeature(100);
    Formula formula;
    std::vector<Formula::Id> leaves;
    for (const platform::Criterion& option : options) {
        leaves.push_back(formula.AddLeaf(option));
    }
    std::mt19937 random(20'270'104);
    std::set<std::array<std::size_t, 4>> chosen;
    std::vector<Formula::Id> ors;
    while (ors.size() < conjunctions) {
        std::array<std::size_t, 4> picked{};
        for (std::size_t& option : picked) {
            option = random() % leaves.size();
        }
        std::sort(picked.begin(), picked.end());
        if (std::adjacent_find(picked.begin(), picked.end()) == picked.end() && chosen.insert(picked).second) {
            const std::array factors{leaves[picked[0]], leaves[picked[1]], leaves[picked[2]], leaves[picked[3]]};
            ors.push_back(formula.Add(Op::And, factors));
        }
    }
    Expect(ors.size() == conjunctions, "as many conjunctions as asked");
    formula.SetRoot(formula.Add(Op::Or, ors));
    return formula;
}

/// An Or of conjunctions of four of n options, whose normal form has n terms of two options: of each option, the
/// conjunctions of it and the option after it with two others, in each of their four signs. Each conjunction fails
/// where the two hold and the others take another of their signs, and no conjunction contains another.
Formula Mergeable(std::size_t options, std::size_t conjunctions)
{
    const std::vector<platform::Criterion> criteria = OptionsOfOneFeature(options);
    Formula formula;
    std::vector<Formula::Id> leaves;
    std::vector<Formula::Id> negated;
    for (const platform::Criterion& option : criteria) {
        leaves.push_back(formula.AddLeaf(option));
        negated.push_back(formula.AddNot(leaves.back()));
    }
    std::mt19937 random(20'270'105);
    std::vector<Formula::Id> ors;
    const std::size_t groups = conjunctions / 4;
    for (std::size_t group = 0; group < groups; ++group) {
        const std::size_t option = group % options;
        const std::size_t next = (option + 1) % options;
        std::size_t first = 0;
        std::size_t second = 0;
        do {
            first = random() % options;
            second = random() % options;
        } while (first == second || first == option || second == option || first == next || second == next);
        for (int signs = 0; signs < 4; ++signs) {
            const std::array factors{leaves[option], leaves[next], (signs & 1) != 0 ? negated[first] : leaves[first],
                                     (signs & 2) != 0 ? negated[second] : leaves[second]};
            ors.push_back(formula.Add(Op::And, factors));
        }
    }
    formula.SetRoot(formula.Add(Op::Or, ors));
    return formula;
}

/// An Or of conjunctions of k of n options, each negated or not by a coin.
Formula RandomSigns(std::size_t options, std::size_t conjunctions, std::size_t size)
{
    const std::vector<platform::Criterion> criteria = OptionsOfOneFeature(options);
    Formula formula;
    std::vector<Formula::Id> leaves;
    for (const platform::Criterion& option : criteria) {
        leaves.push_back(formula.AddLeaf(option));
    }
    std::mt19937 random(20'270'106);
    std::vector<Formula::Id> ors;
    while (ors.size() < conjunctions) {
        std::vector<std::size_t> picked(options);
        std::iota(picked.begin(), picked.end(), 0);
        for (std::size_t taken = 0; taken < size; ++taken) {
            std::swap(picked[taken], picked[taken + random() % (options - taken)]);
        }
        picked.resize(size);
        std::sort(picked.begin(), picked.end());
        std::vector<Formula::Id> factors(size);
        for (std::size_t factor = 0; factor < factors.size(); ++factor) {
            factors[factor] = random() % 2 == 0 ? leaves[picked[factor]] : formula.AddNot(leaves[picked[factor]]);
        }
        ors.push_back(formula.Add(Op::And, factors));
    }
    formula.SetRoot(formula.Add(Op::Or, ors));
    return formula;
}

void ReportCall(benchmark::State& state, double microseconds, bool isRefused)
{
    state.counters["call_us"] = microseconds;
    state.counters["refused"] = isRefused ? 1 : 0;
}

/// Develops the form once, and checks that an answer has the terms expected, or a refusal left the form as it was.
void DevelopOnce(benchmark::State& state, const Formula& formula, std::optional<std::size_t> terms)
{
    for (auto _ : state) {
        PLMCfgEeEffectivityExpression expression(formula);
        HRESULT status = S_OK;
        const double microseconds = MicrosecondsOf([&] { status = expression.develop(); });
        const bool isRefused = IsRefused(status, "develop answers or refuses");
        const Formula& result = expression.getGlobalCriteria();
        Expect(!isRefused || result.Size() == formula.Size(), "a refusal leaves the form as it was");
        Expect(isRefused || !terms ||
                   (result.OpOf(result.Root()) == Op::Or && result.OperandsOf(result.Root()).size() == *terms),
               "the terms expected");
        ReportCall(state, microseconds, isRefused);
    }
}

/// Gives the form to a handler once, which develops it.
void SetExpressionOnce(benchmark::State& state, const Formula& formula)
{
    const ZAVBinary form = platform::authoring::CompileEffectivity({formula});
    for (auto _ : state) {
        ZAVCfgEffectivityExpressionHandler handler;
        HRESULT status = S_OK;
        const double microseconds = MicrosecondsOf([&] { status = handler.SetExpression(form); });
        ReportCall(state, microseconds, IsRefused(status, "SetExpression answers or refuses"));
    }
}

void DevelopWrittenAntichain(benchmark::State& state)
{
    const auto conjunctions = static_cast<std::size_t>(state.range(0));
    DevelopOnce(state, Antichain(conjunctions), conjunctions);
}
BENCHMARK(DevelopWrittenAntichain)->Arg(10'200)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void DevelopWrittenMergeable(benchmark::State& state)
{
    const auto conjunctions = static_cast<std::size_t>(state.range(0));
    const std::size_t options = conjunctions > 12'000 ? 200 : 100;
    DevelopOnce(state, Mergeable(options, conjunctions), options);
}
BENCHMARK(DevelopWrittenMergeable)->Arg(10'200)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// 20,000 conjunctions with their signs drawn, few of which join: of 16 or 60 of 100 options, or of 8 of 200.
void DevelopWrittenRandomSigns(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    DevelopOnce(state, RandomSigns(size > 8 ? 100 : 200, 20'000, size), std::nullopt);
}
BENCHMARK(DevelopWrittenRandomSigns)->Arg(16)->Arg(8)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

void SetExpressionWrittenAntichain(benchmark::State& state)
{
    SetExpressionOnce(state, Antichain(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(SetExpressionWrittenAntichain)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void SetExpressionWrittenMergeable(benchmark::State& state)
{
    SetExpressionOnce(state, Mergeable(200, static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(SetExpressionWrittenMergeable)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
