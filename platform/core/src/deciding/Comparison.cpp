// The comparison services, which tell of each of a list of forms whether it equals the reference, meets it or lies
// within it: by their covers of cubes where both are large normal forms, and otherwise in a circuit. And SetExpression,
// which develops a form and keeps its normal form and, for comparisons, the shorter of that and the form given.
#include "core/Comparison.h"

#include "core/src/deciding/Circuit.h"
#include "core/src/deciding/CubeCovers.h"
#include "core/src/expressions/Transformations.h"
#include "core/src/forms/Codec.h"
#include "system/src/Checkpoint.h"

#include <algorithm>
#include <memory>

using platform::Circuit;
using platform::CubeCovers;
using platform::Formula;

namespace {

using Literal = Circuit::Literal;

struct Test {
    const char* name;
    bool (*holds)(Circuit& circuit, Literal reference, Literal other);
    /// The same question, of the covers of the reference and of the other.
    std::optional<bool> (*coversHold)(CubeCovers& covers);
    const char* undecided;
    /// Where the two forms weigh more together than a call may build.
    const char* tooHeavy;
};

constexpr Test kEqual = {
    "ZAVCfgExpressionComparisonServices::IsEqual",
    [](Circuit& circuit, Literal reference, Literal other) { return circuit.AreEqual(reference, other); },
    [](CubeCovers& covers) {
        const std::optional<bool> within = covers.Implies(false, false);
        return within == true ? covers.Implies(true, true) : within;
    },
    "ERROR: IsEqual is left undecided: one of its questions met the solver's limit for one question.",
    "ERROR: IsEqual is left undecided: its questions together met the solver's limit for one call."};
constexpr Test kIntersect = {
    "ZAVCfgExpressionComparisonServices::IsIntersect",
    [](Circuit& circuit, Literal reference, Literal other) {
        return circuit.CanHold(std::array{reference, other});
    },
    [](CubeCovers& covers) {
        const std::optional<bool> apart = covers.Implies(false, true);
        return apart ? std::optional(!*apart) : std::nullopt;
    },
    "ERROR: IsIntersect is left undecided: one of its questions met the solver's limit for one question.",
    "ERROR: IsIntersect is left undecided: its questions together met the solver's limit for one call."};
constexpr Test kIncluding = {
    "ZAVCfgExpressionComparisonServices::IsIncluding",
    [](Circuit& circuit, Literal reference, Literal other) { return circuit.Implies(other, reference); },
    [](CubeCovers& covers) { return covers.Implies(true, true); },
    "ERROR: IsIncluding is left undecided: one of its questions met the solver's limit for one question.",
    "ERROR: IsIncluding is left undecided: its questions together met the solver's limit for one call."};

/// Forms that weigh less than this together the circuit compares sooner than their covers, mostly by its samples.
constexpr std::size_t kLeastWeightForCovers = 256;
/// The gates that the others may add to the circuit of the reference, beyond as many as the reference has, before it
/// is made anew.
constexpr std::size_t kRoomForOthers = 256;

HRESULT ReadInView(const ZAVBinary& form, PLMCfgExpressionView view, Formula& formula)
{
    const HRESULT status = platform::DecodeEffectivity(form.Bytes(), formula);
    return FAILED(status) ? status : platform::ApplyView(formula, view);
}

/// Whether the two are the same nodes over the same criteria.
bool AreSame(const Formula& left, const Formula& right)
{
    if (left.Size() != right.Size() || left.Weight() != right.Weight()) {
        return false;
    }
    for (Formula::Id node = 0; node < left.Size(); ++node) {
        if (left.OpOf(node) != right.OpOf(node) || !std::ranges::equal(left.OperandsOf(node), right.OperandsOf(node)) ||
            (left.OpOf(node) == Formula::Op::Leaf && left.CriterionOf(node) != right.CriterionOf(node))) {
            return false;
        }
    }
    return true;
}

/// Compares the reference with one other form after another: by their covers where both are large normal forms,
/// and otherwise, or where the covers would take too long, in a circuit. The reference's cover is read once for the
/// others that its lines can take. The circuit is made anew once the others have grown it well past the reference, so
/// that each of a long list of others costs the same.
class Comparer {
public:
    explicit Comparer(const Formula& reference) : m_reference(reference) {}

