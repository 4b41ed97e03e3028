/*
 * Pairs content queries on the sample product line with the text expected from them, also when a
 * lookup of an optional type inside the query gives null. The adapters at the top run a call
 * through the trial and turn what its out-parameter received into one string. The lists of names
 * say what such a string loses without a type, and ModelContentLacking takes them out of a whole
 * answer to get the shorter one that is still accepted. kRows brings these together while it is
 * initialised, so the strings and lists that it reads have to be defined above it.
 */
#include "harness/Sweep.h"

#include "ZAVCfgModelServices.h"
#include "ZAVCfgRetrieveModelContentFromEntity.h"
#include "content/RecordsOf.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using sample::ProductLine;
using Retrieve = ZAVCfgRetrieveModelContentFromEntity;
using Ids = ZAVListValZAVPLMID;
using Set = ZAVIPLMCompRecordReadSet*&;
using Filters = std::map<PLMCfgInString, std::vector<PLMCfgInString>>;

/// Each runs a call that takes the product line and an out-parameter, and describes what that receives.
auto GivingRecords(HRESULT (*call)(const ProductLine&, Set))
{
    // The function pointer is copied into the closure, which therefore stays usable after this
    // function returns. Because the parameter is a plain function pointer, a row can pass a lambda
    // only if that captures nothing; what it needs has to come from the product line.
    return [call](const ProductLine& line, const Trial& trial) {
        RecordSetPtr records;
        trial([&] { return call(line, Out(records)); });
        // The status is not looked at here. A call that leaves no record set gives the empty
        // answer, and turning records into names happens outside the trial.
        return records ? line.Names(IdsOf(*records)) : "";
    };
}

auto GivingIds(HRESULT (*call)(const ProductLine&, Ids&))
{
    return [call](const ProductLine& line, const Trial& trial) {
        // The list is new on every run, so nothing carries over from an earlier trial, while
        // anything that a failing call leaves in it still shows up in the answer.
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
        // The keys do not reach the answer, but the map is sorted by them, and that fixes the
        // order of the texts.
        for (const auto& [key, texts] : filters) {
            for (const PLMCfgInString& text : texts) {
                // The mark follows every text, even an empty one, so the number of texts can be
                // read off: "up to 2025;pilot line;;" stands for three texts, the last of them
                // empty.
                answer.append(text.View()).append(";");
            }
        }
        return answer;
    };
}

// Serves both overloads of GetAttributes, the one for a vector and the one for the list type, so
// that two rows can share one body and expect the same answer.
template <class Elements>
std::string CurrentState(const ProductLine& line, const Trial& trial)
{
    ZAVCfgDictionaryInfo element;
    element.plmid = line.catalogue.model;
    Elements elements;
    // The two containers name their append differently. The branch not taken is discarded when the
    // template is instantiated, so neither container needs the other's method.
    if constexpr (std::is_same_v<Elements, ZAVListValZAVCfgDictionaryInfo>) {
        elements.Append(element);
    } else {
        elements.push_back(element);
    }
    trial([&] { return ZAVCfgModelServices::GetAttributes({A_CurrentState}, elements); });
    // The call writes the values into the element inside the container, so they are read from
    // there and not from the local element that was put in.
    const ZAVListValZAVUnicodeString& values = elements.begin()->attributeValues;
    // This list counts from 1, so the first value is at 1, and the check for emptiness has to come
    // before it is read.
    return values.IsEmpty() ? "" : values[1].ConvertToChar();
}

std::string AttachedModels(const ProductLine& line, const Trial& trial)
{
    // The records are fetched before the trial starts, which keeps the trial to the extraction
    // alone.
    const RecordSetPtr records = RecordsOf({line.assembly.bike, line.assembly.context});
    Ids ids;
    Ids models;
    trial([&] { return Retrieve::ExtractAllIDsWithPointedDictionaries(*records, ids, models); });
    // The other list, ids, is filled by the same call but left out of the answer, so this row says
    // nothing about it.
    return line.Names(models);
}

