/*
 * Times navigation calls over configurations and their instances. One case asks for the model of a
 * single configuration as the repository around it grows; the others share an assembly fixture and
 * read all of its instances in one call. Data is built before each timed loop, and each answer is
 * checked inside it.
 */
#include "Bench.h"

#include "ZAVCfgConfigurationNavServices.h"
#include "ZAVCfgConfiguredEntityAccess.h"
#include "ZAVCfgConfiguredEntityUsageAccess.h"
#include "ZAVCfgProductConfigurationAccess.h"
#include "core/host/Authoring.h"
#include "sample/Configurations.h"

using namespace sample;

namespace {

/// One call among n objects: the model's other product states, and their configurations and relations.
void GetModelInRepositoryOf(benchmark::State& state)
{
    Repository repository;
    const ZAVPLMID model = AddModel(repository, "Model");
    ZAVPLMID configuration;
    // A round adds a product state, a configuration and what links them, hence a quarter of n
    // rounds. The size must be at least 4, or no configuration is made to ask about.
    for (int i = 1; i <= SizeOf(state) / 4; ++i) {
        const ZAVPLMID product = AddProductState(repository, model, Numbered("State", i), "A", {i, Numbered("", i)});
        configuration = AddProductConfiguration(repository, product, Numbered("Configuration", i));
    }

    for (auto _ : state) {
        ZAVListValZAVPLMID models;
        ZAVCfgProductConfigurationAccess::GetModel(configuration, models);
        Expect(models.Size() == 1 && models[1] == model, "the one model");
    }
    // The time is reported for one item whatever n is, because the call asks about one
    // configuration; growth with n then shows the cost of the unrelated objects.
    ReportPerItem(state, 1);
}
BENCHMARK(GetModelInRepositoryOf)->Apply(BothSizes);

/// An assembly of n instances of one part, each of which uses the part's one configuration.
struct ConfiguredAssembly {
    explicit ConfiguredAssembly(int size)
    {
        for (int i = 1; i <= size; ++i) {
            // The label carries the same number as the 1-based position in instances, which the
            // label check in GetConfigurationUsages relies on.
            instances.Append(AddInstance(repository, assembly, part, Numbered("Part.", i)));
            repository.Set(instances[i], A_Y_EffectivityCompiledForm, form);
            UseConfiguration(repository, instances[i], configuration);
        }
    }

    // Members are initialized in the order they are declared, so the repository must come before
    // the objects added to it, and the part before its configuration. The constructor body then
    // runs with all of them ready.
    Repository repository;
    ZAVPLMID assembly = AddReference(repository, "Assembly");
    ZAVPLMID part = AddReference(repository, "Part");
    ZAVPLMID configuration = AddConfiguration(repository, part, "Configuration");
    // Compiled once and set on each instance, so one form serves as the expected value for any of
    // them.
    ZAVBinary form = platform::authoring::CompileEffectivity(platform::authoring::Dates(ZAVTime(0), {}));
    ZAVListValZAVPLMID instances;
};

void HasConfiguration(benchmark::State& state)
{
    const int size = SizeOf(state);
    const ConfiguredAssembly data(size);
    for (auto _ : state) {
        ZAVListValZAVBoolean flags;
        ZAVCfgConfiguredEntityUsageAccess::HasConfiguration(data.instances, flags);
        // Counting the true flags against size catches a missing flag as well as a false one.
        Expect(std::ranges::count(flags, 1) == size, "a true flag for each instance");
    }
    ReportPerItem(state, size);
}
BENCHMARK(HasConfiguration)->Apply(BothSizes);

void GetConfigurationUsages(benchmark::State& state)
{
    const int size = SizeOf(state);
    const ConfiguredAssembly data(size);
    for (auto _ : state) {
        ZAVListValZAVPLMID instances;
        ZAVListValZAVUnicodeString labels;
        ZAVListValZAVPLMID ports;
        ZAVListValZAVUnicodeString portLabels;
        ZAVCfgConfigurationNavServices::GetConfigurationUsages(data.configuration, instances, labels, ports,
                                                               portLabels);
        // Only the last label is compared; the instances are compared first, as a whole list.
        Expect(instances == data.instances && labels[size] == Numbered("Part.", size), "each instance with its label");
    }
    ReportPerItem(state, size);
}
BENCHMARK(GetConfigurationUsages)->Apply(BothSizes);

void GetInstances(benchmark::State& state)
{
    const int size = SizeOf(state);
    const ConfiguredAssembly data(size);
    for (auto _ : state) {
        ZAVListValZAVPLMID instances;
        ZAVListValZAVBinary forms;
        ZAVCfgConfiguredEntityAccess::GetInstances(data.assembly, instances, forms);
        Expect(instances == data.instances && forms[size] == data.form, "each instance with its form");
    }
    ReportPerItem(state, size);
}
BENCHMARK(GetInstances)->Apply(BothSizes);

} // namespace
