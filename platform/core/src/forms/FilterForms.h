// The compiled forms of filters and of composition binaries, and the normal form that a filter holds for a selection.
#pragma once

#include "core/Filter.h"

#include <string>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

/// Where the criterion is selected in the parent, the selection is made in the child model.
struct CompositionRule {
    Criterion parent;
    PLMCfgInGuid child;
    std::unique_ptr<PLMCfgEeDnf> selection;
};

/// Throws as Develop does where the normal form would be too large or is left undecided.
std::unique_ptr<PLMCfgEeDnf> ToDnf(Formula formula);

std::string EncodeFilter(const PLMCfgFltFilter& filter);
/// Null for damaged bytes, and for a selection that the XML form of a filter could not hold.
std::unique_ptr<PLMCfgFltFilter> DecodeFilter(std::string_view bytes);

std::string EncodeComposition(const std::vector<CompositionRule>& rules);
/// Appends the rules; no bytes hold none. A rule is held to what a selection can hold, its criterion too.
HRESULT DecodeComposition(std::string_view bytes, std::vector<CompositionRule>& rules);

} // namespace platform

#pragma GCC visibility pop
