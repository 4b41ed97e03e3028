/*
 * Answers whether compiled effectivity forms are equal, intersect or include one another, and
 * keeps an expression in normal form for the handler. The three comparisons share one path: each
 * form is decoded, seen through its view and turned into a literal of a single circuit, which the
 * solver is then asked about. They differ only in the Test that they pass. SetExpression takes no
 * view; it develops the decoded formula and encodes it again.
 */
#include "core/Comparison.h"

#include "core/src/Circuit.h"
#include "core/src/Codec.h"
#include "core/src/Transformations.h"
#include "system/src/Checkpoint.h"

using platform::Circuit;
using platform::Formula;

namespace {

using Literal = Circuit::Literal;

// One question to the solver: `name` identifies it to the checkpoint, and `undecided` is the
// message for when the solver gives up.
struct Test {
    const char* name;
    bool (*holds)(Circuit& circuit, Literal reference, Literal other);
    const char* undecided;
};

// Compares meaning, not bytes: A && B equals B && A.
constexpr Test kEqual = {
    "ZAVCfgExpressionComparisonServices::IsEqual",
    [](Circuit& circuit, Literal reference, Literal other) { return circuit.AreEqual(reference, other); },
    "ERROR: IsEqual is left undecided: the solver met its limit."};
constexpr Test kIntersect = {"ZAVCfgExpressionComparisonServices::IsIntersect",
                             [](Circuit& circuit, Literal reference, Literal other) {
                                 return circuit.CanHold(std::array{reference, other});
                             },
                             "ERROR: IsIntersect is left undecided: the solver met its limit."};
// The operands are swapped on purpose: the reference includes the other where the other implies
// it. Units 1 to 50 include units 10 to 20, but not the reverse. An other that never holds is
// included in any reference.
constexpr Test kIncluding = {
    "ZAVCfgExpressionComparisonServices::IsIncluding",
    [](Circuit& circuit, Literal reference, Literal other) { return circuit.Implies(other, reference); },
    "ERROR: IsIncluding is left undecided: the solver met its limit."};

HRESULT ReadInView(const ZAVBinary& form, PLMCfgExpressionView view, Formula& formula)
{
    const HRESULT status = platform::DecodeEffectivity(form.Bytes(), formula);
    return FAILED(status) ? status : platform::ApplyView(formula, view);
}

// Answers stand in the order of `others`. With no others the result is empty, yet a reference that
// cannot be read still fails.
HRESULT Compare(const Test& test, const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView, ZAVListValZAVBoolean& results)
{
    // Cleared before anything can fail, so that no caller sees answers of an earlier call.
    results.RemoveAll();
    if (const auto fault = platform::Checkpoint(test.name)) {
        return *fault;
    }
    Formula formula;
    if (const HRESULT status = ReadInView(reference, referenceView, formula); FAILED(status)) {
        return status;
    }
    // The reference is encoded once, and its literal is used for every other, so Forget must leave
    // existing literals valid.
    Circuit circuit;
    const Literal referenceLiteral = circuit.Of(formula);

    // Gathered aside: if the third of five forms fails, `results` stays empty instead of holding
    // two answers.
    ZAVListValZAVBoolean answers;
    for (const ZAVBinary& other : others) {
        if (const HRESULT status = ReadInView(other, othersView, formula); FAILED(status)) {
            return status;
        }
        // The solver of one comparison would slow the next down with what it knows.
        circuit.Forget();
        const Literal otherLiteral = circuit.Of(formula);
        // The lambda's status tells only that the question was decided; a "no" is S_OK too, so the
        // answer leaves through `holds`.
        bool holds = false;
        const HRESULT decided = platform::Decided(test.undecided, [&] {
            holds = test.holds(circuit, referenceLiteral, otherLiteral);
            return S_OK;
        });
        if (FAILED(decided)) {
            return decided;
        }
        answers.Append(holds);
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
        // The first two messages repeat kMaxTerms and kMaxLiterals of Develop.cpp and must change
        // with them. Develop rewrites `formula` in place, for example (A || B) && C as (A && C) ||
        // (B && C).
        status = platform::Decided(
            {
                .terms = "ERROR: SetExpression is refused: its normal form would have more than 10,000 terms.",
                .criteria =
                    "ERROR: SetExpression is refused: its normal form would have more than a million criteria all told.",
                .work = "ERROR: SetExpression is left undecided: the solver met its limit.",
            },
            [&] { return platform::Develop(formula); });
    }
    // Only a complete success replaces the stored form; after a failure the previous one remains.
    if (SUCCEEDED(status)) {
        m_internal.emplace(ZAVBinary(platform::EncodeEffectivity(formula)));
    }
    return status;
}
