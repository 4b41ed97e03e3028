#pragma once

#include <cstdint>

/// What an expression of an effectivity, or a part of a filter, is about.
enum ZAVCfgDiversityDomain : std::int32_t {
    CfgDomain_Unset = 0,
    CfgDomain_KPR = 1,
    CfgDomain_ConfigChange = 2,
    CfgDomain_EngineeringActivation = 3,
    CfgDomain_ConfigChange_Evolution = 4,
    CfgDomain_ConfigChange_Variant = 5,
};

/// Which changes an effectivity is read with.
enum ZAVCfgEffectivityView : std::int32_t {
    CfgEffectivityView_Unset = 0,
    CfgEffectivityView_Source = 1,
    CfgEffectivityView_Current = 2,
    CfgEffectivityView_Projected = 3,
};

using PLMCfgDiversityDomain = ZAVCfgDiversityDomain;

/// The view as the core numbers it.
enum class PLMCfgExpressionView : std::int32_t {
    Source = 0,    ///< change references stay
    Current = 1,   ///< an officialised change gives its expression, any other is false
    Projected = 2, ///< a rejected change is false, any other gives its expression
};
