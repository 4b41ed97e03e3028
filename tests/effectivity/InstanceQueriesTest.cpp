/*
 * Checks what the queries on filterable instances give back and how they treat the lists they are
 * handed. Each test works on a sample product line, changes its repository where needed, then
 * calls a query and looks at status, outputs and sometimes the trace. Outputs are often filled
 * before the call, because the queries differ in whether they append to, keep or empty them.
 */
#include "harness/Harness.h"

#include "ZAVCfgFilterableAccess.h"
#include "ZAVCfgFilterableAccessRestricted.h"
#include "core/Conversions.h"

using namespace sample;
namespace authoring = platform::authoring;

namespace {

struct InstanceQueries : testing::Test, ProductLine {
    const TraceCapture trace;
    ZAVListValZAVPLMID found;
};

// Passes its own lists as the query's outputs, so a test can fill them beforehand. Nothing resets
// them between calls: a second Of starts from what the first one left.
struct GetDependencies : InstanceQueries {
    HRESULT Of(const ZAVListValZAVPLMID& instances)
    {
        return ZAVCfgFilterableAccess::GetDependencies(instances, expressions, models, criteria, changes);
    }

    ZAVListValZAVUnicodeString expressions;
    ZAVListValZAVPLMID models;
    ZAVListValZAVPLMID criteria;
    ZAVListValZAVPLMID changes;
};

} // namespace

TEST_F(GetDependencies, GivesEachPositionItsExpressionAlsoForAnInstanceListedTwice)
{
    // Returns the text of the very bytes it stores, which the query must give back. The limits 10
    // and 20 make the two texts differ, so a swapped position shows.
    const auto fit = [&](const ZAVPLMID& instance, int lastUnit) {
        const LinkedForm form =
            authoring::CompileLinked({{CfgDomain_ConfigChange, authoring::Units(catalogue.model, 1, lastUnit)}});
        SetExpression(repository, AddBareEffectivity(repository, configurations.fleet, instance), form);
        return ZAVCfgTypesConversionServices::ConvertBinaryToString(form.bytes);
    };
    const ZAVPLMID& first = configurations.touringBike;
    const ZAVPLMID& second = configurations.spareBike;
    const ZAVUnicodeString ofFirst = fit(first, 10);
    const ZAVUnicodeString ofSecond = fit(second, 20);

    EXPECT_EQ(Of({second, assembly.saddle, first, second}), S_OK);
    // The saddle has no expression but keeps its position with an empty text. Without it the later
    // texts would slide to the wrong instances.
    EXPECT_THAT(expressions, ElementsAre(ofSecond, ZAVUnicodeString(), ofFirst, ofSecond));

    // One list serves as input and output. The bike's model is appended to it during the call, yet
    // only the one instance given may get an expression.
    models = {first};
    EXPECT_EQ(Of(models), S_OK);
    EXPECT_THAT(models, ElementsAre(first, catalogue.model));
    EXPECT_THAT(expressions, ElementsAre(ofFirst)) << "neither earlier texts nor one for the appended model";
}

TEST_F(GetDependencies, AppendsWhatTheEffectivitiesPointAtOnceEach)
{
    // The headlamp points at Lights, which is listed already and so is not added again. New
    // criteria go behind the old ones.
    criteria = {catalogue.rack.id, catalogue.lights.id};

    EXPECT_EQ(Of({assembly.steelFrame, assembly.headlamp, assembly.dynamo, assembly.rimBrake, assembly.discBrake}),
              S_OK);
    EXPECT_EQ(Names(models), "City Bike");
    EXPECT_EQ(Names(criteria), "Rack, Lights, Steel, City Bike 2025");
    EXPECT_EQ(Names(changes), "Lights on racks, Disc brakes applicability");
}

TEST_F(GetDependencies, SkipsAnUnreadableEffectivity)
{
    repository.MarkUnreadable(effectivities.steelFrame.id, "Locked");

    EXPECT_EQ(Of({assembly.steelFrame, assembly.headlamp}), S_OK);
    // Positions count from 1, so this is the locked steel frame and 2 is the headlamp. The status
    // stays S_OK; the trace tells of the lock.
    EXPECT_TRUE(expressions[1].IsEmpty());
    EXPECT_FALSE(expressions[2].IsEmpty());
    EXPECT_EQ(Names(criteria), "Lights");
    EXPECT_TRUE(trace.Has("Query error: Locked"));
}