std::string Criteria(const ProductLine& line, const Trial& trial)
{
    ZAVRawCollint kinds;
    const HRESULT status = trial([&] { return ZAVCfgModelServices::GetModelCriteria(line.catalogue.model, kinds); });
    // A failed call has to leave the list empty, so a caller that overlooks the status cannot take
    // a partial list for an answer.
    EXPECT_TRUE(SUCCEEDED(status) || kinds.IsEmpty());
    // The printed numbers keep the order of the list. Where the row drops a type, one number goes
    // and the rest keep their places: without entity_Builds, { 3, 2, 8, 4, 1 } becomes { 2, 8, 4,
    // 1 }.
    return testing::PrintToString(kinds);
}

/// Why a query may go on when the lookup of a type that it can do without gives null.
constexpr const char* kLacking =
    "a null type is one that the dictionary lacks, and the content of that type is left out";

using Names = std::vector<std::string>;

/// An answer of the rows below without some of its names, wherever they come.
std::string Without(const std::string& answer, const Names& lost)
{
    std::string kept;
    for (std::size_t start = 0; start < answer.size();) {
        // After the last name find gives npos, which the minimum turns into the end of the text.
        // In "City Bike, City Bike>Prototype 1, Prototype 1" the names end at 9, 32 and 45, and
        // without kBuilds just "City Bike" is kept.
        const std::size_t end = std::min(answer.find(", ", start), answer.size());
        const std::string name = answer.substr(start, end - start);
        // Whole names are compared, so losing "Drivetrain" does not touch "City Bike>Drivetrain",
        // which needs its own entry. A lost name that the answer does not have changes nothing,
        // and one that occurs twice goes twice.
        if (std::find(lost.begin(), lost.end(), name) == lost.end()) {
            kept.append(kept.empty() ? "" : ", ").append(name);
        }
        // Steps over the separator of two characters. After the last name this lands beyond the
        // end, which ends the loop.
        start = end + 2;
    }
    return kept;
}

/// The lookups of types that a query can do without, each with the answer that it then gives when that differs.
Tolerances Lacking(std::initializer_list<std::pair<const char*, std::optional<std::string>>> types)
{
    Tolerances tolerances;
    for (const auto& [type, answer] : types) {
        // The key spells out the lookup with its argument, so a tolerance holds for one type and
        // not for GetERPLMType as a whole. An absent answer means that the row's own answer
        // stands, whereas "" means that the query then gives nothing.
        tolerances.emplace_back("GetERPLMType(" + std::string(type) + ")", kLacking, answer);
    }
    return tolerances;
}

// What the content of the sample's models loses without one of the optional types.
const Names kBuilds = {"City Bike>Prototype 1", "Prototype 1", "Prototype 1>"};
// The plans of the sub-model are listed here and again in kTemplates, because they vanish both
// when plans are lacking and when the sub-model is never reached. A plan added to the sample's
// sub-model belongs in both lists.
const Names kPlans = {"City Bike plans>City Bike",
                      "City Bike plans",
                      "City Bike plans>Pilot line",
                      "City Bike plans>Series line",
                      "Pilot line",
                      "Series line",
                      "Pilot line>",
                      "Drivetrain plans>Drivetrain",
                      "Drivetrain plans",
                      "Drivetrain plans>Hand assembly",
                      "Hand assembly"};
const Names kProductConfigurations = {"City Bike 2025>Commuter", "Commuter"};
/// The sub-model and all that it holds.
const Names kTemplates = {"Drivetrain>Rear hub",
                          "Drivetrain",
                          "City Bike>Drivetrain",
                          "Drivetrain>Chain drive",
                          "Drivetrain>Belt drive",
                          "Chain drive",
                          "Belt drive",
                          "Drivetrain plans>Drivetrain",
                          "Drivetrain plans",
                          "Drivetrain plans>Hand assembly",
                          "Hand assembly",
                          "Chain drive>",
                          "Belt drive>"};
// The build itself stays when just this link is lacking, while kBuilds takes the build and the
// link together. The one entry covers both occurrences of the name in kAllContent.
const Names kBuildBinaries = {"Prototype 1>"};
const Names kChildBinaries = {"Pilot line>", "City Bike 2025>", "City Bike 2026>", "Chain drive>", "Belt drive>"};
// Five types share this list: lacking any one of them, be it a link or an entity, costs the answer
// the whole group and not just the part of that type.
const Names kMilestones = {"City Bike>Development gates", "Development gates", "Development gates>Design freeze",
                           "Development gates>Launch",    "Design freeze",     "Launch"};
