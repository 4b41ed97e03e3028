/*
 * Lists the instance and change queries for the sweep, one row each, with the text that a sound
 * run must give. A row sets up its inputs, makes the one call under test inside the trial, and
 * turns the outputs into names or digits afterwards. What stands outside the trial is not part of
 * the tested call, so preparation and reading belong there.
 */
#include "harness/Sweep.h"

#include "ZAVCfgChangeNavServices.h"
#include "ZAVCfgFilterableAccess.h"
#include "ZAVCfgFilterableAccessRestricted.h"

namespace {

using sample::ProductLine;
using Access = ZAVCfgFilterableAccess;

// Writes the results side by side without a separator, so the position of a digit is that of its
// instance. This reads well only while each result has one digit.
std::string Digits(const ZAVRawCollint& results)
{
    std::string digits;
    for (const int result : results) {
        digits += std::to_string(result);
    }
    return digits;
}

/// Runs a query from instances to objects on the dynamo, the headlamp and the saddle.
template <auto query>
std::string NamesFrom(const ProductLine& line, const Trial& trial)
{
    // The saddle has no effectivity and adds no name to any answer. The query is a template
    // argument, which gives each instantiation the same signature as the lambdas in the rows.
    ZAVListValZAVPLMID found;
    trial([&] { return query({line.assembly.dynamo, line.assembly.headlamp, line.assembly.saddle}, found); });
    return line.Names(found);
}

const SweepRow kRows[] = {
    {.name = "CompareEffectivityWithExpression",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             using namespace platform::authoring;
             ZAVCfgEffectivityExpressionHandler steel;
             steel.SetExpression(CompileEffectivity(Option(line.catalogue.frame.id, line.catalogue.steel.id)));
             ZAVRawCollint results;
             trial([&] {
                 // One digit for each of the seven instances: 1000000 means that only the first
                 // passes the test against Steel.
                 return Access::CompareEffectivity(Access::ComparisonTest_Including, steel, line.assembly.instances,
                                                   results, CfgEffectivityView_Projected);
             });
             return Digits(results);
         },
     .answer = "1000000"},
    {.name = "CompareEffectivityWithInstance",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVRawCollint results;
             trial([&] {
                 // Here both sides are stored effectivities, so a view is given for each. The
                 // answer 1011101 has zeros at the second and sixth instances.
                 return Access::CompareEffectivity(Access::ComparisonTest_Intersect, line.assembly.steelFrame,
                                                   line.assembly.instances, results, CfgEffectivityView_Current,
                                                   CfgEffectivityView_Projected);
             });
             return Digits(results);
         },
     .answer = "1011101"},
    {.name = "GetConfiguration",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID configuration;
             trial([&] { return Access::GetConfiguration(line.configurations.touringBike, configuration); });
             return line.Names({configuration});
         },
     .answer = "Touring"},
    {.name = "GetDependencies",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVUnicodeString expressions;
             ZAVListValZAVPLMID models;
             ZAVListValZAVPLMID criteria;
             ZAVListValZAVPLMID changes;
             // The status is kept because the number of expressions hangs on it: one for each of
             // the two instances after success, none after a failure, even if the headlamp was
             // already done.
             const HRESULT status = trial([&] {
                 return Access::GetDependencies({line.assembly.headlamp, line.assembly.rimBrake}, expressions, models,
                                                criteria, changes);
             });
             EXPECT_EQ(expressions.Size(), FAILED(status) ? 0 : 2);
             return line.Names(models) + "; " + line.Names(criteria) + "; " + line.Names(changes);
         },
     .answer = "City Bike; Lights; Lights on racks, Disc brakes applicability"},
    {.name = "GetDictionaries", .run = NamesFrom<Access::GetDictionaries>, .answer = "City Bike"},
    {.name = "GetUnifiedEffectivity",
     .run = NamesFrom<Access::GetUnifiedEffectivity>,
     .answer = "Dynamo.1 unified effectivity"},
    {.name = "GetFilterableEffectivity",
     .run = NamesFrom<ZAVCfgFilterableAccessRestricted::GetFilterableEffectivity>,
     .answer = "Dynamo.1 effectivity, Headlamp.1 effectivity"},
    {.name = "GetFilterablesImpactedByChange",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID impacted;
             trial([&] {
                 return ZAVCfgChangeNavServices::GetFilterablesImpactedByChange(line.effectivities.discBrakes.id,
                                                                                impacted);
             });
             return line.Names(impacted);
         },
     .answer = "Rim brake.1, Disc brake.1"},
    {.name = "HasChangeApplicabilityExpression",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             const HRESULT status = trial([&] {
                 return ZAVCfgChangeNavServices::HasChangeApplicabilityExpression(line.effectivities.discBrakes.id);
             });
             // The status itself is the answer. S_FALSE would also pass SUCCEEDED, so only a
             // comparison with S_OK can tell yes from no.
             return status == S_OK ? "yes" : "no";
         },
     .answer = "yes"},
};

} // namespace

SWEEP_ROWS(InstancesAndChanges, kRows);