TEST_F(GetDependencies, LeavesNoExpressionAfterAFailure)
{
    expressions = {"stale"};
    EXPECT_EQ(Of({assembly.headlamp, assembly.bike}), E_INVALIDARG);
    EXPECT_THAT(expressions, IsEmpty());

    // The effectivity now names the saddle, which is not among the inputs. The headlamp's text is
    // dropped with the rest, but its criterion stays in the output.
    repository.PointAt(effectivities.rimBrake.id, assembly.saddle, {.role = SR_Role_FilterableObject});
    EXPECT_EQ(Of({assembly.headlamp, assembly.rimBrake}), E_FAIL);
    EXPECT_THAT(expressions, IsEmpty());
    EXPECT_EQ(Names(criteria), "Lights");
    EXPECT_THAT(trace.Errors(), ElementsAre("ERROR: Check if input PLMID is of PLMCoreInstance type FAILED.",
                                            "ERROR: instance not found in the input list"));
}

TEST_F(InstanceQueries, GetConfigurationWritesOnlyAConfigurationThatItFinds)
{
    // Survives four calls: two that succeed without a configuration to give, one on a reference
    // and one on null. S_OK alone does not mean that the output was written.
    ZAVPLMID configuration = configurations.sport;
    for (const ZAVPLMID& instance : {configurations.spareBike, configurations.commuterBike}) {
        EXPECT_EQ(ZAVCfgFilterableAccess::GetConfiguration(instance, configuration), S_OK);
    }
    EXPECT_EQ(ZAVCfgFilterableAccess::GetConfiguration(assembly.bike, configuration), E_FAIL);
    EXPECT_EQ(ZAVCfgFilterableAccess::GetConfiguration(ZAVPLMID_Null, configuration), E_INVALIDARG);
    EXPECT_EQ(configuration, configurations.sport);

    const ZAVPLMID last = AddConfiguration(repository, assembly.bike, "Last");
    UseConfiguration(repository, configurations.touringBike, last);
    EXPECT_EQ(ZAVCfgFilterableAccess::GetConfiguration(configurations.touringBike, configuration), S_OK);
    EXPECT_EQ(configuration, last);
}

TEST_F(InstanceQueries, GetDictionariesAppendsTheReadableModelsOfTheCriteriaOnly)
{
    const ZAVPLMID own = AddModel(repository, "Own");
    const ZAVPLMID locked = AddModel(repository, "Locked");
    repository.MarkUnreadable(locked, "Locked");
    AddEffectivity(repository, assembly.bike, assembly.saddle,
                   authoring::Units(locked, 1, 2) && authoring::Units(own, 1, 2) && effectivities.headlamp.inherited);
    // Own comes out twice because the query does not compare with what the caller put in. The
    // inherited headlamp effectivity adds no model.
    found = {own};

    EXPECT_EQ(ZAVCfgFilterableAccess::GetDictionaries({assembly.saddle}, found), S_OK);
    EXPECT_THAT(found, ElementsAre(own, own));
}

TEST_F(InstanceQueries, EachListQueryTreatsUnfitInputInItsOwnWay)
{
    const struct {
        HRESULT (*query)(const ZAVListValZAVPLMID&, ZAVListValZAVPLMID&);
        HRESULT forNoInput;
        HRESULT forAReference;
        bool emptiesItsOutput;
    } cases[] = {{ZAVCfgFilterableAccess::GetDictionaries, S_OK, E_INVALIDARG, false},
                 {ZAVCfgFilterableAccess::GetUnifiedEffectivity, E_INVALIDARG, E_INVALIDARG, false},
                 {ZAVCfgFilterableAccessRestricted::GetFilterableEffectivity, E_FAIL, E_FAIL, true}};

    for (const auto& [query, forNoInput, forAReference, emptiesItsOutput] : cases) {
        found = {catalogue.model};
        EXPECT_EQ(query({}, found), forNoInput);
        EXPECT_EQ(found.IsEmpty(), emptiesItsOutput);
        // The dynamo has results of its own, but the reference beside it refuses the whole call.
        // For the two queries that keep their output, the final size of 1 shows that none of those
        // results stayed.
        EXPECT_EQ(query({assembly.dynamo, assembly.bike}, found), forAReference);
        EXPECT_EQ(query({assembly.saddle}, found), S_OK);
        EXPECT_EQ(found.Size(), emptiesItsOutput ? 0 : 1);
    }
}
