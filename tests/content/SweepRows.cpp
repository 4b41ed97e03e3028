#include "harness/Sweep.h"

#include "ZAVCfgModelServices.h"
#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "content/RecordsOf.h"

namespace {

using sample::ProductLine;
using Retrieve = ZAVCfgRetrieveModelContentFromEntity;
using Ids = ZAVListValZAVPLMID;
using Set = ZAVIPLMCompRecordReadSet*&;
using Filters = std::map<PLMCfgInString, std::vector<PLMCfgInString>>;

/// Each runs a call that takes the product line and an out-parameter, and describes what that receives.
auto GivingRecords(HRESULT (*call)(const ProductLine&, Set))
{
    return [call](const ProductLine& line, const Trial& trial) {
        RecordSetPtr records;
        trial([&] { return call(line, Out(records)); });
        return records ? line.Names(IdsOf(*records)) : "";
    };
}

auto GivingIds(HRESULT (*call)(const ProductLine&, Ids&))
{
    return [call](const ProductLine& line, const Trial& trial) {
        Ids ids;
        trial([&] { return call(line, ids); });
        return line.Names(ids);
    };
}

auto GivingFilters(HRESULT (*call)(const ProductLine&, Filters&))
{
    return [call](const ProductLine& line, const Trial& trial) {
        Filters filters;
        trial([&] { return call(line, filters); });
        std::string answer;
        for (const auto& [key, texts] : filters) {
            for (const PLMCfgInString& text : texts) {
                answer.append(text.View()).append(";");
            }
        }
        return answer;
    };
}

template <class Elements>
std::string CurrentState(const ProductLine& line, const Trial& trial)
{
    ZAVCfgDictionaryInfo element;
    element.plmid = line.catalogue.model;
    Elements elements;
    if constexpr (std::is_same_v<Elements, ZAVListValZAVCfgDictionaryInfo>) {
        elements.Append(element);
    } else {
        elements.push_back(element);
    }
    trial([&] { return ZAVCfgModelServices::GetAttributes({A_CurrentState}, elements); });
    const ZAVListValZAVUnicodeString& values = elements.begin()->attributeValues;
    return values.IsEmpty() ? "" : values[1].ConvertToChar();
}

std::string AttachedModels(const ProductLine& line, const Trial& trial)
{
    const RecordSetPtr records = RecordsOf({line.assembly.bike, line.assembly.context});
    Ids ids;
    Ids models;
    trial([&] { return Retrieve::ExtractAllIDsWithPointedDictionaries(*records, ids, models); });
    return line.Names(models);
}

std::string Criteria(const ProductLine& line, const Trial& trial)
{
    ZAVRawCollint kinds;
    const HRESULT status = trial([&] { return ZAVCfgModelServices::GetModelCriteria(line.catalogue.model, kinds); });
    EXPECT_TRUE(SUCCEEDED(status) || kinds.IsEmpty());
    return testing::PrintToString(kinds);
}

/// The calls, and the lookups of the types that a query can do without.
Calls WithLookups(Calls calls, std::initializer_list<const char*> optionalTypes)
{
    for (const std::string type : optionalTypes) {
        calls.push_back("GetERPLMType(" + type + ")");
    }
    return calls;
}

Calls WithModelLookups(Calls calls = {})
{
    return WithLookups(std::move(calls), {entity_BooleanCompatibilityRule,
                                          entity_Builds,
                                          entity_ConfigurationRule,
                                          entity_FixedResource,
                                          entity_Image,
                                          entity_InclusionRule,
                                          entity_ManufacturingPlan,
                                          entity_ManufacturingPlanMaster,
                                          entity_MarketingPreference,
                                          entity_Milestone,
                                          entity_ProductConfiguration,
                                          entity_TQB,
                                          entity_Track,
                                          rel_AssociatedManufacturingPlans,
                                          rel_BooleanCompatibilityRule,
                                          rel_ChildCompositionBinary,
                                          rel_ConfigurationCriteria,
                                          rel_ConfigurationFilterCriteria,
                                          rel_ConfigurationItem,
                                          rel_ConfigurationRules,
                                          rel_DERIVED,
                                          rel_DERIVED_ABSTRACT,
                                          rel_Dependency,
                                          rel_Derived,
                                          rel_LeftExpression,
                                          rel_MainDerived,
                                          rel_ManagedSeries,
                                          rel_MarketingPreference,
                                          rel_ModelTemplate,
                                          rel_ParentCompositionBinary,
                                          rel_PlannedBuilds,
                                          rel_PrimaryImage,
                                          rel_ProductBuild,
                                          rel_ProductConfiguration,
                                          rel_RefinedDictionary,
                                          rel_ResourceLimit,
                                          rel_ResourceUsage,
                                          rel_SelectedOptions,
                                          rel_SeriesMaster});
}

const Calls kConfigurationLookups = WithLookups({}, {entity_ProductConfiguration, rel_SelectedOptions});
const Calls kSelectedOptionsLookup = WithLookups({}, {rel_SelectedOptions});
const Calls kFilterFailures = {"GetPLMID", "GetExtensionAttributeAccess"};
const Calls kFilterNulls = WithLookups({"Next", "GetExtensionAttributeAccess"}, {ext_CfgPreComputedInformation});

const SweepRow kRows[] = {
    {.name = "RunNavigateFromModels",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         return Retrieve::RunNavigateFromModels({line.catalogue.model, line.composition.hub},
                                                {1, 2, 3, 4, 5, 6, 7, 8, 9}, records);
     }),
     .toleratedNulls = WithModelLookups({"AddFilterRelation"})},
    {.name = "RunNavigateFromModel",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         return Retrieve::RunNavigateFromModel(line.catalogue.model, {IncludeBuilds}, records);
     }),
     .answer = "City Bike, City Bike>Prototype 1, Prototype 1",
     .toleratedNulls = WithLookups({}, {entity_Builds})},
    {.name = "RunNavigateFromEntity",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         ZAVPLMID context;
         return Retrieve::RunNavigateFromEntity(line.assembly.bike, {}, context, records);
     }),
     .answer = "City Bike"},
    {.name = "RunNavigateFromChange",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         ZAVPLMID applicability;
         return Retrieve::RunNavigateFromChange(line.effectivities.discBrakes.id, applicability, records);
     }),
     .toleratedNulls = WithModelLookups()},
    {.name = "GetModelsFromEntity",
     .run = GivingIds([](const ProductLine& line, Ids& models) {
         ZAVPLMID context;
         return Retrieve::GetModelsFromEntity(line.assembly.bike, context, models);
     }),
     .answer = "City Bike"},
    {.name = "GetModelsFromChange",
     .run = GivingIds([](const ProductLine& line, Ids& models) {
         ZAVPLMID applicability;
         return Retrieve::GetModelsFromChange(line.effectivities.discBrakes.id, applicability, models);
     }),
     .answer = "City Bike"},
    {.name = "RunNavigateFromProdConfs",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         return Retrieve::RunNavigateFromProdConfs({line.catalogue.commuter}, records, 0);
     }),
     .toleratedNulls = kConfigurationLookups},
    {.name = "RunNavigateFromProdConf",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         return Retrieve::RunNavigateFromProdConf(line.catalogue.commuter, records, 1);
     }),
     .toleratedNulls = kConfigurationLookups},
    {.name = "GetVariantsFromSelectedOptions",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         return Retrieve::GetVariantsFromSelectedOptions({line.content.equipmentChosen, line.content.steelChosen}, ids);
     }),
     .answer = "Commuter>Equipment, Commuter>Steel, City Bike 2024>Equipment, Frame>Steel, Frame, Steel",
     .toleratedNulls = kSelectedOptionsLookup},
    {.name = "GetVariantParametersFromSelectedOptions",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         return Retrieve::GetVariantParametersFromSelectedOptions({line.content.frameSizeChosen}, ids);
     }),
     .answer = "Commuter>Frame size, Frame size",
     .toleratedNulls = kSelectedOptionsLookup},
    {.name = "ExtractAllIDsWithPointedDictionaries", .run = AttachedModels, .answer = "City Bike"},
    {.name = "GetDependenciesFromChanges",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         Ids criteria;
         const HRESULT status = Retrieve::GetDependenciesFromChanges({line.effectivities.rackLights.id}, ids, criteria);
         ids.Append(criteria);
         return status;
     }),
     .answer = "City Bike, Rack"},
    {.name = "GetAttributesOfVector",
     .run = CurrentState<std::vector<ZAVCfgDictionaryInfo>>,
     .answer = "Active",
     .toleratedFailures = {"GetPLMID"},
     .toleratedNulls = {"Next"}},
    {.name = "GetAttributesOfList",
     .run = CurrentState<ZAVListValZAVCfgDictionaryInfo>,
     .answer = "Active",
     .toleratedFailures = {"GetPLMID"},
     .toleratedNulls = {"Next"}},
    {.name = "GetFilters",
     .run = GivingFilters([](const ProductLine& line, Filters& filters) {
         return ZAVCfgModelServices::GetFilters({line.catalogue.model}, filters);
     }),
     .answer = "up to 2025;pilot line;;",
     .toleratedFailures = kFilterFailures,
     .toleratedNulls = kFilterNulls,
     .remembers = true,
     .rememberedNulls = {"GetExtensionAttributeAccess"}},
    {.name = "GetFiltersOfKinds",
     .run = GivingFilters([](const ProductLine& line, Filters& filters) {
         return ZAVCfgModelServices::GetFilters({line.composition.hub, line.catalogue.model}, filters,
                                                {CfgCriteria_ProductState});
     }),
     .answer = "up to 2025;;;",
     .toleratedFailures = kFilterFailures,
     .toleratedNulls = kFilterNulls,
     .remembers = true,
     .rememberedNulls = {"GetExtensionAttributeAccess"}},
    {.name = "GetModelCriteria",
     .run = Criteria,
     .answer = "{ 3, 2, 8, 4, 1 }",
     .toleratedFailures = {"GetPLMID"},
     .toleratedNulls = WithModelLookups({"Next"})},
};

} // namespace

SWEEP_ROWS(Content, kRows);
