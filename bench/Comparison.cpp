/*
 * Times the reading of dependencies and two kinds of comparison over data built before the
 * measuring loops. OneOptionEach fills a repository whose instances go to ZAVCfgFilterableAccess,
 * while DevelopedClauses needs no repository and yields two compiled binaries of equal meaning for
 * the comparison services. The loops check each answer with Expect, so the framework's time
 * includes the checks. CompareDevelopedClauses therefore also times its call alone and reports
 * that as a counter.
 */
#include "Bench.h"

#include "ZAVCfgFilterableAccess.h"
#include "core/Comparison.h"
#include "core/Expression.h"
#include "core/host/Authoring.h"
#include "sample/Effectivities.h"

#include <algorithm>
#include <array>

using namespace sample;
using platform::authoring::Option;
using platform::authoring::Units;
using Services = ZAVCfgExpressionComparisonServices;

namespace {

/// Instance i is fitted with an option of its own, from unit i on.
struct OneOptionEach {
    // The members' own initialisers have run by now, so the repository already holds the model and
    // the product. The loop counts from 1 because the lists do: instances[i] is the instance
    // appended just before.
    explicit OneOptionEach(int count)
    {
        const ZAVPLMID state = AddProductState(repository, model, "State", "A", {1, "1"});
        const ZAVPLMID feature = AddFeature(repository, state, "Feature", Selection::Single).id;
        const ZAVPLMID part = AddReference(repository, "Part");
        for (int i = 1; i <= count; ++i) {
            const ZAVPLMID option = AddOption(repository, feature, Numbered("Option", i), i).id;
            instances.Append(AddInstance(repository, product, part, Numbered("Part.", i)));
            AddEffectivity(repository, product, instances[i], Option(feature, option, model) && Units(model, i, {}));
        }
    }

    // Must stay ahead of model and product, whose initialisers add to it: members are initialised
    // in the order of their declaration.
    Repository repository;
    ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID product = AddReference(repository, "Product");
    ZAVListValZAVPLMID instances;
};

void GetDependencies(benchmark::State& state)
{
    const int count = SizeOf(state);
    const OneOptionEach data(count);

    for (auto _ : state) {
        // New lists in each iteration, so that the counts checked below come from this call alone.
        ZAVListValZAVUnicodeString expressions;
        ZAVListValZAVPLMID models;
        ZAVListValZAVPLMID criteria;
        ZAVListValZAVPLMID changes;
        ZAVCfgFilterableAccess::GetDependencies(data.instances, expressions, models, criteria, changes);
        Expect(expressions.Size() == count && !expressions[count].IsEmpty(), "an expression for each instance");
        // Every expression names the same model, which must be reported once, whereas no two
        // instances share an option.
        Expect(models.Size() == 1 && criteria.Size() == count, "one model, and an option for each instance");
    }
    ReportPerItem(state, count);
}
BENCHMARK(GetDependencies)->Apply(BothSizes);

void CompareEffectivity(benchmark::State& state)
{
    const int count = SizeOf(state);
    // Not const, unlike in GetDependencies, because the reference is still to be added to its
    // repository.
    OneOptionEach data(count);
    const ZAVPLMID reference = AddInstance(data.repository, data.product, ZAVPLMID_Null, "Reference");
    // The reference covers units 1 to count / 2 and names no option, so only the units decide.
    // Instance i starts at unit i and meets that range while i <= count / 2: of 10 instances,
    // those from 1 to 5. The reference is not in data.instances and so is never compared with
    // itself.
    AddEffectivity(data.repository, data.product, reference, Units(data.model, 1, count / 2));

    for (auto _ : state) {
        ZAVRawCollint results;
        ZAVCfgFilterableAccess::CompareEffectivity(ZAVCfgFilterableAccess::ComparisonTest_Intersect, reference,
                                                   data.instances, results, CfgEffectivityView_Current,
                                                   CfgEffectivityView_Current);
        Expect(results.Size() == count && std::count(results.begin(), results.end(), 1) == count / 2,
               "half of the instances intersect the reference");
    }
    ReportPerItem(state, count);
}
BENCHMARK(CompareEffectivity)->Apply(BothSizes);

/// An And of n clauses of two new options each, as written and developed to its 2^n terms.
struct DevelopedClauses {
    explicit DevelopedClauses(int clauses)
    {
        using platform::Formula;
        const ZAVPLMID feature = NewId();
        Formula formula;
        std::vector<Formula::Id> ands;
        for (int clause = 0; clause < clauses; ++clause) {
            std::array<Formula::Id, 2> either{};
            for (Formula::Id& option : either) {
                // Import gives the id that the leaf has within this formula; ids of the leaf's own
                // formula would mean nothing to the Or.
                option = formula.Import(platform::authoring::MultipleOption(feature, NewId()).formula);
            }
            ands.push_back(formula.Add(Formula::Op::Or, either));
        }
        // Added last, since an operator takes the ids of operands that are already there.
        formula.Add(Formula::Op::And, ands);
        PLMCfgEeEffectivityExpression expression(formula);
        Expect(expression.develop() == S_OK, "develop succeeds");
        const Formula& terms = expression.getGlobalCriteria();
        // Developing picks one option from each clause: (a or b) and (c or d) becomes ac, ad, bc
        // and bd, 4 terms for 2 clauses.
        Expect(terms.OperandsOf(terms.Root()).size() == std::size_t{1} << clauses, "a term for each choice");
        written = platform::authoring::CompileEffectivity({formula});
        developed = platform::authoring::CompileEffectivity({terms});
    }

    ZAVBinary written;
    ZAVBinary developed;
};

/// The developed And compared with the And as written, which means the same, once: the time of the call is a counter.
void CompareDevelopedClauses(benchmark::State& state, decltype(&Services::IsEqual) compare)
{
    const DevelopedClauses clauses(SizeOf(state));
    for (auto _ : state) {
        ZAVListValZAVBoolean results;
        HRESULT status = S_OK;
        // Only the call is inside the lambda, which leaves the preparation of the lists and the
        // checks out of the counter.
        const double microseconds = MicrosecondsOf([&] {
            status = compare(clauses.developed, {clauses.written}, PLMCfgExpressionView::Source,
                             PLMCfgExpressionView::Source, results);
        });
        // A refusal is a valid outcome here. It also keeps the check below from reading
        // results[1], which a refused call need not have filled.
        const bool isRefused = IsRefused(status, "the comparison answers or refuses");
        Expect(isRefused || (results.Size() == 1 && results[1] != 0), "the developed And means the And");
        state.counters["call_us"] = microseconds;
        state.counters["refused"] = isRefused ? 1 : 0;
    }
}
// The arguments are clauses, so the developed forms have 2,048 and 8,192 terms.
BENCHMARK_CAPTURE(CompareDevelopedClauses, IsEqual, &Services::IsEqual)
    ->Arg(11)
    ->Arg(13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Two forms of the same meaning include each other, so the check written for equality serves here
// too.
BENCHMARK_CAPTURE(CompareDevelopedClauses, IsIncluding, &Services::IsIncluding)
    ->Arg(11)
    ->Arg(13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
