#pragma once

#include "support/Operation.h"
#include "system/Time.h"

#include <optional>

/// The composition binaries of the models whose product states, or builds, were modified after a date: two parallel
/// lists, with the pairs of one model in a row. A failing step fails the operation that asks.
struct ZAVCfgModifiedCompositionBinaries {
    /// Both give nothing when the dictionary lacks their kind of binary.
    static std::optional<ZAVCfgModifiedCompositionBinaries> OfProducts(const support::Operation& op,
                                                                       const ZAVTime& date);
    static std::optional<ZAVCfgModifiedCompositionBinaries> OfBuilds(const support::Operation& op, const ZAVTime& date);

    /// The lists must be of one length.
    void MergeInto(ZAVListValZAVPLMID& allModels, ZAVListValZAVBinary& allRules) const;

    ZAVListValZAVPLMID models;
    ZAVListValZAVBinary rules;
};
