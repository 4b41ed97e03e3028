/*
 * Sorts the series of serial variables by criterion kind and by whether their indices branch; a
 * tree series shares the kind of its linear counterpart, so only Branches tells the two apart.
 */
#pragma once

#include "core/Formula.h"

namespace platform {

/// Empty for a text that is no index.
PLMCfgInTreeEvalIndex ParseTreeIndex(std::string_view text);

constexpr bool Branches(PLMCfgEeSerialVar::SerialExternalType series)
{
    return series == PLMCfgEeSerialVar::TreeProductState || series == PLMCfgEeSerialVar::TreeManufacturingPlan;
}

constexpr Criterion::Kind CriterionKindOf(PLMCfgEeSerialVar::SerialExternalType series)
{
    switch (series) {
    case PLMCfgEeSerialVar::ProductState:
    case PLMCfgEeSerialVar::TreeProductState:
        return Criterion::Kind::ProductState;
    case PLMCfgEeSerialVar::ManufacturingPlan:
    case PLMCfgEeSerialVar::TreeManufacturingPlan:
        return Criterion::Kind::ManufacturingPlan;
    // Any other value, even one outside the enumeration, gives Unit.
    default:
        return Criterion::Kind::Unit;
    }
}

} // namespace platform