const Names kPreferences = {"City Bike 2024>Offer lights", "Offer lights"};
const Names kRules = {"City Bike>Racks need steel", "Racks need steel"};
// The variant Frame is not listed, since it stays in the answer without its image.
const Names kImages = {"Frame>frame.png", "frame.png"};

/// The optional types of the content of models, with the answer of a query whose whole answer is given. Types that
/// the sample holds nothing of lose nothing.
Tolerances ModelContentLacking(const std::string& whole)
{
    // The same lists serve every whole answer, since names that a shorter answer does not hold are
    // passed over. For kBuildContent, without(kPlans) gives back the text unchanged.
    const auto without = [&](const Names& lost) { return Without(whole, lost); };
    return Lacking({
        {rel_Derived, {}},
        {rel_MainDerived, {}},
        {rel_DERIVED_ABSTRACT, {}},
        {rel_DERIVED, {}},
        {rel_AssociatedManufacturingPlans, {}},
        {entity_TQB, {}},
        {rel_RefinedDictionary, {}},
        {entity_Builds, without(kBuilds)},
        {entity_ManufacturingPlanMaster, without(kPlans)},
        {entity_ManufacturingPlan, without(kPlans)},
        {rel_SeriesMaster, without(kPlans)},
        {rel_ManagedSeries, without(kPlans)},
        {entity_ProductConfiguration, without(kProductConfigurations)},
        {rel_ProductConfiguration, without(kProductConfigurations)},
        {rel_ModelTemplate, without(kTemplates)},
        {rel_ParentCompositionBinary, without(kBuildBinaries)},
        {rel_ChildCompositionBinary, without(kChildBinaries)},
        {rel_ProductBuild, {}},
        {rel_PlannedBuilds, {}},
        {entity_Milestone, without(kMilestones)},
        {entity_Track, without(kMilestones)},
        {rel_Dependency, without(kMilestones)},
        {rel_ConfigurationCriteria, without(kMilestones)},
        {rel_ConfigurationItem, without(kMilestones)},
        {entity_BooleanCompatibilityRule, {}},
        {entity_MarketingPreference, without(kPreferences)},
        {entity_InclusionRule, {}},
        {entity_FixedResource, {}},
        {entity_ConfigurationRule, without(kRules)},
        {rel_BooleanCompatibilityRule, {}},
        {rel_MarketingPreference, without(kPreferences)},
        {rel_LeftExpression, {}},
        {rel_ResourceLimit, {}},
        {rel_ResourceUsage, {}},
        {rel_ConfigurationRules, without(kRules)},
        {entity_Image, without(kImages)},
        {rel_PrimaryImage, without(kImages)},
        {rel_SelectedOptions, {}},
        {rel_ConfigurationFilterCriteria, {}},
    });
}

