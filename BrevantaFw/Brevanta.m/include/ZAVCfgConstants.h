#pragma once

#include <array>
#include <string_view>

/// What a query on the content of a model brings back. The codes travel in a ZAVRawCollint.
enum ZAVCfgIncludeOption : int {
    IncludeVariant = 1,
    IncludeProductStates = 2,
    IncludeBuilds = 3,
    IncludeMP = 4,
    IncludeDates = 5,
    IncludeRules = 6,
    IncludeImages = 7,
    IncludeProductConfiguration = 8,
    IncludeCompositionMatrix = 9,
    IncludexRevision = 10,      ///< Accepted, and includes nothing.
    IfNotAlreadyInSession = 11, ///< Accepted, and includes nothing.
};

/// The kinds of criteria that a configured entity can enable. The codes travel in a ZAVRawCollint. Product state,
/// manufacturing plan and unit are also the kinds of a model's frozen filters.
enum ZAVCfgCriteria : int {
    CfgCriteria_Evolution = 2, ///< Any of the kinds from product state to milestone.
    CfgCriteria_Variant = 3,
    CfgCriteria_ProductState = 21,
    CfgCriteria_ManufPlan = 22,
    CfgCriteria_Unit = 23,
    CfgCriteria_GlobalDate = 24,
    CfgCriteria_ContextualDate = 25,
    CfgCriteria_Milestone = 26,
    CfgCriteria_Option = 31, ///< The options of configuration features.
};

/// Indexed by ZAVCfgDiversityDomain.
inline constexpr auto ZAVCfgDiversityDomainNames =
    std::to_array<std::string_view>({"Unset", "KPR", "ConfigChange", "EngineeringActivation", "Evolution", "Variant"});

/// Indexed by ZAVCfgEffectivityView.
inline constexpr auto ZAVCfgEffectivityViewNames =
    std::to_array<std::string_view>({"Unset", "Source", "Current", "Projected"});

inline constexpr auto ZAVCfgConfKindNames = std::to_array<std::string_view>({"Unset", "Conf", "Prod Conf"});

/// The name of an option is at `option - IncludeVariant`.
inline constexpr auto ZAVCfgIncludeOptionNames =
    std::to_array<std::string_view>({"IncludeVariant", "IncludeProductStates", "IncludeBuilds", "IncludeMP",
                                     "IncludeDates", "IncludeRules", "IncludeImages", "IncludeProductConfiguration",
                                     "IncludeCompositionMatrix", "IncludexRevision", "IfNotAlreadyInSession"});
static_assert(ZAVCfgIncludeOptionNames.size() == IfNotAlreadyInSession);

inline constexpr auto ZAVCfgReviewerNames =
    std::to_array<std::string_view>({"evolutionReviewer", "notReviewer", "variantReviewer"});
