/*
 * Times one call that collects the rule binaries of the whole repository. Setup gives each model
 * two rule sets, one on its product state and one on its build, so n models must yield 2n
 * binaries.
 */
#include "Bench.h"

#include "ZAVCfgIndexerNavServicesRestricted.h"
#include "sample/Composition.h"

using namespace sample;
using platform::authoring::Units;

namespace {

/// n models, each with a child and a parent binary.
void GetDictionariesRules(benchmark::State& state)
{
    Repository repository;
    for (int i = 1; i <= SizeOf(state); ++i) {
        const ZAVPLMID model = AddModel(repository, Numbered("Model", i));
        const ZAVPLMID product = AddProductState(repository, model, Numbered("State", i), "A", {1, "1"});
        const auto selected = StateIs(model, product, 1);
        // The two rules mirror each other: here the state selects unit 1, and below unit 1 selects
        // the state.
        AddCompositionRules(repository, product, "EffectivityMatrix", {{selected, model, Units(model, 1, 1)}});
        AddCompositionRules(repository, AddBuild(repository, model, Numbered("Build", i)), "ProductBuilds",
                            {{Units(model, 1, 1), model, selected}});
    }

    for (auto _ : state) {
        ZAVListValZAVPLMID models;
        ZAVListValZAVBinary binaries;
        ZAVCfgIndexerNavServicesRestricted::GetDictionariesRules(-1, models, binaries);
        // The list counts from 1, so the index models.Size() reads the last binary; the size check
        // before it guards that read.
        Expect(models.Size() == 2 * SizeOf(state) && !binaries[models.Size()].IsEmpty(), "two binaries for each model");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetDictionariesRules)->Apply(BothSizes);

} // namespace
