/*
 * Times how a filter on one root model is completed down a tree of models through their
 * composition matrices. Repository, rules and starting filter are built before the timed loop. One
 * untimed completion is checked in detail, and each timed one need only equal it.
 */
#include "Bench.h"

#include "ZAVCfgFilteringNavServices.h"
#include "sample/Composition.h"

using namespace sample;
using namespace platform::authoring;

// Builds a new services object for each completion, so no state held in that object carries over
// to the next run.
struct ZAVCfgFilteringNavServicesPeer {
    static ZAVCfgFilteringNavServices New() { return {}; }
};

namespace {

/// n models, ten under each, whose one product state selects those of its children. The caches start cold.
void CompleteFilter(benchmark::State& state)
{
    constexpr std::size_t kFanOut = 10;
    Repository repository;
    std::vector<ZAVPLMID> models;
    std::vector<ZAVPLMID> states;
    for (int i = 0; i < SizeOf(state); ++i) {
        const ZAVUnicodeString name = Numbered("Model", i);
        // Models 1 to 10 go under model 0, 11 to 20 under model 1. The parent index is below i, so
        // the parent already exists.
        models.push_back(i == 0 ? AddModel(repository, name)
                                : AddSubModel(repository, models[(i - 1) / kFanOut], name));
        states.push_back(AddProductState(repository, models.back(), Numbered("State", i), "A", {1, "1"}));
    }
    const auto selected = [&](std::size_t i) { return StateIs(models[i], states[i], 1); };
    for (std::size_t parent = 0; parent < models.size(); ++parent) {
        std::vector<Rule> rules;
        // Inverts the parent index above: parent 1 takes children 11 to 20. A model without
        // children gets an empty rule list.
        for (std::size_t child = parent * kFanOut + 1; child < models.size() && rules.size() < kFanOut; ++child) {
            rules.push_back({selected(parent), models[child], selected(child)});
        }
        AddCompositionRules(repository, states[parent], "EffectivityMatrix", rules);
    }
    const ZAVBinary filter = CompileFilter({{models[0], selected(0)}});

    const auto complete = [&] {
        ZAVBinary completed;
        Expect(ZAVCfgFilteringNavServicesPeer::New().ApplyAllCompositionMatricesOnFilter(filter, completed) == S_OK,
               "a completion");
        return completed;
    };

    // Outside the timing, this run also has the heap grow to the size that a completion needs.
    const ZAVBinary expected = complete();
    Expect(FilterReader(expected).Models().size() == models.size(), "a selection in every model");
    // No rule names the last model except its parent's, so its state shows that the selection was
    // passed down level by level.
    Expect(FilterReader(expected).SelectsExactly(models.back(), selected(models.size() - 1)), "the last model's state");
    for (auto _ : state) {
        Expect(complete() == expected, "the same filter");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(CompleteFilter)->Apply(BothSizes);

} // namespace
