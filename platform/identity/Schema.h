/*
 * Fixes the spelling of the names by which types, attributes, links and paths are looked up. The
 * constructor of the dictionary turns the core, entity, relation and extension names into types,
 * while the attribute names reach it just where they label an object. The other groups are plain
 * texts that never become types, so they may repeat a type's name. Each constant is a pointer to a
 * literal: it lives as long as the process, and views of it may be kept. Comparing two constants
 * with == compares addresses, so wrap one in a std::string_view to compare the texts.
 */
#pragma once

// The names of the schema. No two types share a name.

// Core types, and their customisations for configuration data.
inline constexpr const char* PLMCoreReferenceName = "PLMCoreReference";
// The core names become types without a parent, which is where a walk up the parents ends.
inline constexpr const char* PLMCoreInstanceName = "PLMCoreInstance";
inline constexpr const char* PLMConnectionName = "PLMConnection";
inline constexpr const char* PLMPortName = "PLMPort";
// A second constant for the text of PLMCoreReferenceName, not a second type. The dictionary adds
// that name once, and must, since its Add does not look for duplicates.
inline constexpr const char* PLMType_CoreReference = PLMCoreReferenceName;
// Parent of every entity below. Its subtypes take over its classification and, unless they bring
// their own, its identifying attributes name and revision.
inline constexpr const char* PLMType_CoreEntity = "PLMCoreEntity";
// Parent of every relation below. Its objects are labelled by name alone, without a revision.
inline constexpr const char* PLMType_CoreRelation = "PLMCoreRelation";
// The five WKMCfg types all derive from PLMConnection, the instance configuration included, so
// none of them is of the kind PLMCoreInstance or PLMCoreReference.
inline constexpr const char* WKMCfgApplicabilityName = "WKMCfgApplicability";
inline constexpr const char* WKMCfgConfigurationName = "WKMCfgConfiguration";
inline constexpr const char* WKMCfgContextName = "WKMCfgContext";
inline constexpr const char* WKMCfgEffectivityName = "WKMCfgEffectivity";
inline constexpr const char* WKMCfgInstanceConfigurationName = "WKMCfgInstanceConfiguration";

// Entities: kinds of PLMType_CoreEntity.
inline constexpr const char* entity_BooleanCompatibilityRule = "Boolean Compatibility Rule";
// The constant and its text can differ, here in number. Lookups go by the text: "Build" is found,
// "Builds" is not.
inline constexpr const char* entity_Builds = "Build";
inline constexpr const char* entity_ChangeAction = "Change Action";
inline constexpr const char* entity_ConfigurationFeature = "Configuration Feature";
inline constexpr const char* entity_ConfigurationOption = "Configuration Option";
inline constexpr const char* entity_ConfigurationRule = "Configuration Rule";
inline constexpr const char* entity_FixedResource = "Fixed Resource";
// The text leaves out the PLM of the constant.
inline constexpr const char* entity_GenericPLMItem = "Generic Item";
inline constexpr const char* entity_Image = "Image";
inline constexpr const char* entity_InclusionRule = "Inclusion Rule";
inline constexpr const char* entity_ManufacturingPlan = "Manufacturing Plan";
inline constexpr const char* entity_ManufacturingPlanMaster = "Manufacturing Plan Master";
inline constexpr const char* entity_MarketingPreference = "Marketing Preference";
inline constexpr const char* entity_Milestone = "Milestone";
inline constexpr const char* entity_Model = "Model";
// Only the blank tells this entity from the relation "ProductConfiguration". The same holds for
// "Marketing Preference" and "Boolean Compatibility Rule", so never strip blanks from a type name.
inline constexpr const char* entity_ProductConfiguration = "Product Configuration";
// The text is "Product State". "Products" is the name of a relation, rel_Products, so a lookup by
// the wrong one succeeds but gives a type of the other classification.
inline constexpr const char* entity_Products = "Product State";
// The constant gives no hint of its text, which differs from that of rel_RefinedDictionary by the
// blank.
inline constexpr const char* entity_TQB = "Refined Dictionary";
inline constexpr const char* entity_Track = "Milestone Track";
inline constexpr const char* entity_VariantParameter = "Variant Parameter";

