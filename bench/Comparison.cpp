#include "Bench.h"

#include "ZAVCfgFilterableAccess.h"
#include "sample/Effectivities.h"

#include <algorithm>

using namespace sample;
using platform::authoring::Option;
using platform::authoring::Units;

namespace {

/// Instance i is fitted with an option of its own, from unit i on.
struct OneOptionEach {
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
        ZAVListValZAVUnicodeString expressions;
        ZAVListValZAVPLMID models;
        ZAVListValZAVPLMID criteria;
        ZAVListValZAVPLMID changes;
        ZAVCfgFilterableAccess::GetDependencies(data.instances, expressions, models, criteria, changes);
        Expect(expressions.Size() == count && !expressions[count].IsEmpty(), "an expression for each instance");
        Expect(models.Size() == 1 && criteria.Size() == count, "one model, and an option for each instance");
    }
    ReportPerItem(state, count);
}
BENCHMARK(GetDependencies)->Apply(BothSizes);

void CompareEffectivity(benchmark::State& state)
{
    const int count = SizeOf(state);
    OneOptionEach data(count);
    const ZAVPLMID reference = AddInstance(data.repository, data.product, ZAVPLMID_Null, "Reference");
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

} // namespace
