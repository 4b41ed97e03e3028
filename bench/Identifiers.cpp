/*
 * Times one bulk lookup of features by logical id, against a repository filled before the timed
 * loop.
 */
#include "Bench.h"

#include "ZAVCfgFilteringNavServices.h"

namespace {

/// n features, all asked for at once.
void GetPLMIDFromLogicalID(benchmark::State& state)
{
    sample::Repository repository;
    ZAVListValZAVUnicodeString logicalIds;
    ZAVListValZAVPLMID features;
    for (int i = 1; i <= SizeOf(state); ++i) {
        logicalIds.Append(Numbered("feature-", i));
        // These lists count from 1, so logicalIds[i] is the id just appended. Ids and features
        // grow in step, which makes features the expected answer.
        features.Append(repository.Add(entity_ConfigurationFeature, Numbered("Feature", i),
                                       {{ZAVPLMDicCstDef::s().logicalId, logicalIds[i]}}));
    }

    for (auto _ : state) {
        ZAVListValZAVPLMID found;
        ZAVCfgFilteringNavServices::GetSingleton().GetPLMIDFromLogicalID(logicalIds, found);
        Expect(found == features, "every feature");
    }
    ReportPerItem(state, SizeOf(state));
}
BENCHMARK(GetPLMIDFromLogicalID)->Apply(BothSizes);

} // namespace
