// What the operations of PLMCfgEeExpression do, on a formula: inherited effectivities, views, develop and simplify.
// One that fails leaves the formula as it was.
#pragma once

#include "core/Expression.h"
#include "core/src/deciding/Circuit.h"

#include <array>

// What this header declares serves the library alone, and stays out of its exports.
#pragma GCC visibility push(hidden)

namespace platform {

HRESULT SubstituteInherited(Formula& formula);
void DeleteInherited(Formula& formula);
HRESULT ApplyView(Formula& formula, PLMCfgExpressionView view, const PLMCfgEeExpression::ModelSet& models = {});
/// Thrown by Develop where it refuses, with the bound that it met; like Circuit::Undecided, it never leaves the core.
struct Refused {
    enum class Bound : std::uint8_t {
        /// Every normal form would have more terms, or more criteria all told, than a normal form may.
        Terms,
        Criteria,
        /// The terms that the solver found one by one passed those limits before they could be reduced: the normal
        /// form may be smaller.
        TermsFound,
        CriteriaFound,
        /// The solver's work in all the questions of the call together.
        CallWork,
        /// The solver's work in finding the terms one by one.
        Enumeration,
    };
    Bound bound;
};

/// Throws Refused, or Circuit::Undecided where one question of the solver meets its limit.
HRESULT Develop(Formula& formula);
void Simplify(Formula& formula);

/// The error line of each bound at which an operation that develops refuses (see Refused::Bound), and of a question
/// that the solver leaves undecided. Each message is one whole literal.
struct Refusals {
    const char* terms;
    const char* criteria;
    const char* termsFound;
    const char* criteriaFound;
    const char* callWork;
    const char* enumeration;
    const char* question;
};

/// Decided, for work that develops: a refusal of develop writes the line of its bound.
template <class Work>
HRESULT Decided(const Refusals& refusals, Work&& work, int line = __builtin_LINE(), const char* file = __builtin_FILE())
{
    try {
        return work();
    } catch (const Refused& refused) {
        const std::array lines = {refusals.terms,         refusals.criteria, refusals.termsFound,
                                  refusals.criteriaFound, refusals.callWork, refusals.enumeration};
        WriteRefusal(lines[static_cast<std::size_t>(refused.bound)], line, file);
        return E_FAIL;
    } catch (const Circuit::Undecided&) {
        WriteRefusal(refusals.question, line, file);
        return E_FAIL;
    }
}

} // namespace platform

#pragma GCC visibility pop
