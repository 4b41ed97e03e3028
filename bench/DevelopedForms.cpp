#include "Bench.h"

#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"

#include <algorithm>

using platform::Formula;
using Services = ZAVCfgExpressionComparisonServices;

namespace {

// Developed forms whose terms span many lines, compared with the forms that they were developed from. Each case runs
// its call once and reports its time as a counter, with whether it was refused (E_FAIL).

/// An And of n clauses of two options, each option of a single-selection feature of its own, so that each term of the
/// developed form names n features and the negation of an option is two stretches of its feature's line: as written
/// and developed to its 2^n terms.
struct DevelopedAcrossFeatures {
    explicit DevelopedAcrossFeatures(int clauses)
    {
        std::vector<platform::Criterion> options;
        for (int option = 0; option < 2 * clauses; ++option) {
            const Formula leaf = platform::authoring::Option(NewId(), NewId()).formula;
            options.push_back(leaf.CriterionOf(leaf.Root()));
        }
        const Formula formula = AndOfPairs(options);
        PLMCfgEeEffectivityExpression expression(formula);
        Expect(expression.develop() == S_OK, "develop succeeds");
        const Formula& terms = expression.getGlobalCriteria();
        Expect(terms.OperandsOf(terms.Root()).size() == std::size_t{1} << clauses, "a term for each choice");
        written = platform::authoring::CompileEffectivity({formula});
        developed = platform::authoring::CompileEffectivity({terms});
    }

    ZAVBinary written;
    ZAVBinary developed;
};

/// Arguments: the clauses, the others of the call (copies of one form), and 1 where the developed form is the
/// reference and the And as written the others, 0 the other way round. Every answer is true.
void CompareDevelopedAcrossFeatures(benchmark::State& state, decltype(&Services::IsEqual) compare)
{
    const DevelopedAcrossFeatures forms(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(state.range(1));
    const bool isDevelopedReference = state.range(2) != 0;
    ZAVListValZAVBinary others;
    for (int other = 0; other < count; ++other) {
        others.Append(isDevelopedReference ? forms.written : forms.developed);
    }
    for (auto _ : state) {
        ZAVListValZAVBoolean results;
        HRESULT status = S_OK;
        const double microseconds = MicrosecondsOf([&] {
            status = compare(isDevelopedReference ? forms.developed : forms.written, others,
                             PLMCfgExpressionView::Source, PLMCfgExpressionView::Source, results);
        });
        const bool isRefused = IsRefused(status, "the comparison answers or refuses");
        Expect(isRefused || (results.Size() == count &&
                             std::all_of(results.begin(), results.end(), [](auto holds) { return holds != 0; })),
               "the developed And means the And");
        state.counters["call_us"] = microseconds;
        state.counters["refused"] = isRefused ? 1 : 0;
    }
}

/// At 2,048 and 8,192 terms, with one other and with 20, the developed form as the reference and as the others.
void DevelopedSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({{11, 13}, {1, 20}, {1, 0}})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(CompareDevelopedAcrossFeatures, IsEqual, &Services::IsEqual)->Apply(DevelopedSizes);
BENCHMARK_CAPTURE(CompareDevelopedAcrossFeatures, IsIncluding, &Services::IsIncluding)->Apply(DevelopedSizes);

} // namespace
