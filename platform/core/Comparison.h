#pragma once

#include "core/Domains.h"
#include "system/Lists.h"
#include "system/Status.h"

#include <optional>

/// Compares one compiled effectivity form with each of a list, by meaning. An empty form means true, and a reference
/// that the view keeps is a condition of its own. Any thread may call.
///
/// `results` is emptied and gets one flag for each of the others, or none after a failure:
/// E_UNABLE_TO_READ_COMPILED_FORM for a damaged form, E_INVALIDARG for an unknown view, and E_FAIL, with an error line,
/// for a question that the solver leaves undecided within its limit for one question: 10,000 conflicts, or 32,768 units
/// of its work, where a conflict costs one unit and one more for each 4,096 clauses that the solver holds.
class ZAVCfgExpressionComparisonServices {
public:
    static HRESULT IsEqual(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                           PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView,
                           ZAVListValZAVBoolean& results);
    /// Whether both hold in some configuration.
    static HRESULT IsIntersect(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                               PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView,
                               ZAVListValZAVBoolean& results);
    /// Whether the reference holds wherever the other does.
    static HRESULT IsIncluding(const ZAVBinary& reference, const ZAVListValZAVBinary& others,
                               PLMCfgExpressionView referenceView, PLMCfgExpressionView othersView,
                               ZAVListValZAVBoolean& results);
};

class ZAVCfgEffectivityExpressionHandlerInternal {
public:
    ZAVCfgEffectivityExpressionHandlerInternal(ZAVBinary dnf, ZAVBinary compared)
        : m_dnf(std::move(dnf)), m_compared(std::move(compared))
    {}

    /// The compiled effectivity form of the expression in disjunctive normal form.
    const ZAVBinary& GetDNFBinary() const { return m_dnf; }
    /// A compiled effectivity form that means the same, to compare with: the one that the handler was given, or the
    /// normal form where that is smaller. A normal form can be far larger than what it develops, and a comparison
    /// costs by the size of its forms.
    const ZAVBinary& GetComparedBinary() const { return m_compared; }

private:
    ZAVBinary m_dnf;
    ZAVBinary m_compared;
};

/// Holds an expression that a caller wants to compare effectivities with; at first none.
class ZAVCfgEffectivityExpressionHandler {
public:
    /// Takes a compiled effectivity form. E_UNABLE_TO_READ_COMPILED_FORM for a damaged one, E_FAIL for one whose normal
    /// form is too large or that develop leaves undecided (see PLMCfgEeExpression::develop); the handler then keeps
    /// what it had.
    HRESULT SetExpression(const ZAVBinary& form);

    /// The handler's own; null while it has no expression.
    const ZAVCfgEffectivityExpressionHandlerInternal* getInternal() const
    {
        return m_internal ? &*m_internal : nullptr;
    }

private:
    std::optional<ZAVCfgEffectivityExpressionHandlerInternal> m_internal;
};
