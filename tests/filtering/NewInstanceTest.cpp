/*
 * Tests how instances of the filtering services behave when copied and when composition data is
 * absent. The first test judges an instance's caches by counting the "Query" calls that a
 * completion makes, so zero means it answered from what it held. The second looks at the status,
 * the output and the traced error.
 */
#include "harness/Harness.h"

#include "filtering/Peer.h"
#include "identity/host/Dictionary.h"

namespace {

using Peer = ZAVCfgFilteringNavServicesPeer;

int QueriesToComplete(ZAVCfgFilteringNavServices& services, const ZAVBinary& filter)
{
    const platform::CallProbe probe;
    ZAVBinary completed;
    EXPECT_EQ(services.ApplyAllCompositionMatricesOnFilter(filter, completed), S_OK);
    return probe.Count("Query");
}

} // namespace

TEST(FilteringSingleton, AssignmentCopiesTheCachesAndConstructionDoesNot)
{
    const sample::ProductLine line;
    const ZAVPLMID& bike = line.catalogue.model;
    const ZAVBinary filter = platform::authoring::CompileFilter({{bike, platform::authoring::Units(bike, 1, 1)}});
    const TraceCapture trace;

    ZAVCfgFilteringNavServices assigned = Peer::New();
    {
        ZAVCfgFilteringNavServices source = Peer::New();
        QueriesToComplete(source, filter);
        // The source has completed the filter by now; without that there would be no cached
        // results to copy.
        assigned = source;

        ZAVCfgFilteringNavServices constructed = Peer::ConstructFrom(source);
        EXPECT_TRUE(trace.Has("We are not supposed to make copies of that object !!"));
        EXPECT_EQ(QueriesToComplete(constructed, filter), 3);
    }
    // The source is destroyed by now, so the zero below shows that the copied caches outlive it
    // and also survive self-assignment.
    assigned = std::as_const(assigned);
    EXPECT_EQ(QueriesToComplete(assigned, filter), 0);
}

TEST(FilteringSingleton, CannotCompleteWhereTheDictionaryHasNoCompositionBinaries)
{
    const sample::ProductLine line;
    platform::Dictionary::Get().LeaveOut(rel_ChildCompositionBinary);
    const TraceCapture trace;

    ZAVBinary filter = platform::authoring::CompileFilter({{line.catalogue.model, platform::authoring::True()}});
    // One object is both input and output here, so the failed call empties the caller's own
    // filter.
    EXPECT_EQ(Peer::New().ApplyAllCompositionMatricesOnFilter(filter, filter), E_FAIL);
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_THAT(trace.Errors(),
                ElementsAre("ERROR : GetAllCompositionBinaryForModel returned a null pointer, unexpected"));
}
