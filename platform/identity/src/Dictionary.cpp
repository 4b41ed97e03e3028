/*
 * Builds the process-wide table of types from the names of the schema and lets callers extend it.
 * The constructor first adds the types that have no parent, then derives the others through
 * Define, the same path that later callers take. Types live in a deque that only grows, and an
 * index maps each name to its type. Parents, index keys and handles all point into that deque, so
 * a stored type must neither move nor change its name.
 */
#include "identity/host/Dictionary.h"

#include "identity/Schema.h"

#include <array>
#include <stdexcept>

namespace platform {
namespace {

// The element type is deduced as const char*, so the arrays hold pointers to the literals. Order
// within an array does not matter, since its entries depend only on a parent added earlier.
constexpr std::array kConnections = {WKMCfgApplicabilityName, WKMCfgConfigurationName, WKMCfgContextName,
                                     WKMCfgEffectivityName, WKMCfgInstanceConfigurationName};
constexpr std::array kEntities = {entity_BooleanCompatibilityRule,
                                  entity_Builds,
                                  entity_ChangeAction,
                                  entity_ConfigurationFeature,
                                  entity_ConfigurationOption,
                                  entity_ConfigurationRule,
                                  entity_FixedResource,
                                  entity_GenericPLMItem,
                                  entity_Image,
                                  entity_InclusionRule,
                                  entity_ManufacturingPlan,
                                  entity_ManufacturingPlanMaster,
                                  entity_MarketingPreference,
                                  entity_Milestone,
                                  entity_Model,
                                  entity_ProductConfiguration,
                                  entity_Products,
                                  entity_TQB,
                                  entity_Track,
                                  entity_VariantParameter};
constexpr std::array kRelations = {rel_AssociatedManufacturingPlans,
                                   rel_BooleanCompatibilityRule,
                                   rel_ChildCompositionBinary,
                                   rel_ConfigurationContext,
                                   rel_ConfigurationCriteria,
                                   rel_ConfigurationFeatures,
                                   rel_ConfigurationFilterCriteria,
                                   rel_ConfigurationItem,
                                   rel_ConfigurationOptions,
                                   rel_ConfigurationRules,
                                   rel_DERIVED,
                                   rel_DERIVED_ABSTRACT,
                                   rel_Dependency,
                                   rel_Derived,
                                   rel_LeftExpression,
                                   rel_MainDerived,
                                   rel_MainProduct,
                                   rel_ManagedRoot,
                                   rel_ManagedSeries,
                                   rel_MarketingPreference,
                                   rel_ModelBuilds,
                                   rel_ModelTemplate,
                                   rel_ParentCompositionBinary,
                                   rel_PlannedBuilds,
                                   rel_PrimaryImage,
                                   rel_ProductBuild,
                                   rel_ProductConfiguration,
                                   rel_Products,
                                   rel_RefinedDictionary,
                                   rel_ResourceLimit,
                                   rel_ResourceUsage,
                                   rel_SelectedOptions,
                                   rel_SeriesMaster,
                                   rel_UnifiedEffectivityInfo,
                                   rel_VariesBy,
                                   rel_xRevisionContext};
constexpr std::array kExtensions = {ext_ApplicabilityExpression, ext_CfgPreComputedInformation, ext_DerivationIndex};

} // namespace

Dictionary& Dictionary::Get()
{
    // Built on the first call, so even the initialisation of a global in another file gets a
    // filled dictionary. The language makes this first call safe among threads, but not later
    // changes.
    static Dictionary dictionary;
    return dictionary;
}

Dictionary::Dictionary()
{
    // These go through Add because Define demands a parent. They keep the default classification,
    // Core.
    for (const char* name : {PLMCoreReferenceName, PLMCoreInstanceName, PLMConnectionName, PLMPortName}) {
        Add({.name = name, .identifiers = {A_PLM_ExternalID}});
    }
    // Has to come before the loop over kEntities, as Define throws for a parent that is not there
    // yet.
    Add({.name = PLMType_CoreEntity,
         .classification = ZAVPLMTypeId_Classification::Entity,
         .identifiers = {A_name, A_revision}});
    Add({.name = PLMType_CoreRelation,
         .classification = ZAVPLMTypeId_Classification::Relation,
         .identifiers = {A_name}});
    for (const char* name : kExtensions) {
        Add({.name = name, .classification = ZAVPLMTypeId_Classification::Extension});
    }
    for (const char* name : kConnections) {
        // With no identifiers given, each takes those of PLMConnection, here PLM_ExternalID.
        Define(name, PLMConnectionName);
    }
    for (const char* name : kEntities) {
        Define(name, PLMType_CoreEntity);
    }
    for (const char* name : kRelations) {
        Define(name, PLMType_CoreRelation);
    }
}

void Dictionary::Add(TypeInfo type)
{
    // A deque leaves its elements in place when it grows at the end. In a vector, growth would
    // leave the parent pointers and the index keys dangling.
    TypeInfo& added = m_types.emplace_back(std::move(type));
    // The key is a view, so it has to be taken from the stored name and not from the parameter,
    // whose text ends with this call. Duplicates are not checked here; Define does that first.
    m_byName.Insert(added.name, &added);
}

void Dictionary::Define(std::string_view name, std::string_view parentName, std::vector<std::string> identifiers)
{
    // Comes first, so that an unknown parent throws before anything has changed. A parent that was
    // left out still counts, as At does not look at m_leftOut.
    const TypeInfo& parent = At(parentName);
    // Filled in before the comparison below, so that a repeated call without identifiers matches.
    // Defining "Milestone" under "PLMCoreEntity" again yields name and revision, equal to what is
    // stored, and does nothing; with name alone it throws. The order of the attributes counts too.
    if (identifiers.empty()) {
        identifiers = parent.identifiers;
    }
    if (const TypeInfo* known = Find(name); known == nullptr) {
        // Copies the name, since the caller's view may not outlive the call. The values follow the
        // order of the fields in TypeInfo, and the classification always comes from the parent.
        Add({std::string(name), &parent, parent.classification, std::move(identifiers)});
    } else if (known->parent != &parent || known->identifiers != identifiers) {
        throw std::invalid_argument("the type is defined differently: " + known->name);
    }
}

const TypeInfo* Dictionary::Find(std::string_view name) const
{
    // The map gives a pointer to its stored value, itself a pointer, or null for an unknown name.
    // Types that were left out are found as well; Offers tells them apart.
    const auto* found = m_byName.Find(name);
    return found != nullptr ? *found : nullptr;
}

const TypeInfo& Dictionary::At(std::string_view name) const
{
    const TypeInfo* type = Find(name);
    if (type == nullptr) {
        throw std::invalid_argument("no such type: " + std::string(name));
    }
    return *type;
}

} // namespace platform
