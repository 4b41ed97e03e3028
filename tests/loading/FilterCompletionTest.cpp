/*
 * Loads the module, fetches its filter completion hook through the exported function and checks
 * the completed filter, the number of queries and the end of the hook's singleton.
 */
#include "harness/Harness.h"
#include "loading/LoadedModule.h"
#include "query/Integration.h"

TEST(FilterCompletionHook, CompletesAFilterAndEndsWithTheModule)
{
    const sample::ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    const ZAVBinary filter =
        platform::authoring::CompileFilter({{bike, sample::StateIs(bike, line.catalogue.state2026, 3)}});

    // Each pass loads the module anew, so the caches start empty and both need three queries, with
    // tracing off or on.
    for (const Tracing tracing : {Tracing::Off, Tracing::On}) {
        const TraceCapture trace(tracing);
        ZAVBinary completed;
        {
            const LoadedModule module;
            ZAVAdpConfigFilterCompletion* hook = nullptr;
            module.Export<void(ZAVAdpConfigFilterCompletion**)>("GetZAVAdpConfigFilterCompletionImpl")(&hook);
            // Starts after the loading, so that it counts the calls of the completion alone.
            const platform::CallProbe probe;
            EXPECT_EQ(hook->CompleteFilterCompiledForm(filter, completed), S_OK);
            EXPECT_EQ(probe.Count("Query"), 3) << "the model, its templates and their binaries: the caches are new";
        }
        EXPECT_EQ(sample::DescribeFilter(line.repository, completed),
                  "City Bike: City Bike 2026; Drivetrain: Belt drive; Rear hub: Eight-speed hub");
        if (tracing == Tracing::On) {
            // The capture outlives the module and so receives the lines written during the
            // unloading.
            EXPECT_THAT(trace.Lines().back().method, testing::HasSubstr("ResetMap")) << "the singleton is destroyed";
        }
    }
}

TEST(FilterCompletionHook, LeavesANullAddressAlone)
{
    const LoadedModule module;
    const auto getHook = module.Export<void(ZAVAdpConfigFilterCompletion**)>("GetZAVAdpConfigFilterCompletionImpl");
    // The call must return without writing anywhere, and must not keep the next call from giving
    // the hook.
    getHook(nullptr);
    ZAVAdpConfigFilterCompletion* hook = nullptr;
    getHook(&hook);
    EXPECT_NE(hook, nullptr);
}
