/*
 * Lists the two-step reads for the sweep: a fetch fills a cache from the repository, and a read
 * then takes an expression, a kind or an applicability from that cache. A row puts one step inside
 * the trial and runs the other plainly, so that a fault is tied to the step it hits. The outcome
 * is shown as a short outline. The tolerance tables say which missing types and texts may change
 * an outcome, and why.
 */
#include "harness/EffectivityReads.h"
#include "harness/Sweep.h"

#include "ZAVCfgChangeNavServices.h"

namespace {

using sample::ProductLine;
using Access = ZAVCfgFilterableAccess;

/// Types that a dictionary may lack: a build then goes without what they would have led to. The rows below add the
/// texts that a description may lack.
const Tolerances kOptionalTypes = {
    {"GetERPLMType(SeriesMaster)", "a dictionary without series masters has no plans to reach through them"},
    {"GetERPLMType(ConfigurationCriteria)", "a dictionary without milestone tracks has no tracks to make"},
};

/// The texts that a product state or a plan may lack: it is then described without them. The environment may ask for
/// descriptions where the caller does not.
const Tolerances kAbsentDescriptions = {
    {"GetStringValue(MarketingName)", "a product state may lack a marketing name: it is described without"},
    {"GetStringValue(Title)", "a plan may lack a title: it is described without"},
    {"GetStringValue(revision)", "a product state or a plan may lack a revision: it is described without"},
};

// Takes its list by value and adds to that copy, so the shared tables stay as they are for the
// other rows.
Tolerances WithOptionalTypes(Tolerances more)
{
    more.insert(more.end(), kOptionalTypes.begin(), kOptionalTypes.end());
    return more;
}

// Adds both tables: MissingAnd({}) holds two optional types and three absent texts, five entries
// in all.
Tolerances MissingAnd(Tolerances more)
{
    more = WithOptionalTypes(std::move(more));
    more.insert(more.end(), kAbsentDescriptions.begin(), kAbsentDescriptions.end());
    return more;
}

// Only the fetch is tried. A cache must exist exactly when the fetch succeeds, and without one the
// outline is empty. Of all the instances fetched, only the first is read, as positions count from
// 1; the others just add to what the fetch has to gather.
std::string FetchAndRead(const Trial& trial, const ZAVListValZAVPLMID& instances, bool withDescription)
{
    Cache cache;
    const HRESULT status = trial([&] { return Access::FetchEffectivityData(instances, Out(cache), withDescription); });
    EXPECT_EQ(cache != nullptr, SUCCEEDED(status));
    return cache ? Reading(*cache, instances[1], {.withDescription = withDescription}).Outline() : "";
}

std::string ReadDynamo(const ProductLine& line, const Trial& trial, const ReadOptions& options)
{
    const Cache cache = Fetch({line.assembly.dynamo}, options.withDescription);
    // The read happens in the constructor of Reading, so the object has to be made inside the
    // trial and needs an optional to outlive it. The outline below relies on the trial having run
    // its call.
    std::optional<Reading> reading;
    trial([&] { return reading.emplace(*cache, line.assembly.dynamo, options).status; });
    return reading->Outline();
}

std::string ClassifyDynamo(const ProductLine& line, const Trial& trial, bool inSourceView)
{
    const ZAVPLMID& dynamo = line.assembly.dynamo;
    const Cache cache = Fetch({dynamo});
    ZAVCfgFilterableEffKind kind;
    const HRESULT status = trial([&] {
        // Developing in the source view replaces the inherited headlamp by its criteria, among
        // them a change. The same dynamo therefore answers "units, change" here and "units, no
        // change" through the shorter overload.
        return inSourceView ? Access::GetEffectivityKind(*cache, dynamo, {Access::Transformation_Develop}, kind,
                                                         CfgDomain_ConfigChange, CfgEffectivityView_Source)
                            : Access::GetEffectivityKind(*cache, dynamo, kind, CfgDomain_ConfigChange);
    });
    // A status other than S_OK, be it a failure or a success without effectivity, must leave this
    // flag set.
    EXPECT_EQ(kind.hasnoEff, status != S_OK);
    return std::string(kind.hasBuild ? "units" : "no units") + (kind.hasChange ? ", change" : ", no change");
}

// Takes a trial for each step, and a row passes kUnarmed for the one it does not test. After a
// failed fetch there is no cache to read, so the outline is that of an empty text.
std::string ApplicabilityOf(const ProductLine& line, const Trial& fetch, const Trial& read)
{
    const ZAVPLMID& change = line.effectivities.discBrakes.id;
    Cache cache;
    ZAVUnicodeString xml;
    if (SUCCEEDED(fetch([&] { return ZAVCfgChangeNavServices::FetchApplicabilityData({change}, Out(cache)); }))) {
        read([&] { return ZAVCfgChangeNavServices::GetApplicabilityData(*cache, change, 1, xml); });
    }
    return Outline(xml);
}

/// The writer's first failure is met by writing the normal form, which these rows read in any case.
const Tolerance kRewritten = {"ZAVCfgXMLExprParser::Write",
                              "a first write that fails is made again on the normal form"};

// Makes the call and hands back its status, with nothing in between.
const Trial kUnarmed([](const Trial::Call& call) { return call(); });

// The initializers below call the helpers that copy the tolerance tables. Those tables must stay
// above this one, since objects of one source file are initialized in the order of their
// definitions.
const SweepRow kRows[] = {
    {.name = "FetchEffectivityData",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             return FetchAndRead(trial, {line.assembly.dynamo, line.assembly.discBrake}, false);
         },
     .answer = "And(Inherited Headlamp.1, Unit 1..500)",
     .toleratedNulls = WithOptionalTypes(
         {{"GetStringValue(MasterExpression)", "a change action without its text has no expression, and is not read"}}),
     .mayAnswerEFail = true},
    {.name = "FetchEffectivityDataWithDescription",
     .run = [](const ProductLine& line,
               const Trial& trial) { return FetchAndRead(trial, {line.assembly.alloyFrame}, true); },
     .answer = "And(Aluminium, ManufacturingPlan Series line, Milestone Launch..)",
     .toleratedNulls = MissingAnd({}),
     .mayAnswerEFail = true},
    {.name = "GetEffectivityData",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             // The inherited headlamp stands for Lights or the change Lights on racks. Put in its
             // place and developed, (Lights or change) and Unit 1..500 becomes an Or of two Ands,
             // each with the units.
             return ReadDynamo(line, trial,
                               {.mode = Access::InheritedEffs_SubstituteByCriteria,
                                .transformations = {Access::Transformation_Develop, Access::Transformation_Simplify},
                                .withDescription = true});
         },
     .answer = "Or(And(Lights, Unit 1..500), And(Change Lights on racks, Unit 1..500))",
     .toleratedFailures = {kRewritten}},
    {.name = "GetEffectivityDataWithoutInherited",
     .run = [](const ProductLine& line,
               const Trial& trial) { return ReadDynamo(line, trial, {.mode = Access::InheritedEffs_DeleteCriteria}); },
     .answer = "Unit 1..500",
     .toleratedFailures = {kRewritten}},
    {.name = "GetEffectivityKind",
     .run = [](const ProductLine& line, const Trial& trial) { return ClassifyDynamo(line, trial, false); },
     .answer = "units, no change"},
    {.name = "GetEffectivityKindInAView",
     .run = [](const ProductLine& line, const Trial& trial) { return ClassifyDynamo(line, trial, true); },
     .answer = "units, change"},
    {.name = "FetchApplicabilityData",
     .run = [](const ProductLine& line, const Trial& trial) { return ApplicabilityOf(line, trial, kUnarmed); },
     .answer = "ProductState City Bike 2026..",
     .toleratedNulls = MissingAnd({}),
     .mayAnswerEFail = true},
    {.name = "GetApplicabilityData",
     .run = [](const ProductLine& line, const Trial& trial) { return ApplicabilityOf(line, kUnarmed, trial); },
     .answer = "ProductState City Bike 2026..",
     .silentFaults = {"ZAVCfgXMLExprParser::Write"}},
};

} // namespace

SWEEP_ROWS(Effectivity, kRows);
