/*
 * Checks which objects the two navigation queries bring for given instances and change actions, by
 * comparing the names of the results in order.
 */
#include "query/RelatedObjects.h"
#include "harness/Harness.h"

namespace {

using Queries = ZAVCfgRetrieveExpressionRelatedObjects;

TEST(RelatedObjects, AnInstanceBringsWhatItsEffectivityNeedsAndNoMore)
{
    const sample::ProductLine line;
    RecordSetPtr records;
    // The null identifier among the instances neither fails the query nor adds a record.
    ASSERT_EQ(Queries::RunNavigateQueryForPointedObj({line.assembly.dynamo, line.assembly.saddle, ZAVPLMID_Null},
                                                     Out(records), 0),
              S_OK);
    EXPECT_EQ(line.Names(IdsOf(*records)),
              "Dynamo.1 effectivity, Dynamo.1, Bicycle context, City Bike, Headlamp.1 effectivity, Headlamp.1, Lights, "
              "Lights on racks, Equipment>Lights, Equipment, Rack, Equipment>Rack");
}

TEST(RelatedObjects, ChangeActionsGiveTheirModelsAndCriteriaOnce)
{
    sample::ProductLine line;
    const ZAVPLMID& action = line.effectivities.rackLights.id;
    ZAVListValZAVPLMID models;
    ZAVListValZAVPLMID criteria;
    EXPECT_EQ(Queries::RunNavigateQueryForChangeAction({action, action}, models, criteria), S_OK);

    line.repository.MarkUnreadable(action, "locked");
    // The lists filled by the first call are passed again, so the names below also show that the
    // refused call neither empties them nor adds to them.
    EXPECT_EQ(Queries::RunNavigateQueryForChangeAction({action}, models, criteria), E_ACCESSDENIED);
    EXPECT_EQ(line.Names(models), "City Bike");
    EXPECT_EQ(line.Names(criteria), "Rack");
}

} // namespace