// Relations, each with a from end and a to end: kinds of PLMType_CoreRelation.
inline constexpr const char* rel_AssociatedManufacturingPlans = "AssociatedManufacturingPlans";
// A relation must not take the exact text of an entity: the dictionary would find the name defined
// under another parent and throw while it is being built. Two relations with one text would go
// unnoticed and become a single type.
inline constexpr const char* rel_BooleanCompatibilityRule = "BooleanCompatibilityRule";
inline constexpr const char* rel_ChildCompositionBinary = "ChildCompositionBinary";
// Shares its text with path_ConfigurationContext. That is no clash, as kinds of path are not in
// the dictionary.
inline constexpr const char* rel_ConfigurationContext = "ConfigurationContext";
inline constexpr const char* rel_ConfigurationCriteria = "ConfigurationCriteria";
inline constexpr const char* rel_ConfigurationFeatures = "ConfigurationFeatures";
inline constexpr const char* rel_ConfigurationFilterCriteria = "ConfigurationFilterCriteria";
inline constexpr const char* rel_ConfigurationItem = "ConfigurationItem";
inline constexpr const char* rel_ConfigurationOptions = "ConfigurationOptions";
inline constexpr const char* rel_ConfigurationRules = "ConfigurationRules";
// DERIVED and Derived are two relations that differ only in case, so type names have to be
// compared with case.
inline constexpr const char* rel_DERIVED = "DERIVED";
inline constexpr const char* rel_DERIVED_ABSTRACT = "DERIVED_ABSTRACT";
inline constexpr const char* rel_Dependency = "Dependency";
inline constexpr const char* rel_Derived = "Derived";
inline constexpr const char* rel_LeftExpression = "LeftExpression";
inline constexpr const char* rel_MainDerived = "MainDerived";
inline constexpr const char* rel_MainProduct = "MainProduct";
inline constexpr const char* rel_ManagedRoot = "ManagedRoot";
inline constexpr const char* rel_ManagedSeries = "ManagedSeries";
inline constexpr const char* rel_MarketingPreference = "MarketingPreference";
inline constexpr const char* rel_ModelBuilds = "ModelBuilds";
inline constexpr const char* rel_ModelTemplate = "ModelTemplate";
inline constexpr const char* rel_ParentCompositionBinary = "ParentCompositionBinary";
inline constexpr const char* rel_PlannedBuilds = "PlannedBuilds";
inline constexpr const char* rel_PrimaryImage = "PrimaryImage";
inline constexpr const char* rel_ProductBuild = "ProductBuild";
inline constexpr const char* rel_ProductConfiguration = "ProductConfiguration";
inline constexpr const char* rel_Products = "Products";
inline constexpr const char* rel_RefinedDictionary = "RefinedDictionary";
inline constexpr const char* rel_ResourceLimit = "ResourceLimit";
inline constexpr const char* rel_ResourceUsage = "ResourceUsage";
inline constexpr const char* rel_SelectedOptions = "SelectedOptions";
inline constexpr const char* rel_SeriesMaster = "SeriesMaster";
inline constexpr const char* rel_UnifiedEffectivityInfo = "UnifiedEffectivityInfo";
inline constexpr const char* rel_VariesBy = "VariesBy";
inline constexpr const char* rel_xRevisionContext = "xRevisionContext";

// Extensions: groups of attributes that an object may carry beside those of its type.
inline constexpr const char* ext_ApplicabilityExpression = "ApplicabilityExpression";
// Extensions have no common parent and no identifying attributes. A new one, like a new entity or
// relation, becomes a type only once it is also listed in the arrays of Dictionary.cpp.
inline constexpr const char* ext_CfgPreComputedInformation = "CfgPreComputedInformation";
inline constexpr const char* ext_DerivationIndex = "DerivationIndex";

