/*
 * Retrieves compiled effectivities and configurations for lists of instances and compares them
 * with forms compiled directly from expressions. The tests alter the repository, call Retrieve
 * with two flags, then read the three result lists that the fixture holds. Those lists outlive a
 * call, so later checks also show what happens to earlier results.
 */
#include "harness/Harness.h"

#include "query/CompiledForms.h"

using namespace sample;
using namespace platform::authoring;

namespace {

struct CompiledForms : testing::Test, ProductLine {
    HRESULT Retrieve(const ZAVListValZAVPLMID& instances, bool withEffectivities, bool withConfigurations)
    {
        return ZAVCfgInstanceInternalNavServices::RetrieveCompiledForms(instances, ofEffectivities, ofConfigurations,
                                                                        used, withEffectivities, withConfigurations);
    }

    ZAVListValZAVBinary ofEffectivities;
    ZAVListValZAVBinary ofConfigurations;
    ZAVListValZAVPLMID used;
};

} // namespace

TEST_F(CompiledForms, ComeInTheOrderOfTheInstancesAsTheFlagsAsk)
{
    const Expression firstUnits = Units(catalogue.model, 1, 9);
    AddEffectivity(repository, configurations.fleet, configurations.commuterBike, firstUnits);

    EXPECT_EQ(Retrieve(configurations.bikes, true, false), S_OK);
    // One slot for each instance, in their order: only the second bike was given an effectivity,
    // so the others hold an empty binary.
    EXPECT_THAT(ofEffectivities, ElementsAre(ZAVBinary(), CompileEffectivity(firstUnits), ZAVBinary()));
    EXPECT_EQ(ofConfigurations.Size() + used.Size(), 0);

    const auto withFrame = [&](const Offered& option) {
        return CompileFilter({{catalogue.model, Option(catalogue.frame.id, option.id)}});
    };
    EXPECT_EQ(Retrieve(configurations.bikes, false, true), S_OK);
    // The previous call left three entries here; with its flag off, the list is emptied.
    EXPECT_THAT(ofEffectivities, IsEmpty());
    EXPECT_THAT(ofConfigurations, ElementsAre(withFrame(catalogue.steel), withFrame(catalogue.aluminium), ZAVBinary()));
    EXPECT_EQ(Names(used), "Touring, Commuter, none");
}

TEST_F(CompiledForms, NoneStandsInForWhatCannotBeRead)
{
    repository.MarkUnreadable(assembly.dynamo, "Locked");
    repository.MarkUnreadable(configurations.touring, "Locked");

    // One null identifier fails the whole call, not just its own slot.
    EXPECT_EQ(Retrieve({assembly.saddle, ZAVPLMID_Null}, true, false), E_INVALIDARG);
    EXPECT_EQ(Retrieve({assembly.saddle, assembly.dynamo}, true, false), E_ACCESSDENIED);
    EXPECT_EQ(Retrieve({configurations.touringBike}, true, true), E_ACCESSDENIED);
    // The locked configuration matters only when configurations are asked for, so the same bike
    // now succeeds.
    EXPECT_EQ(Retrieve({configurations.touringBike}, true, false), S_OK);
    repository.SetReport("Timed out");
    EXPECT_EQ(Retrieve({assembly.saddle}, true, true), E_FAIL);
    // The successful call above had filled a slot, so zero shows that a failing call empties the
    // lists.
    EXPECT_EQ(ofEffectivities.Size() + ofConfigurations.Size() + used.Size(), 0);
}
