#include "core/Comparison.h"

#include "core/src/Codec.h"
#include "core/src/Meanings.h"
#include "core/src/Transformations.h"
#include "system/src/Checkpoint.h"

using platform::Formula;
using platform::Meanings;

namespace {

struct Test {
    const char* name;
    bool (*holds)(Meanings::Id reference, Meanings::Id other, Meanings::Id both);
};

constexpr Test kEqual = {"ZAVCfgExpressionComparisonServices::IsEqual",
                         [](auto reference, auto other, auto) { return reference == other; }};
constexpr Test kIntersect = {"ZAVCfgExpressionComparisonServices::IsIntersect",
                             [](auto, auto, auto both) { return both != Meanings::kFalse; }};
constexpr Test kIncluding = {"ZAVCfgExpressionComparisonServices::IsIncluding",
                             [](auto, auto other, auto both) { return both == other; }};

HRESULT ReadInView(const ZAVBinary& form, PLMCfgExpressionView view, Formula& formula)
{
    const HRESULT status = platform::DecodeEffectivity(form.Bytes(), formula);
    return FAILED(status) ? status : platform::ApplyView(formula, view);
}

HRESULT Compare(const Test& test, const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView, ZAVListValZAVBoolean& results)
{
    results.RemoveAll();
    if (const auto fault = platform::Checkpoint(test.name)) {
        return *fault;
    }
    Formula formula;
    if (const HRESULT status = ReadInView(reference, referenceView, formula); FAILED(status)) {
        return status;
    }
    Meanings ofReference;
    const Meanings::Id referenceMeaning = ofReference.Of(formula);

    ZAVListValZAVBoolean answers;
    for (const ZAVBinary& other : others) {
        if (const HRESULT status = ReadInView(other, othersView, formula); FAILED(status)) {
            return status;
        }
        // Each starts from the reference alone, so that no answer depends on the forms before it.
        Meanings meanings = ofReference;
        const Meanings::Id otherMeaning = meanings.Of(formula);
        const Meanings::Id both = meanings.Join(Formula::Op::And, referenceMeaning, otherMeaning);
        if (std::max({referenceMeaning, otherMeaning, both}) == Meanings::kUnknown) {
            return E_FAIL;
        }
        answers.Append(test.holds(referenceMeaning, otherMeaning, both));
    }
    results = std::move(answers);
    return S_OK;
}

} // namespace

HRESULT ZAVCfgExpressionComparisonServices::IsEqual(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                                                    PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView,
                                                    ZAVListValZAVBoolean& results)
{
    return Compare(kEqual, reference, others, referenceView, othersView, results);
}

HRESULT ZAVCfgExpressionComparisonServices::IsIntersect(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                                                        PLMCfgExpressionView referenceView,
                                                        PLMCfgExpressionView othersView, ZAVListValZAVBoolean& results)
{
    return Compare(kIntersect, reference, others, referenceView, othersView, results);
}

HRESULT ZAVCfgExpressionComparisonServices::IsIncluding(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                                                        PLMCfgExpressionView referenceView,
                                                        PLMCfgExpressionView othersView, ZAVListValZAVBoolean& results)
{
    return Compare(kIncluding, reference, others, referenceView, othersView, results);
}

HRESULT ZAVCfgEffectivityExpressionHandler::SetExpression(const ZAVBinary& form)
{
    if (const auto fault = platform::Checkpoint("SetExpression")) {
        return *fault;
    }
    Formula formula;
    HRESULT status = platform::DecodeEffectivity(form.Bytes(), formula);
    if (SUCCEEDED(status)) {
        status = platform::Develop(formula);
    }
    if (SUCCEEDED(status)) {
        m_internal.emplace(ZAVBinary(platform::EncodeEffectivity(formula)));
    }
    return status;
}
