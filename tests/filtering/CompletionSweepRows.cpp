#include "harness/Sweep.h"

#include "filtering/Peer.h"

namespace {

using namespace platform::authoring;
using sample::ProductLine;
using IdentifierMap = ZAVCfgFilteringNavServices::IdentifierMap;

ZAVCfgFilteringNavServices& Services()
{
    return ZAVCfgFilteringNavServices::GetSingleton();
}

/// Empties the caches for each new product line, so that every fault meets the same calls, and a short map to trace.
void StartColdFor(const ProductLine& line)
{
    static ZAVPLMID s_lastModel;
    if (std::exchange(s_lastModel, line.catalogue.model) != line.catalogue.model) {
        Services() = ZAVCfgFilteringNavServicesPeer::New();
    }
}

PLMCfgInGuid EngineIdOf(const ZAVPLMID& object)
{
    return object.Target().physicalId.bytes;
}

std::string Values(const ProductLine& line, const IdentifierMap& map)
{
    ZAVListValZAVPLMID values;
    for (const auto& entry : map) {
        values.Append(entry.value);
    }
    return line.Names(values);
}

const SweepRow kRows[] = {
    // The prototype's unit needs all four kinds of binary.
    {.name = "CompleteFilter",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             StartColdFor(line);
             ZAVBinary completed;
             const ZAVBinary filter = CompileFilter({{line.catalogue.model, Units(line.catalogue.model, 1, 1)}});
             const HRESULT status =
                 trial([&] { return Services().ApplyAllCompositionMatricesOnFilter(filter, completed); });
             EXPECT_EQ(completed.IsEmpty(), FAILED(status));
             return FAILED(status) ? "" : sample::DescribeFilter(line.repository, completed);
         },
     .answer =
         "City Bike: City Bike 2025, Pilot line; Drivetrain: Chain drive, Hand assembly; Rear hub: Three-speed hub",
     .toleratedFailures = {"GetPLMID", "GetLocalError", "ConvertBinary"}, // the last has no status to pass on
     .toleratedNulls = {"Next", "GetERPLMType(Build)", "GetERPLMType(Manufacturing Plan Master)",
                        "GetERPLMType(Manufacturing Plan)", "GetERPLMType(MainProduct)", "GetERPLMType(ModelBuilds)",
                        "GetERPLMType(SeriesMaster)", "GetERPLMType(ManagedSeries)", "GetERPLMType(ManagedRoot)",
                        "GetERPLMType(ParentCompositionBinary)", "GetERPLMType(ChildCompositionBinary)"},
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
     .answer = "Rear hub",
     .toleratedNulls = {"Next"}},
    {.name = "GetPLMIDFromEngineUUIDs",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             const std::list engineIds = {EngineIdOf(line.catalogue.model), EngineIdOf(line.composition.hub)};
             ZAVListValZAVPLMID models;
             trial([&] { return Services().GetPLMIDFromEngineUUID(entity_Model, engineIds, models); });
             return line.Names(models);
         },
     .answer = "City Bike, Rear hub",
     .toleratedNulls = {"Next"}},
    {.name = "GetPLMIDFromLogicalID",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID features;
             trial([&] { return Services().GetPLMIDFromLogicalID({"Equipment", "Frame"}, features); });
             return line.Names(features);
         },
     .answer = "Equipment, Frame",
     .toleratedNulls = {"Next"}},
    {.name = "GetPLMIDFromLogicalIDInAMap",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVPLMID_Any key;
             key.FromString("Frame");
             IdentifierMap map;
             map.Insert(key, ZAVPLMID_Null);
             trial([&] { return Services().GetPLMIDFromLogicalID(map); });
             return Values(line, map);
         },
     .answer = "Frame",
     .toleratedNulls = {"Next"}},
    {.name = "GetPLMIDFromUUID",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             IdentifierMap map;
             trial([&] {
                 return Services().GetPLMIDFromUUID({line.catalogue.model.GetPhysicalId().ToString(), "Frame"}, map);
             });
             return Values(line, map);
         },
     .answer = "City Bike, Frame",
     .toleratedNulls = {"Next"}},
    {.name = "GetOptionsRel",
     .run =
         [](const ProductLine& line, const Trial& trial) {
             ZAVListValZAVPLMID relations;
             trial([&] {
                 return Services().GetOptionsRel({line.catalogue.steel.id, line.catalogue.rack.id}, relations);
             });
             return line.Names(relations);
         },
     .answer = "Frame>Steel, Equipment>Rack",
     .toleratedNulls = {"Next"}},
};

} // namespace

SWEEP_ROWS(FilteringNavigation, kRows);