// Attributes, and the roles of links.
inline constexpr const char* A_CompositionBinary = "CompositionBinary";
inline constexpr const char* A_CompositionBinaryKey = "CompositionBinaryKey";
inline constexpr const char* A_Configuration_Selection_Type = "Configuration_Selection_Type";
inline constexpr const char* A_CurrentState = "CurrentState";
// The one attribute that ZAVPLMPathDataH::GetAttrValue accepts as a key; the path holds its value
// as a double.
inline constexpr const char* A_DependencyIndex = "DependencyIndex";
inline constexpr const char* A_DisplayName = "DisplayName";
inline constexpr const char* A_FilterCompiledForm = "FilterCompiledForm";
inline constexpr const char* A_FrozenManufacturingPlanFCB = "FrozenManufacturingPlanFCB";
inline constexpr const char* A_FrozenModelVersionFCB = "FrozenModelVersionFCB";
inline constexpr const char* A_FrozenUnitFCB = "FrozenUnitFCB";
inline constexpr const char* A_MarketingName = "MarketingName";
inline constexpr const char* A_MasterExpression = "MasterExpression";
inline constexpr const char* A_MilestoneDiscipline = "MilestoneDiscipline";
inline constexpr const char* A_NodeIndex = "NodeIndex";
// Labels objects of the core types that have no parent, and through PLMConnection also those of
// the WKMCfg types.
inline constexpr const char* A_PLM_ExternalID = "PLM_ExternalID";
inline constexpr const char* A_PublicationStatus = "PublicationStatus";
inline constexpr const char* A_SequenceOrder = "SequenceOrder";
inline constexpr const char* A_Title = "Title";
inline constexpr const char* A_Y_AuthorityControl = "Y_AuthorityControl";
inline constexpr const char* A_Y_ChangeHistory = "Y_ChangeHistory";
inline constexpr const char* A_Y_CompiledExpression = "Y_CompiledExpression";
inline constexpr const char* A_Y_EffectivityCompiledForm = "Y_EffectivityCompiledForm";
inline constexpr const char* A_Y_EffectivityKind = "Y_EffectivityKind";
inline constexpr const char* A_Y_Expression = "Y_Expression";
inline constexpr const char* A_Y_Owner = "Y_Owner";
// Distinct from A_PublicationStatus: the prefix is part of the text, so a value stored under one
// key is not found under the other.
inline constexpr const char* A_Y_PublicationStatus = "Y_PublicationStatus";
inline constexpr const char* A_Y_discipline = "Y_discipline";
inline constexpr const char* A_Y_hasConfigStaticMapping = "Y_hasConfigStaticMapping";
inline constexpr const char* A_from = "from";
inline constexpr const char* A_modified = "modified";
// Identifies entities together with A_revision, and relations by itself. The dictionary copies
// these texts into its types, and Define compares them, so a changed spelling here also changes
// which repeated definitions count as equal.
inline constexpr const char* A_name = "name";
inline constexpr const char* A_revindex = "revindex";
inline constexpr const char* A_revision = "revision";
inline constexpr const char* A_to = "to";

// Categories and roles of semantic relations.
inline constexpr const char* SR_Category_AttachedModel = "Reference1";
// Each category is paired with the role next to it. A ZAVPLMSemanticRelation keeps both as views
// without owning them, which literals allow.
inline constexpr const char* SR_Role_AttachedModel = "CFG_AttachedModel";
inline constexpr const char* SR_Category_CriteriaModels = "Reference2";
inline constexpr const char* SR_Role_CriteriaModels = "CFG_CriteriaModels";
inline constexpr const char* SR_Category_ExpressionCriteria = "Reference3";
inline constexpr const char* SR_Role_ExpressionCriteria = "CFG_ExpressionCriteria";
inline constexpr const char* SR_Category_ExpressionImpactingCriteria = "Reference4";
inline constexpr const char* SR_Role_ExpressionImpactingCriteria = "CFG_ExpressionImpactingCriteria";
inline constexpr const char* SR_Category_InheritedEffectivities = "Reference5";
inline constexpr const char* SR_Role_InheritedEffectivities = "CFG_InheritedEffectivities";
inline constexpr const char* SR_Category_InheritedEffectivitiesModels = "Reference6";
inline constexpr const char* SR_Role_InheritedEffectivitiesModels = "CFG_InheritedEffectivitiesModels";
inline constexpr const char* SR_Category_FilterableObject = "Reference7";
inline constexpr const char* SR_Role_FilterableObject = "CFG_FilterableObject";
// The same text as the role above, in spite of the plural. It is a role and not a category, so it
// does not match "Reference1".
inline constexpr const char* SR_Y_AttachedModels = SR_Role_AttachedModel;

// Kinds of path.
inline constexpr const char* path_ConfigurationContext = "ConfigurationContext";
// ZAVPLMPathTypeH::IsKindOf compares the whole text, so these kinds have no subtypes: a path of
// the kind "ExpressionContext" is of no other kind.
inline constexpr const char* path_ExpressionContext = "ExpressionContext";
// Not the text of SR_Role_ExpressionCriteria, which starts with CFG_. Paths and semantic relations
// are named apart.
inline constexpr const char* path_ExpressionCriteria = "ExpressionCriteria";

// Values of A_PublicationStatus and A_Y_discipline.
inline constexpr const char* E_UNPUBLISHED_ER = "Unpublished";
// In spite of the E_ prefix these are texts and not HRESULT values such as E_FAIL, so they cannot
// be returned or tested as a result.
inline constexpr const char* E_OFFICIALIZED_ER = "Officialized";
inline constexpr const char* E_REJECTED_ER = "Rejected";
inline constexpr const char* WKMCfgApplicabilityWorkspaceDisciplineName = "Workspace";

/// The names of the attributes that identify an object.
struct ZAVPLMDicCstDef {
    // The default initialisers hold the names, so every default-constructed object carries the
    // same two.
    const char* physicalId = "PhysicalIdentifier";
    const char* logicalId = "LogicalIdentifier";

    // Returns a fresh object by value. A pointer read from the temporary, as in s().physicalId,
    // stays valid after it is gone, because it points to a literal.
    static constexpr ZAVPLMDicCstDef s() { return {}; }
};
