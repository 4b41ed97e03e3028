#pragma once

#include "support/Operation.h"
#include "system/Time.h"

/// The composition binaries of the models whose product states, or builds, were modified after a date: pairs of a
/// model and a binary, those of one model in a row. A failing step fails the operation that asks.
class ZAVCfgModifiedCompositionBinaries {
public:
    struct Pair {
        ZAVPLMID model;
        ZAVBinary binary;
    };

    static ZAVCfgModifiedCompositionBinaries OfProducts(const support::Operation& op, const ZAVTime& date);
    static ZAVCfgModifiedCompositionBinaries OfBuilds(const support::Operation& op, const ZAVTime& date);

    void AppendTo(ZAVListValZAVPLMID& models, ZAVListValZAVBinary& binaries) &&;
    /// The lists must be of one length.
    void MergeInto(ZAVListValZAVPLMID& models, ZAVListValZAVBinary& binaries) &&;

private:
    explicit ZAVCfgModifiedCompositionBinaries(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    std::vector<Pair> m_pairs;
};
