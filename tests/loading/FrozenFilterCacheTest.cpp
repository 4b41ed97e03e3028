#include "loading/LoadedModule.h"

#include "core/Values.h"
#include "sample/ProductLine.h"
#include "system/host/CallProbe.h"

#include <map>

// What the cache would leave behind on the heap is the address sanitizer's to find.
TEST(Loading, TheFrozenFilterCacheGoesWithTheModule)
{
    using Filters = std::map<PLMCfgInString, std::vector<PLMCfgInString>>;
    // Spells out the function's parameter types, Filters among them, so it must change with the
    // type given to Export.
    constexpr auto kGetFilters =
        "_ZN19ZAVCfgModelServices10GetFiltersE10ZAVListValI8ZAVPLMIDERSt3mapI14PLMCfgInStringSt6vectorIS4_SaIS4_EESt4lessIS4_ESaISt4pairIKS4_S7_EEE";
    const sample::ProductLine line;
    const long liveBefore = platform::LiveObject::Count();

    for (int round = 0; round < 2; ++round) {
        const LoadedModule module;
        // New in each round, so the count below is per loading of the module.
        const platform::CallProbe probe;
        for (int call = 0; call < 2; ++call) {
            Filters filters;
            const auto getFilters = module.Export<HRESULT(ZAVListValZAVPLMID, Filters&)>(kGetFilters);
            EXPECT_EQ(getFilters({line.catalogue.model}, filters), S_OK);
            EXPECT_EQ(filters.size(), 1U);
        }
        // Two calls but one query: the second call is answered from the cache. One query again in
        // the second round shows that the cache did not survive the unloading.
        EXPECT_EQ(probe.Count("Query"), 1);
    }
    EXPECT_EQ(platform::LiveObject::Count(), liveBefore);
}
