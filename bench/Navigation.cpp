#include "Bench.h"

#include "ZAVCfgProductConfigurationAccess.h"

using namespace sample;

namespace {

/// One call among n objects: the model's other product states, and their configurations and relations.
void GetModelInRepositoryOf(benchmark::State& state)
{
    Repository repository;
    const ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID configuration;
    for (int i = 1; i <= SizeOf(state) / 4; ++i) {
        const ZAVPLMID product = AddProductState(repository, model, Numbered("State", i), "A", {i, Numbered("", i)});
        configuration = AddProductConfiguration(repository, product, Numbered("Configuration", i));
    }

    for (auto _ : state) {
        ZAVListValZAVPLMID models;
        ZAVCfgProductConfigurationAccess::GetModel(configuration, models);
        Expect(models.Size() == 1 && models[1] == model, "the one model");
    }
    ReportPerItem(state, 1);
}
BENCHMARK(GetModelInRepositoryOf)->Apply(BothSizes);

} // namespace
