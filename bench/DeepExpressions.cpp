/*
 * Times simplification and inclusion on expressions nested as deep as the benchmark's argument,
 * where the cost of each further level matters. AlternatingChain creates one option a level and
 * Build nests them into an expression, with or without the innermost one. SimplifyDeepChain works
 * on the whole chain; CompareDeepChain sets the shortened chain against both.
 */
#include "Bench.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

using namespace sample;
using platform::authoring::Expression;

namespace {

/// Runs a case at the two depths whose times are compared: BENCHMARK(Case)->Apply(BothDepths). One iteration handles
/// one expression.
void BothDepths(benchmark::internal::Benchmark* benchmark)
{
    // The second depth is four times the first: linear work takes about four times as long,
    // quadratic work about sixteen.
    benchmark->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

/// An And and an Or by turns over `depth` options, one a level, each over the one below and an option of its own, which
/// the And names twice. The deepest option may be left out.
struct AlternatingChain {
    explicit AlternatingChain(int depth)
    {
        const ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
        const ZAVPLMID feature = AddFeature(repository, state, "Feature", Selection::Multiple).id;
        for (int level = 0; level < depth; ++level) {
            options.push_back(platform::authoring::MultipleOption(
                feature, AddOption(repository, feature, Numbered("Option", level)).id));
        }
    }

    Expression Build(bool withDeepest) const
    {
        // False in place of o0 makes the And at level 1 false, so the shortened chain starts in
        // effect at o2. Whatever satisfies it satisfies the whole chain, but o0, o1 and o3 without
        // o2 satisfy only the whole one of depth 4.
        Expression chain = withDeepest ? options.front() : platform::authoring::False();
        for (std::size_t level = 1; level < options.size(); ++level) {
            // Odd levels add an And, even ones an Or: depth 4 gives ((o0 && (o1 && o1)) || o2) &&
            // (o3 && o3). Moving the chain spares a copy of all lower levels at each step.
            chain = level % 2 != 0 ? (std::move(chain) && (options[level] && options[level]))
                                   : (std::move(chain) || options[level]);
        }
        return chain;
    }

    Repository repository;
    ZAVPLMID model = AddModel(repository, "Model");
    std::vector<Expression> options;
};

void SimplifyDeepChain(benchmark::State& state)
{
    const int depth = SizeOf(state);
    // Keeps the formula only; the repository behind it is gone after this statement.
    const platform::Formula chain = AlternatingChain(depth).Build(true).formula;

    for (auto _ : state) {
        state.PauseTiming();
        // Simplifying changes the expression, so each iteration starts from a new one, built while
        // the clock is stopped.
        PLMCfgEeEffectivityExpression expression(chain);
        state.ResumeTiming();
        Expect(expression.simplify() == S_OK, "simplify succeeds");
        const platform::Formula& simplified = expression.getGlobalCriteria();
        // Depth 4 simplifies to ((o0 && o1) || o2) && o3, with 4 criteria under 3 nested
        // operators, hence depth - 1.
        Expect(simplified.Criteria().size() == static_cast<std::size_t>(depth) &&
                   simplified.DepthOf(simplified.Root()) == static_cast<std::uint32_t>(depth) - 1,
               "each option named once, at every depth");
    }
    ReportPerItem(state, 1);
}
BENCHMARK(SimplifyDeepChain)->Apply(BothDepths);

void CompareDeepChain(benchmark::State& state)
{
    const AlternatingChain chain(SizeOf(state));
    const ZAVBinary whole = platform::authoring::CompileEffectivity(chain.Build(true));
    const ZAVBinary withoutDeepest = platform::authoring::CompileEffectivity(chain.Build(false));
    // The order fixes the answers below: 1 is for the whole chain, 2 for the reference's own form.
    // One must be false and one true, so a constant answer cannot pass.
    const ZAVListValZAVBinary others = {whole, withoutDeepest};

    for (auto _ : state) {
        ZAVListValZAVBoolean including;
        Expect(ZAVCfgExpressionComparisonServices::IsIncluding(withoutDeepest, others, PLMCfgExpressionView::Source,
                                                               PLMCfgExpressionView::Source, including) == S_OK,
               "the comparison succeeds");
        Expect(including.Size() == 2 && !including[1] && including[2],
               "the chain without its deepest option holds where it holds, but not wherever the whole one does");
    }
    ReportPerItem(state, 1);
}
BENCHMARK(CompareDeepChain)->Apply(BothDepths);

} // namespace
