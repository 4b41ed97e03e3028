/*
 * Builds the constant tables from which model content, product configuration, variant and
 * parameter queries are put together. A frame says which dictionary types to ask for, what to
 * select and how deep to go, and a path says which relations the filter follows. Small helpers
 * turn relation names into hop lists, and the paths are made by joining those lists with
 * operator+. The tables are set up when the program loads, in the order of their definitions, so a
 * shared piece must stand above the tables that copy it. Nothing here runs a query.
 */
#include "ZAVCfgContentQueries.h"

using namespace support;
using enum Need;

namespace {

using Frame = ZAVCfgContentQueries::Frame;
using Hops = ZAVCfgContentQueries::Hops;
using Path = ZAVCfgContentQueries::Path;
using TypeBlock = ZAVCfgContentQueries::TypeBlock;
using TypeRow = ZAVCfgContentQueries::TypeRow;

// Level for the two frames whose paths carry on from one another over several rounds. The frames
// that start at a selected option use 1 instead.
constexpr int kAnyDepth = 999;
// Marks a path whose condition type is not set. The platform then applies its default, AllOf, so
// such a path filters like one that names AllOf, and the difference is just whether the type gets
// set explicitly.
constexpr auto kUntyped = std::nullopt;

/// From an object to its relations.
Hops Onto(const char* from, const char* relation)
{
    // One hop, which stops on the relation itself and does not go on to the object at its other
    // end. Onto(entity_Products, rel_DERIVED) therefore reaches the DERIVED relations of a product
    // and not what they lead to.
    return {{from, relation, FromEnd}};
}

/// From the from end of a relation to its to end.
Hops Along(const char* from, const char* relation, const char* to)
{
    // Two hops, the second starting where the first one stops. Along(entity_Model, rel_Products,
    // entity_Products) gives model to relation at its from end, then relation to product at its to
    // end.
    return {{from, relation, FromEnd}, {relation, to, ToEnd}};
}

/// From the to end of a relation to its from end.
Hops Against(const char* to, const char* relation, const char* from)
{
    // The first argument is still where the path starts, although it sits at the to end of the
    // relation. Swapping the arguments would still compile, as they are plain strings, but would
    // describe a different walk.
    return {{to, relation, ToEnd}, {relation, from, FromEnd}};
}

/// From a relation to what it is an instance of.
Hops InstanceOf(const char* relation, const char* definition)
{
    // This hop follows the pointer that the relation holds, not one of its two ends. The relation
    // must come first, since it is the holder.
    return {{relation, definition, PointsAt}};
}

/// From a feature or option relation to the inclusion rules whose left expression is an instance of it.
Hops InclusionRulesOn(const char* relation)
{
    // The first hop runs against the pointer: it starts at the definition and finds the left
    // expressions that point at it. The second goes from such an expression to the rule at its
    // from end. The path before it must stop on the relation, as Onto does, and not on the object
    // behind it.
    return {{relation, rel_LeftExpression, PointedAtBy}, {rel_LeftExpression, entity_InclusionRule, FromEnd}};
}

// Joins two lists into one longer walk. Nothing checks that the second list starts at the type
// where the first one stops, so the caller has to see to that. Joining Along(A, r, B) with
// Along(B, s, C) gives four hops from A to C.
Hops operator+(Hops first, const Hops& then)
{
    // The first list is taken by value, so shared constants such as kFeatures are copied and stay
    // unchanged, however many paths build on them.
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The result has no hops of its own, so it stands as long as one branch does. A branch that needs
// a type the call did not get drops out without taking its neighbours along. A call that asks for
// dates alone, for instance, keeps just the branch of kModelContent that runs from the model over
// track and milestone to the dependency.
Path Either(std::vector<Path> branches)
{
    return {.type = AnyOf, .hops = {}, .branches = std::move(branches)};
}

// The content of models

const std::vector<TypeBlock> kModelTypes = {
    {{}, nullptr, {{{entity_Model, AnEntity, Required, "ERROR: GetPLMType Model FAILED."}}}},
    {{IncludeVariant, IncludeProductStates, IncludeRules, IncludeImages, IncludeProductConfiguration,
      IncludeCompositionMatrix},
     "States",
     {{{entity_Products, AnEntity, Required, "ERROR: GetPLMType Products FAILED."}},
      {{rel_Products, ARelation, Required, "ERROR: GetPLMType Products FAILED."}}}},
    {{IncludeVariant, IncludeProductStates, IncludeCompositionMatrix},
     "States",
     {{{rel_Derived, ARelation, Optional, "ERROR: GetPLMType Derived FAILED."}, "Derived"},
      {{rel_MainDerived, ARelation, Optional, "ERROR: GetPLMType Main Derived FAILED."}, "Main Derived"},
      {{rel_DERIVED_ABSTRACT, ARelation, Optional, "ERROR: GetPLMType DERIVED ABSTRACT FAILED."}, "DERIVED ABSTRACT"},
      {{rel_DERIVED, ARelation, Optional, "ERROR: GetPLMType DERIVED FAILED."}, "DERIVED"}}},
    {{IncludeProductStates, IncludeCompositionMatrix},
     nullptr,
     {{{rel_AssociatedManufacturingPlans, ARelation, Optional,
        "ERROR: GetPLMType Associated Manufacturing Plans FAILED."},
       "Associated Manufacturing Plans"}}},
    {{IncludeVariant},
     "IncludeVariant",
     {{{entity_ConfigurationFeature, AnEntity, Required, "ERROR: GetPLMType Configuration Feature FAILED."}},
      {{entity_ConfigurationOption, AnEntity, Required, "ERROR: GetPLMType Configuration Option FAILED."}},
      {{rel_ConfigurationFeatures, ARelation, Required, "ERROR: GetPLMType Configuration Features FAILED."}},
      {{rel_VariesBy, ARelation, Required, "ERROR: GetPLMType Varies By FAILED."}},
      {{rel_ConfigurationOptions, ARelation, Required, "ERROR: GetPLMType Configuration Options FAILED."}},
      {{entity_TQB, AnEntity, Optional, "ERROR: GetPLMType TQB FAILED."}},
      {{rel_RefinedDictionary, ARelation, Optional, "ERROR: GetPLMType Refined Dictionary FAILED."}}}},
    {{IncludeBuilds},
     "Builds",
     {{{entity_Builds, AnEntity, Expected, "ERROR: GetPLMType Builds FAILED."}},
      {{rel_ModelBuilds, ARelation, Required, "ERROR: GetPLMType Model Builds FAILED."}}}},
    {{IncludeMP},
     "MP",
     {{{entity_ManufacturingPlanMaster, AnEntity, Optional, "ERROR: GetPLMType Manfucaturing Plan Master FAILED."}},
      {{entity_ManufacturingPlan, AnEntity, Optional, "ERROR: GetPLMType Manufacturing Plan FAILED."}},
      {{rel_SeriesMaster, ARelation, Optional, "ERROR: GetPLMType Series Master FAILED."}},
      {{rel_ManagedSeries, ARelation, Optional, "ERROR: GetPLMType Managed Series FAILED."}}}},
    {{IncludeProductConfiguration},
     "ProdConf",
     {{{entity_ProductConfiguration, AnEntity, Optional, "ERROR: GetERPLMType Product Configuration FAILED."}},
      {{rel_ProductConfiguration, ARelation, Optional, "ERROR: GetERPLMType Product Configuration FAILED."}}}},
    {{IncludeCompositionMatrix},
     "Composition Matrix",
     {{{rel_ModelTemplate, ARelation, Expected, "ERROR: GetPLMType Model Template FAILED."}},
      {{rel_ParentCompositionBinary, ARelation, Optional,
        "ERROR : GetERPLMType Parent Composition Binary Rules FAILED"}},
      {{rel_ChildCompositionBinary, ARelation, Optional, "ERROR : GetERPLMType Child Composition Binary FAILED"}},
      {{rel_ProductBuild, ARelation, Optional, "ERROR: GetPLMType Product Build FAILED."}},
      {{rel_PlannedBuilds, ARelation, Optional, "ERROR: GetPLMType Planned Builds FAILED."}}}},
    {{IncludeDates},
     "Dates",
     {{{entity_Milestone, AnEntity, Optional, "ERROR: GetPLMType Milestone FAILED."}},
      {{entity_Track, AnEntity, Optional, "ERROR: GetPLMType Track FAILED."}},
      {{rel_Dependency, ARelation, Optional, "ERROR: GetPLMType Dependency FAILED."}},
      {{rel_ConfigurationCriteria, ARelation, Optional, "ERROR: GetPLMType FAILEDConfiguration Critria ."}},
      {{rel_ConfigurationItem, ARelation, Optional, "ERROR: GetPLMType Configuration Item FAILED."}}}},
    {{IncludeRules},
     "Rules",
     {{{entity_BooleanCompatibilityRule, AnEntity, Optional, "ERROR: GetPLMType Boolean Compatibility Rule FAILED."}},
      {{entity_MarketingPreference, AnEntity, Optional, "ERROR: GetPLMType Marketing Preference FAILED."}},
      {{entity_InclusionRule, AnEntity, Optional, "ERROR: GetPLMType Inclusion Rule FAILED."}},
      {{entity_FixedResource, AnEntity, Optional, "ERROR: GetPLMType Fixed Resource FAILED."}},
      {{entity_ConfigurationRule, AnEntity, Optional, "ERROR: GetPLMType Configuration Rule FAILED."}},
      {{rel_BooleanCompatibilityRule, ARelation, Optional, "ERROR: GetPLMType Boolean Compatibility Rule FAILED."}},
      {{rel_MarketingPreference, ARelation, Optional, "ERROR: GetPLMType Marketing Preference FAILED."}},
      {{rel_LeftExpression, ARelation, Optional, "ERROR: GetPLMType Left Expression FAILED."}},
      {{rel_ResourceLimit, ARelation, Optional, "ERROR: GetPLMType Resource Limit FAILED."}},
      {{rel_ResourceUsage, ARelation, Optional, "ERROR: GetPLMType Resource Usage FAILED."}},
      {{rel_ConfigurationRules, ARelation, Optional, "ERROR: GetPLMType Configuration Rule rel FAILED."}}}},
    {{IncludeImages},
     "Images",
     {{{entity_Image, AnEntity, Optional, "ERROR: GetPLMType Image FAILED."}},
      {{rel_PrimaryImage, ARelation, Optional, "ERROR: GetPLMType Primary Image FAILED."}}}},
    {{IncludeProductConfiguration},
     "ProdConf",
     {{{rel_SelectedOptions, ARelation, Optional, "ERROR: GetERPLMType Selected Options FAILED."}},
      {{rel_ConfigurationFilterCriteria, ARelation, Optional,
        "ERROR: GetERPLMType Configuration Filter Criteria FAILED ."}}}},
};

// First of the pieces that kModelContent is joined from. It stops at the configuration feature, so
// that options, images or rules can be appended to it.
const Hops kFeatures = Along(entity_Products, rel_ConfigurationFeatures, entity_ConfigurationFeature);
// Stops at the same type as kFeatures but gets there over another relation. Whatever is appended
// to the one usually has to be appended to the other too, or features reached by this relation
// would lack that content.
const Hops kVariedFeatures = Along(entity_Products, rel_VariesBy, entity_ConfigurationFeature);
// Starts at a feature, and so fits behind kFeatures, kVariedFeatures and the refined dictionary
// path alike.
const Hops kOptions = Along(entity_ConfigurationFeature, rel_ConfigurationOptions, entity_ConfigurationOption);
// Covers images of features. Images of options have a branch of their own in kModelContent, which
// starts at the option.
const Hops kFeatureImages = Along(entity_ConfigurationFeature, rel_PrimaryImage, entity_Image);
// Three hops: from the feature onto its options relation, back to the left expressions that point
// at that relation, and on to their rules. Behind kFeatures, which has two hops, this makes a path
// of five. It does not pass through the option, because the left expression points at the
// relation.
const Hops kRulesOnOptions =
    Onto(entity_ConfigurationFeature, rel_ConfigurationOptions) + InclusionRulesOn(rel_ConfigurationOptions);

} // namespace

// Frame of the model query. What is asked for depends on the include options of the call, and a
// selected name takes part just when its type was asked for and found. A new entity or relation
// therefore needs a row in kModelTypes as well as an entry in the lists here, and a path in
// kModelContent if it is to be reached. Images replace the default select hint with one of their
// own. Unlike the other frames, this one does not insist on qualities.
const Frame ZAVCfgContentQueries::kModels = {
    .wording = {.anyNull = "NULL pointer",
                .metadataNull = "ERROR: NULL pointer.",
                .statementServiceNull = "piStatementService is a NULL pointer.",
                .statementNull = "ERROR: NULL pointer.",
                .filterNull = "ERROR: NULL pointer.",
                .qualityFailed = "ERROR: AddFilterRelationQuality failed"},
    .types = kModelTypes,
    .entities = {{entity_Model},
                 {entity_Products},
                 {entity_ConfigurationFeature},
                 {entity_ConfigurationOption},
                 {entity_Builds},
                 {entity_ManufacturingPlanMaster},
                 {entity_ManufacturingPlan},
                 {entity_Track},
                 {entity_Milestone},
                 {entity_TQB},
                 {entity_BooleanCompatibilityRule},
                 {entity_MarketingPreference},
                 {entity_InclusionRule},
                 {entity_FixedResource},
                 {entity_Image, {2, 0}},
                 {entity_ConfigurationRule},
                 {entity_ProductConfiguration}},
    .relations = {rel_Products,
                  rel_ConfigurationFeatures,
                  rel_VariesBy,
                  rel_ConfigurationOptions,
                  rel_ModelBuilds,
                  rel_SeriesMaster,
                  rel_ManagedSeries,
                  rel_Derived,
                  rel_MainDerived,
                  rel_DERIVED_ABSTRACT,
                  rel_DERIVED,
                  rel_ProductConfiguration,
                  rel_ModelTemplate,
                  rel_ChildCompositionBinary,
                  rel_ParentCompositionBinary,
                  rel_ProductBuild,
                  rel_PlannedBuilds,
                  rel_AssociatedManufacturingPlans,
                  rel_Dependency,
                  rel_ConfigurationCriteria,
                  rel_ConfigurationItem,
                  rel_BooleanCompatibilityRule,
                  rel_MarketingPreference,
                  rel_LeftExpression,
                  rel_ResourceLimit,
                  rel_PrimaryImage,
                  rel_ConfigurationRules,
                  rel_RefinedDictionary,
                  rel_ResourceUsage,
                  rel_SelectedOptions,
                  rel_ConfigurationFilterCriteria},
    .level = kAnyDepth,
    .insistsOnQualities = false,
};

// A path may start where another one ends: the next round of the query takes it from there.
const Path ZAVCfgContentQueries::kModelContent = Either({
    {.type = AllOf,
     .hops = Against(entity_Model, rel_ModelTemplate, entity_Model),
     .null = "pFilterCondition_AND is a NULL pointer"},

    {AllOf, Along(entity_Model, rel_Products, entity_Products)},
    {AllOf, Onto(entity_Products, rel_ChildCompositionBinary)},
    {AllOf, Onto(entity_Products, rel_ProductBuild)},
    {AllOf, Onto(entity_Products, rel_AssociatedManufacturingPlans)},
    {AllOf, Onto(entity_Products, rel_DERIVED_ABSTRACT)},
    {AllOf, Onto(entity_Products, rel_DERIVED)},

    {AllOf, Along(entity_Model, rel_RefinedDictionary, entity_TQB) +
                Along(entity_TQB, rel_ConfigurationFeatures, entity_ConfigurationFeature) + kOptions},
    {AllOf, kFeatures + kOptions},
    {AllOf, kVariedFeatures + kOptions},
    {AllOf, kVariedFeatures + kFeatureImages},
    {AllOf, kFeatures + kFeatureImages},
    {AllOf, Along(entity_Model, rel_ConfigurationRules, entity_ConfigurationRule)},
    {AllOf, Along(entity_ConfigurationOption, rel_PrimaryImage, entity_Image)},

    {.type = AllOf,
     .hops = Along(entity_Model, rel_ModelBuilds, entity_Builds),
     .optionalHops = Onto(entity_Builds, rel_ParentCompositionBinary)},

    {.type = AllOf,
     .hops = Against(entity_Model, rel_SeriesMaster, entity_ManufacturingPlanMaster) +
             Along(entity_ManufacturingPlanMaster, rel_ManagedSeries, entity_ManufacturingPlan),
     .branches = {Either({{AllOf, Onto(entity_ManufacturingPlan, rel_ChildCompositionBinary)},
                          {AllOf, Onto(entity_ManufacturingPlan, rel_PlannedBuilds)}})}},
    {AllOf, Onto(entity_ManufacturingPlan, rel_DERIVED_ABSTRACT)},
    {AllOf, Onto(entity_ManufacturingPlan, rel_DERIVED)},

    {.type = kUntyped,
     .hops = Along(entity_Products, rel_ProductConfiguration, entity_ProductConfiguration),
     .null = "ERROR: pFilterCondition_AND is a NULL pointer."},

    {AllOf, Along(entity_Model, rel_ConfigurationCriteria, entity_Track) +
                Along(entity_Track, rel_ConfigurationItem, entity_Milestone) + Onto(entity_Milestone, rel_Dependency)},

    {AllOf, Along(entity_Products, rel_BooleanCompatibilityRule, entity_BooleanCompatibilityRule)},
    {AllOf, Along(entity_Products, rel_MarketingPreference, entity_MarketingPreference)},
    {AllOf, Along(entity_Products, rel_ResourceLimit, entity_FixedResource) +
                Hops{{entity_FixedResource, rel_ResourceUsage, ToEnd}}},
    {AllOf, kFeatures + kRulesOnOptions},
    {AllOf, kVariedFeatures + kRulesOnOptions},
    {AllOf, Onto(entity_Products, rel_ConfigurationFeatures) + InclusionRulesOn(rel_ConfigurationFeatures)},
});

// Product configurations and their selected options

namespace {

// The rows from here to kSelectedOptionsRel are named because more than one frame uses them.
// Changing a need or a message here changes it in those frames together.
constexpr TypeRow kFeature = {{entity_ConfigurationFeature, AnEntity, Required,
                               "ERROR: GetPLMType Configuration Feature FAILED.",
                               "pPLMType_ConfigFeature is a NULL pointer"}};
// Asked for in the product configuration and variant frames, where kFeatureAndOption has a hop
// that stops at this type.
constexpr TypeRow kOption = {{entity_ConfigurationOption, AnEntity, Required,
                              "ERROR: GetPLMType Configuration Option FAILED.",
                              "pPLMType_ConfigOption is a NULL pointer"}};
// Shared by the product configuration and variant parameter frames. The variant frame leaves it
// out, as its paths do not lead to parameters.
constexpr TypeRow kVariantParameter = {{entity_VariantParameter, AnEntity, Required,
                                        "ERROR: GetPLMType Variant Parameter FAILED.",
                                        "pPLMType_VariantParameter is a NULL pointer"}};
// Needed in the type list even though paths just stop on this relation: kSelectedFeatureRelation
// names it, and a path with an absent type is left out.
constexpr TypeRow kFeaturesRel = {{rel_ConfigurationFeatures, ARelation, Required,
                                   "ERROR: GetPLMType Configuration Features FAILED.",
                                   "pPLMType_ConfigFeatures_Rel is a NULL pointer"}};
// Both the last stop of kSelectedOptionRelation and the start of kFeatureAndOption, so without
// this type neither could be used.
constexpr TypeRow kOptionsRel = {{rel_ConfigurationOptions, ARelation, Required,
                                  "ERROR: GetPLMType Configuration Options FAILED.",
                                  "pPLMType_ConfigOptions_Rel is a NULL pointer"}};
// Optional, unlike the shared rows above, and without a message of its own for null. Where the
// dictionary lacks this relation, both branches of kVariantsOfSelectedOptions drop out, since each
// starts from it.
constexpr TypeRow kSelectedOptionsRel = {
    {rel_SelectedOptions, ARelation, Optional, "ERROR: GetERPLMType Selected Options FAILED."}};

// Puts the rows into a single block with an empty list of include options, which means that they
// are asked for on every call. The null line means that no heading is traced before them.
std::vector<TypeBlock> Always(std::vector<TypeRow> rows)
{
    return {{{}, nullptr, std::move(rows)}};
}

// The three frames below differ in just two messages, the one for a null condition and the one for
// a null result set. The other messages are kept here once, and those not named keep the defaults
// of Wording. A path may still override the condition message through its own null field.
constexpr Wording WordingWith(const char* conditionNull, const char* resultsNull)
{
    return {.statementServiceNull = "piStatementService is a NULL pointer.",
            .statementNull = "ERROR: piStatement is a NULL pointer.",
            .conditionNull = conditionNull,
            .branchNull = "ERROR: pFilterCondition_AND is a NULL pointer.",
            .hopNull = "ERROR: pFilterRelation is a null pointer",
            .qualityFailed = "ERROR: AddFilterRelationQuality failed",
            .resultsNull = resultsNull,
            .recordNull = "ZAVIPLMCompRecordReadSet::Next() returned NULL pointer."};
}

// Goes from the configuration back to the product state that holds it, so the relation is entered
// at its to end. It also serves as the opening of the longer paths to composition binaries and
// models.
const Hops kProductState = Against(entity_ProductConfiguration, rel_ProductConfiguration, entity_Products);
// Stops on the relation and not on what it leads to, because what was selected is told by the
// pointer that the relation holds. The two pieces below carry on from here.
const Hops kSelectedOptions = Onto(entity_ProductConfiguration, rel_SelectedOptions);
// A selected option can be an instance of a feature relation or of an options relation. Each case
// needs its own piece, as a hop names one target type.
const Hops kSelectedFeatureRelation = InstanceOf(rel_SelectedOptions, rel_ConfigurationFeatures);
// The other case. From an options relation the feature and the option are still to be fetched,
// which is the task of kFeatureAndOption.
const Hops kSelectedOptionRelation = InstanceOf(rel_SelectedOptions, rel_ConfigurationOptions);

// Both hops start at the options relation, so they fan out from it and do not form a chain; AnyOf
// lets either of them match. One takes the feature at the from end. The other follows the pointer
// of the relation to the option, whereas kOptions gets to the option by the to end.
const Path kFeatureAndOption = {.type = AnyOf,
                                .hops = Hops{{rel_ConfigurationOptions, entity_ConfigurationFeature, FromEnd}} +
                                        InstanceOf(rel_ConfigurationOptions, entity_ConfigurationOption),
                                .null = "ERROR: pFilterSubCondition is a NULL pointer."};

} // namespace

// Frame shared by the paths named kTo below. They start at a product configuration, which is an
// optional type here, so with a dictionary that lacks it they are left out one and all. The type
// list does not depend on include options. Qualities are insisted on by default.
const Frame ZAVCfgContentQueries::kProductConfigurations = {
    .wording = WordingWith("pFilterCondition_OR is a NULL pointer", "out_pRecordSet is a NULL pointer"),
    .types = Always({
        {{entity_Model, AnEntity, Required, "ERROR: GetPLMType Model FAILED.", "pPLMType_Model is a NULL pointer"}},
        {{entity_Products, AnEntity, Required, "ERROR: GetPLMType Products FAILED.",
          "pPLMType_Products is a NULL pointer"}},
        kFeature,
        kOption,
        kVariantParameter,
        {{rel_ModelTemplate, ARelation, Required, "ERROR: GetPLMType ModelTemplate rel  FAILED.",
          "pPLMType_ModelTemplate_Rel is a NULL pointer"}},
        {{rel_Products, ARelation, Required, "ERROR: GetPLMType Products rel FAILED.",
          "pPLMType_Products_Rel is a NULL pointer"}},
        kFeaturesRel,
        kOptionsRel,
        {{entity_ProductConfiguration, AnEntity, Optional, "ERROR: GetERPLMType Product Configuration FAILED."}},
        kSelectedOptionsRel,
        {{rel_ConfigurationFilterCriteria, ARelation, Required,
          "ERROR: GetERPLMType Configuration Filter Criteria FAILED .",
          "pTypeConfigurationFilterCriteriaRel is a NULL pointer"}},
        {{rel_ProductConfiguration, ARelation, Required,
          "ERROR: GetERPLMType Product Configuration rel Criteria FAILED .",
          "pPLMType_ProductConfiguration_Rel is a NULL pointer"}},
        {{rel_ChildCompositionBinary, ARelation, Required,
          "ERROR: GetERPLMType ChildCompositionBinary rel Criteria FAILED .",
          "pPLMType_ChildCompositionBinary_Rel is a NULL pointer"}},
    }),
    .entities = {{entity_Model},
                 {entity_Products},
                 {entity_ConfigurationFeature},
                 {entity_ConfigurationOption},
                 {entity_ProductConfiguration},
                 {entity_VariantParameter}},
    .relations = {rel_ConfigurationFeatures, rel_ConfigurationOptions, rel_SelectedOptions,
                  rel_ConfigurationFilterCriteria, rel_ModelTemplate, rel_Products, rel_ProductConfiguration,
                  rel_ChildCompositionBinary},
    .level = kAnyDepth,
};

// Two hops that stop at the product state. It is a path of its own, besides being the opening of
// two others.
const Path ZAVCfgContentQueries::kToProductState = {kUntyped, kProductState};
// Fetches the relations alone; what they are instances of is left to the next two paths.
const Path ZAVCfgContentQueries::kToSelectedOptions = {kUntyped, kSelectedOptions};
// Two hops: from the configuration onto the selected option, then to the feature relation it is an
// instance of. It stops there and does not fetch the feature.
const Path ZAVCfgContentQueries::kToSelectedFeatureRelations = {kUntyped, kSelectedOptions + kSelectedFeatureRelation};
// The two hops stop on the options relation, and the branch must start right there. For one
// selected option this brings in the relation, its feature and its option.
const Path ZAVCfgContentQueries::kToSelectedVariants = {
    .type = kUntyped, .hops = kSelectedOptions + kSelectedOptionRelation, .branches = {kFeatureAndOption}};
// Parameters are taken from the to end of the relation, while kParametersOfSelectedOptions follows
// the pointer of the relation to the same type.
const Path ZAVCfgContentQueries::kToSelectedParameters = {
    kUntyped, Along(entity_ProductConfiguration, rel_SelectedOptions, entity_VariantParameter)};
// Stops on the relation, so whatever lies at its far end is not part of this path.
const Path ZAVCfgContentQueries::kToFilterCriteria = {
    kUntyped, Onto(entity_ProductConfiguration, rel_ConfigurationFilterCriteria)};
// Three hops: configuration, its relation, the product state, and onto the binaries that leave
// that state.
const Path ZAVCfgContentQueries::kToCompositionBinaries = {
    kUntyped, kProductState + Onto(entity_Products, rel_ChildCompositionBinary)};
// Six hops in three pairs: configuration to product state, product state to model, and model to
// the model at the to end of its template relation. The template relation is followed from its
// from end here, whereas kModelContent enters it at the to end.
const Path ZAVCfgContentQueries::kToModelsAndTemplates = {
    kUntyped, kProductState + Against(entity_Products, rel_Products, entity_Model) +
                  Along(entity_Model, rel_ModelTemplate, entity_Model)};

// Frame for a query that sets out from selected option relations already at hand. Configurations
// are not among its types, so a path that names one would be left out of it.
const Frame ZAVCfgContentQueries::kVariants = {
    .wording = WordingWith("pFilterCondition_OR is a NULL pointer", "pRecordSet is a NULL pointer"),
    .types = Always({kFeature, kOption, kFeaturesRel, kOptionsRel, kSelectedOptionsRel}),
    .entities = {{entity_ConfigurationFeature}, {entity_ConfigurationOption}},
    .relations = {rel_ConfigurationFeatures, rel_ConfigurationOptions, rel_SelectedOptions},
    .level = 1,
};

// The same two cases as kToSelectedFeatureRelations and kToSelectedVariants, without the hop from
// the configuration. A selected option is an instance of one kind of relation or the other, hence
// the alternatives. A change to how variants are reached should be made in the shared pieces, so
// that both queries follow it.
const Path ZAVCfgContentQueries::kVariantsOfSelectedOptions = Either({
    {kUntyped, kSelectedFeatureRelation},
    {.type = kUntyped, .hops = kSelectedOptionRelation, .branches = {kFeatureAndOption}},
});

// As kVariants, but for selected options that stand for parameters. Both frames use level 1, since
// what they look for lies close to the start.
const Frame ZAVCfgContentQueries::kVariantParameters = {
    .wording = WordingWith("pFilterCondition is a NULL pointer", "pRecordSet is a NULL pointer"),
    .types = Always({kVariantParameter, kSelectedOptionsRel}),
    .entities = {{entity_VariantParameter}},
    .relations = {rel_SelectedOptions},
    .level = 1,
};

// The one hop is listed as optional, apart from the hops whose types a condition depends on. It
// follows the pointer of the selected option to the parameter.
const Path ZAVCfgContentQueries::kParametersOfSelectedOptions = {
    .type = kUntyped, .hops = {}, .optionalHops = InstanceOf(rel_SelectedOptions, entity_VariantParameter)};
