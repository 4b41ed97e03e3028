/*
 * Lists the filter completion and the identifier lookups of the filtering service for the sweep.
 * The rows share one service object with caches that outlive a call, so the completion row first
 * makes sure that a new product line meets empty ones. Each row then runs a single service call
 * inside the trial and gives the names of the objects found. The tolerances cover types that a
 * dictionary may lack and records that come back null.
 */
#include "harness/Sweep.h"

#include "filtering/Peer.h"

namespace {

using namespace platform::authoring;
using sample::ProductLine;
using IdentifierMap = ZAVCfgFilteringNavServices::IdentifierMap;

// Gives the service by reference, so that StartColdFor can assign a new state to the object which
// the rows go on using.
ZAVCfgFilteringNavServices& Services()
{
    return ZAVCfgFilteringNavServices::GetSingleton();
}

/// Empties the caches for each new product line, so that every fault meets the same calls, and a short map to trace.
void StartColdFor(const ProductLine& line)
{
    // Outlives the calls and holds the model of the line seen last. A first call for line A
    // empties the caches, a second for A keeps them, and one for B empties them again.
    static ZAVPLMID s_lastModel;
    if (std::exchange(s_lastModel, line.catalogue.model) != line.catalogue.model) {
        Services() = ZAVCfgFilteringNavServicesPeer::New();
    }
}

// The engine knows an object by the bytes of its physical identifier. The lookup rows go the other
// way and must arrive at the object these bytes came from.
PLMCfgInGuid EngineIdOf(const ZAVPLMID& object)
{
    return object.Target().physicalId.bytes;
}

// Gives the values in the order in which the map is walked, so the answers of the map rows depend
// on that order.
std::string Values(const ProductLine& line, const IdentifierMap& map)
{
    ZAVListValZAVPLMID values;
    for (const auto& entry : map) {
        values.Append(entry.value);
    }
    return line.Names(values);
}

/// The types that a dictionary may lack. A lookup that gives none, without saying that the dictionary lacks it, leaves
/// the hierarchy's binaries in doubt: each level asks for those of its models again, and the completion gives its whole
/// answer, which the row shows.
const std::string kAskedAgain = ", and a type in doubt is asked for again at each level";
// The reasons are put together at start-up from kAskedAgain, which must therefore be defined
// before this table, as this table must be before kRows.
const Tolerances kLackedTypes = {
    {"GetERPLMType(Build)", "a dictionary may lack builds" + kAskedAgain},
    {"GetERPLMType(Manufacturing Plan Master)", "a dictionary may lack manufacturing plans" + kAskedAgain},
    {"GetERPLMType(Manufacturing Plan)", "a dictionary may lack manufacturing plans" + kAskedAgain},
    {"GetERPLMType(MainProduct)", "a dictionary may lack main products" + kAskedAgain},
    {"GetERPLMType(ModelBuilds)", "a dictionary may lack builds" + kAskedAgain},
    {"GetERPLMType(SeriesMaster)", "a dictionary may lack manufacturing plans" + kAskedAgain},
    {"GetERPLMType(ManagedSeries)", "a dictionary may lack manufacturing plans" + kAskedAgain},
    {"GetERPLMType(ManagedRoot)", "a dictionary may lack root plans" + kAskedAgain},
};

/// Among the composition binaries, S_OK with a null record asks for the next record; among the templates it fails.
Tolerances WithNullRecordsPassedOver(Tolerances tolerances)
{
    // Names the call but not the query it reads for. The test
    // ANullRecordIsPassedOverAmongTheBinariesAndFailsAmongTheTemplates tells the two kinds of read
    // apart.
    tolerances.emplace_back("Next", "a null record among the composition binaries asks for the next record");
    return tolerances;
}

const SweepRow kRows[] = {
    // The prototype's unit needs all four kinds of binary.
    {.name = "CompleteFilter",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             // Has to come before the trial: caches left from another line would change which
             // calls the completion makes.
             StartColdFor(line);
             ZAVBinary completed;
             const ZAVBinary filter = CompileFilter({{line.catalogue.model, Units(line.catalogue.model, 1, 1)}});
             const HRESULT status =
                 trial([&] { return Services().ApplyAllCompositionMatricesOnFilter(filter, completed); });
             // The output is empty exactly when the completion fails, so a half-completed filter
             // never reaches the caller.
             EXPECT_EQ(completed.IsEmpty(), FAILED(status));
             return FAILED(status) ? "" : sample::DescribeFilter(line.repository, completed);
         },
     .answer =
         "City Bike: City Bike 2025, Pilot line; Drivetrain: Chain drive, Hand assembly; Rear hub: Three-speed hub",
     .toleratedNulls = WithNullRecordsPassedOver(kLackedTypes),
     .statusless = {"ConvertBinary"},
     .remembers = true},
    {.name = "GetPLMIDFromEngineUUID",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID model;
             trial([&] {
                 return Services().GetPLMIDFromEngineUUID(entity_Model, EngineIdOf(line.composition.hub), model);
             });
             return line.Names({model});
         },
     .answer = "Rear hub"},
    {.name = "GetPLMIDFromEngineUUIDs",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             // A list picks the overload that gives several objects. The answer keeps the order of
             // the identifiers.
             const std::list engineIds = {EngineIdOf(line.catalogue.model), EngineIdOf(line.composition.hub)};
             ZAVListValZAVPLMID models;
             trial([&] { return Services().GetPLMIDFromEngineUUID(entity_Model, engineIds, models); });
             return line.Names(models);
         },
     .answer = "City Bike, Rear hub"},
    {.name = "GetPLMIDFromLogicalID",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID features;
             trial([&] { return Services().GetPLMIDFromLogicalID({"Equipment", "Frame"}, features); });
             return line.Names(features);
         },
     .answer = "Equipment, Frame"},
    {.name = "GetPLMIDFromLogicalIDInAMap",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID_Any key;
             key.FromString("Frame");
             IdentifierMap map;
             // The map is input and output: its keys are looked up and the results written into
             // its values. Starting from null, the value names Frame only if the lookup filled it.
             map.Insert(key, ZAVPLMID_Null);
             trial([&] { return Services().GetPLMIDFromLogicalID(map); });
             return Values(line, map);
         },
     .answer = "Frame"},
    {.name = "GetPLMIDFromUUID",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             IdentifierMap map;
             trial([&] {
                 // One call resolves both forms of identifier, a physical one written as text and
                 // a logical one.
                 return Services().GetPLMIDFromUUID({line.catalogue.model.GetPhysicalId().ToString(), "Frame"}, map);
             });
             return Values(line, map);
         },
     .answer = "City Bike, Frame"},
    {.name = "GetOptionsRel",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID relations;
             trial([&] {
                 return Services().GetOptionsRel({line.catalogue.steel.id, line.catalogue.rack.id}, relations);
             });
             return line.Names(relations);
         },
     .answer = "Frame>Steel, Equipment>Rack"},
};

} // namespace

SWEEP_ROWS(FilteringNavigation, kRows);
