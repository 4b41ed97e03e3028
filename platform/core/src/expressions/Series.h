// What the core knows of series in every file: the reading of a tree index, which series branch, and the kind of
// criterion of each.
#pragma once

#include "core/Formula.h"

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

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
    default:
        return Criterion::Kind::Unit;
    }
}

} // namespace platform

#pragma GCC visibility pop