    /// Throws Circuit::Undecided where the solver meets its limit.
    bool Holds(const Test& test, const Formula& other)
    {
        if (m_reference.Weight() + other.Weight() >= kLeastWeightForCovers && !AreSame(m_reference, other)) {
            if (CubeCovers* covers = CoversWith(other)) {
                if (const std::optional<bool> holds = test.coversHold(*covers)) {
                    return *holds;
                }
            }
        }
        if (!m_circuit || m_circuit->Size() > 2 * m_referenceSize + kRoomForOthers) {
            m_circuit = std::make_unique<Circuit>();
            m_literal = m_circuit->Of(m_reference);
            m_referenceSize = m_circuit->Size();
        }
        // The solver of one comparison would slow the next down with what it knows.
        m_circuit->Forget();
        return test.holds(*m_circuit, m_literal, m_circuit->Of(other));
    }

private:
    /// The covers of the reference and the other, or nothing where either is no normal form that they take.
    CubeCovers* CoversWith(const Formula& other)
    {
        if (!m_isReferenceRead) {
            m_isReferenceRead = true;
            m_covers = CubeCovers::Of(m_reference);
        }
        if (!m_covers) {
            return nullptr;
        }
        if (m_covers->Take(other)) {
            return &*m_covers;
        }
        m_bothCovers = CubeCovers::Of(m_reference, other);
        return m_bothCovers ? &*m_bothCovers : nullptr;
    }

    const Formula& m_reference;
    bool m_isReferenceRead = false;
    std::optional<CubeCovers> m_covers;
    std::optional<CubeCovers> m_bothCovers;
    std::unique_ptr<Circuit> m_circuit;
    Literal m_literal = Circuit::kTrue;
    std::size_t m_referenceSize = 0;
};

HRESULT Compare(const Test& test, const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView, ZAVListValZAVBoolean& results)
{
    results.RemoveAll();
    if (const auto fault = platform::Checkpoint(test.name)) {
        return *fault;
    }
    Formula referenceFormula;
    if (const HRESULT status = ReadInView(reference, referenceView, referenceFormula); FAILED(status)) {
        return status;
    }
    Comparer comparer(referenceFormula);
    Formula formula;
    ZAVListValZAVBoolean answers;
    for (const ZAVBinary& other : others) {
        if (const HRESULT status = ReadInView(other, othersView, formula); FAILED(status)) {
            return status;
        }
        if (referenceFormula.Weight() + formula.Weight() > Circuit::kMostWeight) {
            platform::WriteRefusal(test.tooHeavy, __LINE__, __FILE__);
            return E_FAIL;
        }
        bool holds = false;
        const HRESULT decided = platform::Decided(test.undecided, [&] {
            holds = comparer.Holds(test, formula);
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
        status = platform::Decided(
            {
                .terms = "ERROR: SetExpression is refused: its normal form would have more than 10,000 terms.",
                .criteria =
                    "ERROR: SetExpression is refused: its normal form would have more than a million criteria all told.",
                .termsFound =
                    "ERROR: SetExpression is refused: it found more than 10,000 terms before they could be reduced to a normal form.",
                .criteriaFound =
                    "ERROR: SetExpression is refused: it found terms of more than a million criteria all told before they could be reduced to a normal form.",
                .callWork =
                    "ERROR: SetExpression is left undecided: its questions together met the solver's limit for one call.",
                .enumeration =
                    "ERROR: SetExpression is refused: the solver's work in finding the terms one by one passed its bound for one call.",
                .question =
                    "ERROR: SetExpression is left undecided: one of its questions met the solver's limit for one question.",
            },
            [&] { return platform::Develop(formula); });
    }
    if (SUCCEEDED(status)) {
        ZAVBinary dnf(platform::EncodeEffectivity(formula));
        ZAVBinary compared = dnf.Bytes().size() <= form.Bytes().size() ? dnf : form;
        m_internal.emplace(std::move(dnf), std::move(compared));
    }
    return status;
}
