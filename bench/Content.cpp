/*
 * Times three ways of reading models: navigating to their content, fetching attributes and asking
 * for filters. AddFrozenModels supplies the models for the last two, and AskForFilters is the step
 * shared by the warm and the cold filter cases. The warm case asks once before its loop, while the
 * cold one adds further models in each iteration with the clock stopped.
 */
#include "Bench.h"

#include "ZAVCfgModelServices.h"
#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "sample/Content.h"
#include "system/Out.h"

using namespace sample;
using platform::Out;

namespace {

/// n options, ten to a feature, under one model; every inclusion option, and every record taken from the set.
void RunNavigateFromModels(benchmark::State& state)
{
    constexpr int kOptionsPerFeature = 10;
    // The size has to be a multiple of ten. A size of 25 would give 2 features and 20 options,
    // while the count expected below would still assume 25.
    const int features = SizeOf(state) / kOptionsPerFeature;
    Repository repository;
    const ZAVPLMID model = AddModel(repository, "Model");
    const ZAVPLMID product = AddProductState(repository, model, "State", "A", {1, "1"});
    for (int i = 0; i < features; ++i) {
        const ZAVPLMID feature = AddFeature(repository, product, Numbered("Feature", i), Selection::Single).id;
        for (int k = 0; k < kOptionsPerFeature; ++k) {
            AddOption(repository, feature, Numbered("Option", k));
        }
    }
    ZAVRawCollint options;
    // Walks the enumerators by value, both ends included, so an option added outside these bounds
    // would not be requested.
    for (int option = IncludeVariant; option <= IfNotAlreadyInSession; ++option) {
        options.Append(option);
    }

    for (auto _ : state) {
        ZAVOmxSR<ZAVIPLMCompRecordReadSet> records;
        ZAVCfgRetrieveModelContentFromEntity::RunNavigateFromModels({model}, options, Out(records));
        int count = 0;
        // Any status but S_OK ends the loop, so a failure halfway shows up as a wrong count.
        // Taking the records is part of the measured work.
        for (ZAVOmxSR<ZAVIPLMRecordRead> record; records->Next(Out(record)) == S_OK;) {
            ++count;
        }
        // The 1 inside the brackets is the product state. For 100 options in 10 features this
        // gives 1 + 2 * (1 + 10 + 100) = 223 records.
        Expect(count == 1 + 2 * (1 + features + SizeOf(state)), "the model, and each object with its relation");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(RunNavigateFromModels)->Apply(BothSizes);

// Numbers from 1, so that models[i] is the model just appended. A second call on the same
// repository adds further models under the same names.
ZAVListValZAVPLMID AddFrozenModels(Repository& repository, int count)
{
    ZAVListValZAVPLMID models;
    for (int i = 1; i <= count; ++i) {
        models.Append(AddModel(repository, Numbered("Model", i)));
        FreezeFilters(repository, models[i], Numbered("version", i), Numbered("plan", i), Numbered("unit", i));
    }
    return models;
}

/// Two attributes of n models.
void GetAttributes(benchmark::State& state)
{
    Repository repository;
    const ZAVListValZAVPLMID models = AddFrozenModels(repository, SizeOf(state));

    for (auto _ : state) {
        std::vector<ZAVCfgDictionaryInfo> elements(models.size());
        for (int i = 1; i <= models.Size(); ++i) {
            // The vector counts from 0 and the list of models from 1.
            elements[i - 1].plmid = models[i];
        }
        ZAVCfgModelServices::GetAttributes({A_MarketingName, A_CurrentState}, elements);
        // The values are expected in the order in which the attributes were requested.
        Expect(elements.back().attributeValues ==
                   ZAVListValZAVUnicodeString{Numbered("Model", models.Size()), "Active"},
               "the last model's values");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetAttributes)->Apply(BothSizes);

// The size check relies on a list without duplicates, since a map holds one entry for a key.
void AskForFilters(const ZAVListValZAVPLMID& models)
{
    std::map<PLMCfgInString, std::vector<PLMCfgInString>> filters;
    ZAVCfgModelServices::GetFilters(models, filters);
    Expect(filters.size() == models.size(), "an entry for each model");
}

/// n models that the cache holds.
void GetFilters(benchmark::State& state)
{
    Repository repository;
    const ZAVListValZAVPLMID models = AddFrozenModels(repository, SizeOf(state));
    // Fills the cache outside the loop; otherwise the first iteration would pay for the loading.
    AskForFilters(models);

    for (auto _ : state) {
        AskForFilters(models);
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetFilters)->Apply(BothSizes);

/// n models that are new to the cache. It never forgets one, hence the few iterations.
void GetFiltersCold(benchmark::State& state)
{
    Repository repository;
    for (auto _ : state) {
        state.PauseTiming();
        // The repository outlives the iterations and grows with them: in the third it holds three
        // times the models of the first.
        const ZAVListValZAVPLMID models = AddFrozenModels(repository, SizeOf(state));
        state.ResumeTiming();
        AskForFilters(models);
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetFiltersCold)->Apply(BothSizes)->Iterations(3);

} // namespace