// Lets a row add tolerances of its own to the shared ones. The first operand is taken by value, so
// the caller's list is not changed.
Tolerances operator+(Tolerances first, const Tolerances& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The lists of lost names above have to match the spelling used here exactly, or a name stays in
// the shortened answer. "Rear hub" survives the loss of kTemplates because the query also starts
// from that model, whereas "Drivetrain>Rear hub" goes.
const std::string kAllContent =
    "City Bike, Rear hub, Drivetrain>Rear hub, Drivetrain, City Bike>City Bike 2024, City Bike>City Bike 2025, "
    "City Bike>City Bike 2026, Rear hub>Three-speed hub, Rear hub>Eight-speed hub, City Bike 2024, City Bike 2025, "
    "City Bike 2026, Three-speed hub, Eight-speed hub, City Bike>Racks need steel, Racks need steel, "
    "City Bike>Prototype 1, Prototype 1, Prototype 1>, Prototype 1>, City Bike plans>City Bike, City Bike plans, "
    "City Bike plans>Pilot line, City Bike plans>Series line, Pilot line, Series line, Pilot line>, "
    "City Bike>Development gates, Development gates, Development gates>Design freeze, Development gates>Launch, "
    "Design freeze, Launch, City Bike>Drivetrain, Drivetrain>Chain drive, Drivetrain>Belt drive, Chain drive, "
    "Belt drive, City Bike 2025>, City Bike 2026>, City Bike 2024>Frame, City Bike 2024>Equipment, Frame, Equipment, "
    "Frame>Steel, Frame>Aluminium, Equipment>Lights, Equipment>Rack, Steel, Aluminium, Lights, Rack, "
    "Frame>frame.png, frame.png, Drivetrain plans>Drivetrain, Drivetrain plans, Drivetrain plans>Hand assembly, "
    "Hand assembly, City Bike 2025>Commuter, Commuter, City Bike 2024>Offer lights, Offer lights, Chain drive>, "
    "Belt drive>";
// Of the lists of lost names, kBuilds, kPlans and kMilestones are the ones with names in this
// answer; the others leave it whole.
const std::string kChangeContent =
    "City Bike, City Bike>City Bike 2024, City Bike>City Bike 2025, City Bike>City Bike 2026, City Bike 2024, "
    "City Bike 2025, City Bike 2026, City Bike>Prototype 1, Prototype 1, City Bike plans>City Bike, City Bike plans, "
    "City Bike plans>Pilot line, City Bike plans>Series line, Pilot line, Series line, City Bike>Development gates, "
    "Development gates, Development gates>Design freeze, Development gates>Launch, Design freeze, Launch, "
    "City Bike 2024>Frame, City Bike 2024>Equipment, Frame, Equipment, Frame>Steel, Frame>Aluminium, "
    "Equipment>Lights, Equipment>Rack, Steel, Aluminium, Lights, Rack";
// Only kBuilds shortens this answer, to "City Bike".
const std::string kBuildContent = "City Bike, City Bike>Prototype 1, Prototype 1";

const SweepRow kRows[] = {
    {.name = "RunNavigateFromModels",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         // Starting from two models puts the hub's own variants into the answer beside those of
         // the bike.
         return Retrieve::RunNavigateFromModels({line.catalogue.model, line.composition.hub},
                                                {1, 2, 3, 4, 5, 6, 7, 8, 9}, records);
     }),
     .answer = kAllContent,
     .toleratedNulls =
         ModelContentLacking(kAllContent) +
         Tolerances{{"AddFilterRelation", "a hop handed back without its relation goes without quality"}}},
    {.name = "RunNavigateFromModel",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         // Asking for builds alone brings the build and its link to the model, but not the
         // "Prototype 1>" entries of the full answer.
         return Retrieve::RunNavigateFromModel(line.catalogue.model, {IncludeBuilds}, records);
     }),
     .answer = kBuildContent,
     .toleratedNulls = ModelContentLacking(kBuildContent)},
    {.name = "RunNavigateFromEntity",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         // The context is passed as a default id and not looked at afterwards, so the row vouches
         // for the records alone.
         ZAVPLMID context;
         return Retrieve::RunNavigateFromEntity(line.assembly.bike, {}, context, records);
     }),
     .answer = "City Bike"},
    {.name = "RunNavigateFromChange",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         ZAVPLMID applicability;
         return Retrieve::RunNavigateFromChange(line.effectivities.discBrakes.id, applicability, records);
     }),
     .answer = kChangeContent,
     .toleratedNulls = ModelContentLacking(kChangeContent)},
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
         // This row and the next differ in the last argument as well as in the call. Here the loss
         // of rel_SelectedOptions leaves "Commuter", while there it changes nothing.
         return Retrieve::RunNavigateFromProdConfs({line.catalogue.commuter}, records, 0);
     }),
     // Its answer depends on the switches. Without either type the query has no path, and without the first it
     // selects nothing.
     .toleratedNulls = Lacking({{entity_ProductConfiguration, ""}, {rel_SelectedOptions, "Commuter"}})},
    {.name = "RunNavigateFromProdConf",
     .run = GivingRecords([](const ProductLine& line, Set records) {
         return Retrieve::RunNavigateFromProdConf(line.catalogue.commuter, records, 1);
     }),
     .answer = "Commuter, City Bike 2025>Commuter, City Bike 2025, City Bike 2025>, City Bike>City Bike 2025, "
               "City Bike, City Bike>Drivetrain, Drivetrain, Drivetrain>Rear hub, Rear hub",
     .toleratedNulls = Lacking({{entity_ProductConfiguration, ""}, {rel_SelectedOptions, {}}})},
    {.name = "GetVariantsFromSelectedOptions",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         return Retrieve::GetVariantsFromSelectedOptions({line.content.equipmentChosen, line.content.steelChosen}, ids);
     }),
     .answer = "Commuter>Equipment, Commuter>Steel, City Bike 2024>Equipment, Frame>Steel, Frame, Steel",
     .toleratedNulls = Lacking({{rel_SelectedOptions, ""}})},
    {.name = "GetVariantParametersFromSelectedOptions",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         return Retrieve::GetVariantParametersFromSelectedOptions({line.content.frameSizeChosen}, ids);
     }),
     .answer = "Commuter>Frame size, Frame size",
     .toleratedNulls = Lacking({{rel_SelectedOptions, ""}})},
    {.name = "ExtractAllIDsWithPointedDictionaries", .run = AttachedModels, .answer = "City Bike"},
    {.name = "GetDependenciesFromChanges",
     .run = GivingIds([](const ProductLine& line, Ids& ids) {
         Ids criteria;
         // The call fills two lists, and a row has room for one answer, so the criteria are
         // appended to the ids. The status is kept first, because the trial has to receive that of
         // the call.
         const HRESULT status = Retrieve::GetDependenciesFromChanges({line.effectivities.rackLights.id}, ids, criteria);
         ids.Append(criteria);
         return status;
     }),
     .answer = "City Bike, Rack"},
    {.name = "GetAttributesOfVector", .run = CurrentState<std::vector<ZAVCfgDictionaryInfo>>, .answer = "Active"},
    {.name = "GetAttributesOfList", .run = CurrentState<ZAVListValZAVCfgDictionaryInfo>, .answer = "Active"},
    // A fault in reading a model's extension is never remembered: the sweep asks again after each one.
    {.name = "GetFilters",
     .run = GivingFilters([](const ProductLine& line, Filters& filters) {
         return ZAVCfgModelServices::GetFilters({line.catalogue.model}, filters);
     }),
     .answer = "up to 2025;pilot line;;",
     .toleratedNulls = Lacking({{ext_CfgPreComputedInformation, ""}}),
     .remembers = true},
    {.name = "GetFiltersOfKinds",
     .run = GivingFilters([](const ProductLine& line, Filters& filters) {
         // Naming a kind drops "pilot line" from the answer, yet three texts are still given, two
         // of them empty.
         return ZAVCfgModelServices::GetFilters({line.composition.hub, line.catalogue.model}, filters,
                                                {CfgCriteria_ProductState});
     }),
     .answer = "up to 2025;;;",
     .toleratedNulls = Lacking({{ext_CfgPreComputedInformation, ""}}),
     .remembers = true},
    {.name = "GetModelCriteria",
     .run = Criteria,
     .answer = "{ 3, 2, 8, 4, 1 }",
     .toleratedNulls = Lacking({
         {rel_Derived, {}},
         {rel_MainDerived, {}},
         {rel_DERIVED_ABSTRACT, {}},
         {rel_DERIVED, {}},
         {rel_AssociatedManufacturingPlans, {}},
         {entity_TQB, {}},
         {rel_RefinedDictionary, {}},
         {entity_Builds, "{ 2, 8, 4, 1 }"},
         {entity_ManufacturingPlanMaster, "{ 3, 2, 8, 1 }"},
         {entity_ManufacturingPlan, "{ 3, 2, 8, 1 }"},
         {rel_SeriesMaster, "{ 3, 2, 8, 1 }"},
         {rel_ManagedSeries, "{ 3, 2, 8, 1 }"},
         {entity_ProductConfiguration, "{ 3, 2, 4, 1 }"},
         {rel_ProductConfiguration, "{ 3, 2, 4, 1 }"},
         {rel_SelectedOptions, {}},
         {rel_ConfigurationFilterCriteria, {}},
     })},
};

} // namespace

// The table is used nowhere else in these rows' code, so a new case needs an entry in kRows and no
// test body.
SWEEP_ROWS(Content, kRows);
